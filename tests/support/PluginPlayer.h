#pragma once

#include "ParameterTags.h"
#include "ProgramRender.h"
#include "RenderDriver.h"
#include "ZorbVexorTestAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The whole plug-in played as the application drives it: started in the
// shell's order, a factory preset restored from its slot, notes as MIDI bytes
// and blocks through the shared render driver. The signal is the output pair.
class PluginPlayer final : public ProgramRender::Player {
public:
    // A note has ended once no voice plays and the effect tails have died
    // away under this level.
    static constexpr double kSilence = 3.1622777e-5; // -90 dB

    PluginPlayer(double rate, int blockSize) : mPlug(ZorbVexorTestAccess::make())
    {
        mSettings.sampleRate = rate;
        mSettings.blockSize = blockSize;
        mSettings.tailSeconds = 0.0;
        Render::startUp(*mPlug, mSettings);
    }
    ~PluginPlayer() override { mPlug->OnActivate(false); }
    PluginPlayer(const PluginPlayer&) = delete;
    PluginPlayer& operator=(const PluginPlayer&) = delete;

    ProgramRender::Level level() const override { return ProgramRender::Level::Plugin; }
    double sampleRate() const override { return mSettings.sampleRate; }
    std::size_t blockSize() const override { return static_cast<std::size_t>(mSettings.blockSize); }

    // Each program starts a fresh stream, as after the device restarts.
    bool choose(int index, const Kraxwerke::KXSynthProgram&) override
    {
        if (!mPlug->RestorePreset(index))
            return false;
        mPlug->Reset();
        mLastPeak = 0.0;
        return true;
    }
    void removeClick() override { mPlug->SetParameterFromGUI(Kraxwerke::Synth::kBassLayerClick, 0.0); }
    void noteOn(int key, int velocity) override { queue(0x90, key, velocity); }
    void noteOff(int key) override { queue(0x80, key, 0); }

    // Messages queued before an empty span wait for the next block.
    void render(std::size_t n, SignalLevels::Stereo* into) override
    {
        if (n == 0)
            return;
        Render::Settings span = mSettings;
        span.tailSeconds = static_cast<double>(n) / mSettings.sampleRate;
        Render::render(*mPlug, mPending, span, [&](const double* left, const double* right, int m) {
            mLastPeak = 0.0;
            for (int i = 0; i < m; ++i)
                mLastPeak = std::max({mLastPeak, std::fabs(left[i]), std::fabs(right[i])});
            if (into != nullptr) {
                into->left.insert(into->left.end(), left, left + m);
                into->right.insert(into->right.end(), right, right + m);
            }
        });
        mPending.clear();
    }

    bool stillSounds() override
    {
        if (mLastPeak > kSilence)
            return true;
        VoiceManager& voices = ZorbVexorTestAccess::voices(*mPlug);
        for (int i = 0; i < VoiceManager::kNumVoices; ++i)
            if (voices.getVoice(i).isPlaying())
                return true;
        return false;
    }

    ZorbVexor& plug() { return *mPlug; }

private:
    void queue(int status, int key, int value)
    {
        mPending.push_back({0, static_cast<uint8_t>(status), static_cast<uint8_t>(key), static_cast<uint8_t>(value)});
    }

    std::unique_ptr<ZorbVexor> mPlug;
    Render::Settings mSettings;
    std::vector<Smf::TimedMessage> mPending;
    double mLastPeak = 0.0;
};
