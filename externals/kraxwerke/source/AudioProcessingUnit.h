#pragma once

#include <algorithm>

namespace Kraxwerke {

// Base of every signal-processing unit: a sample rate and a bypass switch
// that fades the unit in and out over kFadeInc steps instead of cutting it.
class AudioProcessingUnit {
public:
    static constexpr double kFadeInc = 0.002;

    AudioProcessingUnit() = default;
    virtual ~AudioProcessingUnit() = default;

    virtual void setSampleRate(double rate);
    virtual void setBypass(bool bypass);

    // On by default. Off runs every block in full, the reference the rest
    // skipping is tested against; not a user setting.
    void setSkipAtRest(bool on) { mSkipAtRest = on; }
    bool getSkipAtRest() const { return mSkipAtRest; }
    // Blocks skipped at rest so far, for tests.
    long getRestBlockCount() const { return mRestBlocks; }

    double getSampleRate() const { return mSampleRate; }
    bool isBypassed() const { return mBypass; }
    double getFadeValue() const { return mFade; }
    double getFadeStep() const { return mFadeStep; }

protected:
    // True when the whole block may be left untouched.
    bool canSkipBlock() const { return mFade == 0.0 && mBypass; }

    // True while the output must be mixed with the input.
    bool isFading() const { return mFade != 1.0; }

    // One sample of a running fade. Held to 0..1 so the value lands exactly
    // on its end point, where skipping and pass-through take over.
    void advanceFade()
    {
        if (mFade == 0.0 || mFade == 1.0)
            return;
        double next = mFade + mFadeStep;
        if (next < 0.0)
            next = 0.0;
        else if (next > 1.0)
            next = 1.0;
        mFade = next;
    }

    // A processed stereo block written out: wet as it is when fully active,
    // else mixed with dry, one fade step per stereo sample. out may be dry.
    void writeFadedBlock(double* const* out, const double* const* dry, const double* const* wet, int n)
    {
        if (!isFading()) {
            std::copy_n(wet[0], n, out[0]);
            std::copy_n(wet[1], n, out[1]);
            return;
        }
        for (int i = 0; i < n; ++i) {
            out[0][i] = dry[0][i] * (1.0 - mFade) + wet[0][i] * mFade;
            out[1][i] = dry[1][i] * (1.0 - mFade) + wet[1][i] * mFade;
            advanceFade();
        }
    }

    // The mix of one sample at the current fade value, then one fade step.
    double fadeSample(double input, double processed)
    {
        const double out = input * (1.0 - mFade) + processed * mFade;
        advanceFade();
        return out;
    }

    double mSampleRate = 44100.0;
    bool mBypass = false;
    double mFade = 1.0;
    double mFadeStep = kFadeInc;
    bool mSkipAtRest = true;
    long mRestBlocks = 0;
};

} // namespace Kraxwerke
