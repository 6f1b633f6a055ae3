#pragma once

#include "AudioProcessingUnit.h"
#include "OnePoleSmoother.h"
#include "OscFilterBank.h"
#include "SallenKeyLanes.h"

#include <string>

namespace Kraxwerke {

// An oscillator's pair of filters, chosen independently from the twelve
// types and blended by a smoothed balance (0 = left only, 1 = right only).
class OscFilterUnit : public AudioProcessingUnit {
public:
    static constexpr double kDefaultFilterCutoff = 1.0;
    static constexpr double kDefaultFilterResonance = 0.0;
    static constexpr double kBalanceGlide = 0.99;

    OscFilterUnit();
    ~OscFilterUnit() override;
    // The current filters point into the unit's own banks.
    OscFilterUnit(const OscFilterUnit&) = delete;
    OscFilterUnit& operator=(const OscFilterUnit&) = delete;

    void init();
    void setSampleRate(double rate) override;
    // Clears the filters; the smoothed balance carries over.
    void reset();

    // Selectors 0..1 as stored in parameters. The chosen filter keeps its state.
    void setFilterType1(double selector);
    void setFilterType2(double selector);
    void setFilterMix(double mix) { mBalanceTarget = mix; }

    double process(double input, double cutoff, double resonance)
    {
        // Both sides always run, so a later balance change blends in a
        // settled filter.
        const double left = mLeftFilter->process(input, cutoff, resonance);
        const double right = mRightFilter->process(input, cutoff, resonance);
        const double balance = mBalance.nextFlushed(mBalanceTarget);
        return right * balance + (1.0 - balance) * left;
    }

    // process over a block (at most kMaxBlock frames), with a cutoff per
    // sample and one resonance; or the voice's fast rendering of it: each
    // side's fast form, and a side whose weight is exactly 0 through the
    // block left out. A side that was left out starts again from a cleared
    // state, as at a note's start: its weight then rises from 0 by the
    // balance glide, so the cleared state's transient is heard only at that
    // small weight.
    static constexpr int kMaxBlock = 64;
    static_assert(kMaxBlock <= NonlinearSallenKey::kMaxChunk);
    template <bool kFast>
    void processBlock(const double* input, const double* cutoff, double resonance, double* output, int frames)
    {
        if constexpr (!kFast) {
            for (int i = 0; i < frames; ++i)
                output[i] = process(input[i], cutoff[i], resonance);
        } else {
            processBlockFast(input, cutoff, resonance, output, frames);
        }
    }

    // The fast block in two steps, so that a caller can run the Sallen-Key
    // low-pass and Kellett sides of several units side by side
    // (FilterLanes.h): beginChunk runs the balance and every other side that
    // weighs, and hands each Sallen-Key side (weighing or not) and each
    // Kellett side that weighs to jobs (up to two,
    // their count returned); with jobs null it runs them too. Once the jobs
    // have run, finishChunk blends the sides.
    struct Chunk {
        int frames = 0;
        // A settled balance holds one value for the chunk (balance[] is
        // then not filled).
        bool balanceHeld = false;
        double heldBalance = 0.0;
        double balance[kMaxBlock];
        double left[kMaxBlock];
        double right[kMaxBlock];
    };
    int beginChunk(Chunk& chunk, const double* input, const double* cutoff, double resonance, int frames,
                   SallenKeyJob* jobs);
    static void finishChunk(const Chunk& chunk, double* output);

    double getBalance() const { return mBalance.value; }

    std::string getLeftFilterTypeText() const;
    std::string getRightFilterTypeText() const;
    std::string getLeftFilterShortText() const;
    std::string getRightFilterShortText() const;

private:
    double mLeftTypeSel = 0.0;
    double mRightTypeSel = 3.0 / 11.0;
    double mBalanceTarget = 1.0;
    OnePoleSmoother mBalance{.a = kBalanceGlide, .oneMinusA = 1.0 - kBalanceGlide, .value = 0.0};
    OscFilterBank mLeftBank;
    OscFilterBank mRightBank;
    IKxFilter* mLeftFilter = nullptr;
    IKxFilter* mRightFilter = nullptr;
    bool mLeftSkipped = false;
    bool mRightSkipped = false;

    void processBlockFast(const double* input, const double* cutoff, double resonance, double* output, int frames);

};

} // namespace Kraxwerke
