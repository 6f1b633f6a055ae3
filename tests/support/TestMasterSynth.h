#pragma once

#include "IMasterSynth.h"
#include "KXSynthProgram.h"
#include "PitchBend.h"
#include "PitchEnvelope.h"
#include "TempDir.h"
#include "WaveformProvider.h"

#include <array>
#include <cstddef>

// Stands in for the plug-in object in voice-engine tests: an initialised
// record and MIDI set, a pitch bend, a pitch envelope, a settable tempo, a
// transcript of note-on reports kept in fixed storage so allocation counts
// stay clean, and the shared waveform catalogue.
class TestMasterSynth : public Kraxwerke::IMasterSynth {
public:
    struct NoteOnReport {
        double freq;
        char name[16];
    };
    static constexpr std::size_t kMaxReports = 256;

    TestMasterSynth()
    {
        program.init();
        midiParams.init();
    }

    void onNoteOn(double freq, const char* name) override
    {
        // Reports past the capacity are counted but not kept.
        if (reportCount < kMaxReports) {
            NoteOnReport& r = reports[reportCount];
            r.freq = freq;
            std::size_t n = 0;
            for (; name != nullptr && name[n] != '\0' && n + 1 < sizeof r.name; ++n)
                r.name[n] = name[n];
            r.name[n] = '\0';
        }
        ++reportCount;
    }

    double GetTempo() override { return tempo; }
    const Kraxwerke::PitchBend& getPitchBend() override { return pitchBend; }
    const Kraxwerke::PitchEnvelope& getPitchEnvelope() override { return pitchEnvelope; }
    const Kraxwerke::KXSynthProgram& getSynthProgram() override { return program; }
    Kraxwerke::KXMidiParamSet& getMidiParamSet() override { return midiParams; }
    Kraxwerke::WaveformProvider& getWaveformProvider() override { return sharedWaveformProvider(); }

    // One fully built catalogue per test binary, made on first use: building
    // it runs hundreds of transforms. Its user slots keep their built-in
    // tables: the working folder it would load start-up files from is empty.
    static Kraxwerke::WaveformProvider& sharedWaveformProvider()
    {
        static const TempDir noUserFiles;
        static Kraxwerke::WaveformProvider provider;
        static const bool built = [] {
            provider.setWorkingDirectory(noUserFiles.path().c_str());
            provider.makeWaveforms();
            provider.genTables();
            return true;
        }();
        (void)built;
        return provider;
    }

    Kraxwerke::KXSynthProgram program;
    Kraxwerke::KXMidiParamSet midiParams;
    Kraxwerke::PitchBend pitchBend;
    Kraxwerke::PitchEnvelope pitchEnvelope;
    double tempo = 120.0;
    std::array<NoteOnReport, kMaxReports> reports{};
    std::size_t reportCount = 0;
};
