#pragma once

#include "Note.h"
#include "OscFilterBank.h"
#include "TestMasterSynth.h"
#include "VoiceBuses.h"

#include <algorithm>
#include <memory>
#include <vector>

// One voice on a test host, driven as the voice manager drives it: n
// synthesize calls, then one process over the buses.
struct VoiceHarness : VoiceBuses {
    explicit VoiceHarness(int blockSize = 32, double rate = 44100.0,
                          std::unique_ptr<Kraxwerke::Note> voice = std::make_unique<Kraxwerke::Note>())
        : host(std::make_unique<TestMasterSynth>()), note(std::move(voice))
    {
        note->setMasterSynth(host.get());
        note->setSampleRate(rate);
        note->setBlockSize(blockSize);
        resize(static_cast<std::size_t>(blockSize));
        // A held level: instant attack, full sustain.
        for (Kraxwerke::ADSR* env : {&note->volumeEnvelope(), &note->filterEnvelope()}) {
            env->setDuration(0.2);
            env->setAttack(0.0);
            env->setDecay(0.1);
            env->setSustain(1.0);
            env->setRelease(0.05);
        }
        note->setWaveform(1, 0.0);
    }

    // Both filters of every oscillator off, so the level path can be read.
    void bypassFilters()
    {
        const double off = Kraxwerke::OscFilterBank::getFilterTypeSel(Kraxwerke::Types::kOscFilterOff);
        for (int k = 1; k <= 3; ++k) {
            note->setFilterTypeL(k, off);
            note->setFilterTypeR(k, off);
        }
    }

    void start(int key = 60, int velocity = 127)
    {
        note->setNote(key);
        note->keyOn(velocity);
    }

    void synthesize(int n)
    {
        for (int i = 0; i < n; ++i)
            note->synthesize();
    }

    void process(int n)
    {
        clear();
        double* out[2] = {left.data(), right.data()};
        note->process(out, bass.data(), sideA.data(), sideB.data(), scope.data(), n);
    }

    void block(int n)
    {
        synthesize(n);
        process(n);
    }

    // Renders `blocks` blocks of n and keeps the left, right and bass channels.
    void renderInto(int blocks, int n, std::vector<double>& l, std::vector<double>& r, std::vector<double>* b = nullptr)
    {
        for (int k = 0; k < blocks; ++k) {
            block(n);
            l.insert(l.end(), left.begin(), left.begin() + n);
            r.insert(r.end(), right.begin(), right.begin() + n);
            if (b)
                b->insert(b->end(), bass.begin(), bass.begin() + n);
        }
    }

    Kraxwerke::KXSynthProgram& prog() { return host->program; }

    std::unique_ptr<TestMasterSynth> host;
    std::unique_ptr<Kraxwerke::Note> note;
};
