#pragma once

// The abstract filter and the two ways of running a design: plain, and
// smoothed, where parameter changes glide over a transition length.

#include "DspCascade.h"
#include "DspDesign.h"
#include "DspParams.h"

#include <algorithm>
#include <array>
#include <complex>

namespace Dsp {

class Filter {
public:
    virtual ~Filter() = default;

    virtual int getNumParams() const = 0;
    virtual ParamInfo getParamInfo(int index) const = 0;
    // Clears the state of every section and channel; parameters and a
    // running glide stay as they are.
    virtual void reset() = 0;
    // In place; each channel keeps its own state.
    virtual void process(int numSamples, double* const* channels) = 0;
    // f is a fraction of the sample rate.
    virtual std::complex<double> response(double f) const = 0;
    virtual void doSetParams(const Params& parameters) = 0;
    virtual void doSetTransitionSamples(int samples) = 0;
    // True when a block whose channel c holds only in[c] would leave the
    // filter exactly as it is, each sample giving out[c]: no glide runs and
    // one step from the state (with the block-end flush) lands on itself.
    // An owner may then write out[c] instead of running the block.
    virtual bool restingOutput(const double* in, double* out) const = 0;

    // The index of the parameter with this identifier, or −1.
    int findParamId(int id) const;
    Params getDefaultParams() const;
    const Params& getParams() const { return mParams; }
    void setParams(const Params& parameters);
    void setParam(int index, double nativeValue);
    // Ignored for an identifier the design lacks.
    void setParamById(int id, double nativeValue);

protected:
    Params mParams;
};

namespace detail {

template <int MaxStages, class StateType, int Channels>
struct CascadeState {
    std::array<std::array<StateType, MaxStages>, Channels> state{};

    void reset()
    {
        for (auto& channel : state)
            for (StateType& s : channel)
                s.reset();
    }

    double processSample(int channel, double x, const CascadeStages<MaxStages>& cascade)
    {
        auto& st = state[channel];
        const int n = cascade.getNumStages();
        for (int i = 0; i < n; ++i)
            x = st[i].process(x, cascade.getStage(i));
        return x;
    }

    void processRange(int from, int to, double* const* channels, const CascadeStages<MaxStages>& cascade)
    {
        for (int c = 0; c < Channels; ++c) {
            double* d = channels[c];
            for (int i = from; i < to; ++i)
                d[i] = processSample(c, d[i], cascade);
        }
    }

    // Sample j of the run through its own sections. The channels go side by
    // side: each is its own chain of sums, so one runs while the other waits.
    void processRun(int from, int run, double* const* channels, const CascadeStages<MaxStages>* sections)
    {
        if constexpr (Channels == 2) {
            double* left = channels[0] + from;
            double* right = channels[1] + from;
            auto& stLeft = state[0];
            auto& stRight = state[1];
            for (int j = 0; j < run; ++j) {
                const CascadeStages<MaxStages>& cascade = sections[j];
                const int n = cascade.getNumStages();
                double x = left[j];
                double y = right[j];
                for (int i = 0; i < n; ++i) {
                    x = stLeft[i].process(x, cascade.getStage(i));
                    y = stRight[i].process(y, cascade.getStage(i));
                }
                left[j] = x;
                right[j] = y;
            }
        } else {
            for (int c = 0; c < Channels; ++c) {
                double* d = channels[c] + from;
                for (int j = 0; j < run; ++j)
                    d[j] = processSample(c, d[j], sections[j]);
            }
        }
    }

    void flush()
    {
        for (auto& channel : state)
            for (StateType& s : channel)
                s.flush();
    }

    // See Filter::restingOutput; the cascade's part of it.
    bool restingOutput(const double* in, double* out, const CascadeStages<MaxStages>& cascade) const
    {
        const int n = cascade.getNumStages();
        for (int c = 0; c < Channels; ++c) {
            double x = in[c];
            for (int i = 0; i < n; ++i) {
                StateType s = state[c][i];
                x = s.process(x, cascade.getStage(i));
                s.flush();
                if (!s.sameBits(state[c][i]))
                    return false;
            }
            out[c] = x;
        }
        return true;
    }
};

} // namespace detail

// What every design shares: its parameter layout. Transition lengths mean
// nothing to a design that does not glide.
template <class DesignClass>
class FilterDesignBase : public Filter {
public:
    static constexpr int kMaxStages = DesignClass::kMaxStages;

    int getNumParams() const override { return DesignClass::kNumParams; }
    ParamInfo getParamInfo(int index) const override
    {
        if (index < 0 || index >= DesignClass::kNumParams)
            return {};
        return ParamInfo::forId(DesignClass::kIds[index], DesignClass::kMaxOrder);
    }
    void doSetTransitionSamples(int) override {}

protected:
    FilterDesignBase()
    {
        for (int i = 0; i < DesignClass::kNumParams; ++i)
            mParams[i] = ParamInfo::forId(DesignClass::kIds[i], DesignClass::kMaxOrder).defaultValue;
    }

    static int indexOf(int id)
    {
        for (int i = 0; i < DesignClass::kNumParams; ++i)
            if (DesignClass::kIds[i] == id)
                return i;
        return -1;
    }

    static void design(const Params& p, CascadeStages<kMaxStages>& cascade)
    {
        cascade.setNumStages(DesignClass::design(p, cascade.data()));
    }
};

template <class DesignClass, int Channels, class StateType = DirectFormII>
class FilterDesign : public FilterDesignBase<DesignClass> {
    static_assert(Channels >= 1);
    using Base = FilterDesignBase<DesignClass>;

public:
    FilterDesign() { Base::design(this->mParams, mCascade); }

    void reset() override { mState.reset(); }
    void process(int numSamples, double* const* channels) override
    {
        if (numSamples <= 0)
            return;
        mState.processRange(0, numSamples, channels, mCascade);
        mState.flush();
    }
    std::complex<double> response(double f) const override { return mCascade.response(f); }
    bool restingOutput(const double* in, double* out) const override
    {
        return mState.restingOutput(in, out, mCascade);
    }
    void doSetParams(const Params& parameters) override
    {
        const int before = mCascade.getNumStages();
        Base::design(parameters, mCascade);
        if (mCascade.getNumStages() != before)
            mState.reset();
    }

    const CascadeStages<Base::kMaxStages>& getCascade() const { return mCascade; }

private:
    CascadeStages<Base::kMaxStages> mCascade;
    detail::CascadeState<Base::kMaxStages, StateType, Channels> mState;
};

// How a smoothed design follows a glide. kFast maps the prototype planned
// at the glide's start on each sample, which equals designing anew up to
// rounding; kExact designs anew on every sample and is the reference the
// fast path is measured against. Outside glides both run the same sections.
enum class GlidePath { kFast, kExact };

template <class DesignClass, int Channels, class StateType = DirectFormII>
class SmoothedFilterDesign : public FilterDesignBase<DesignClass> {
    static_assert(Channels >= 1);
    using Base = FilterDesignBase<DesignClass>;

public:
    explicit SmoothedFilterDesign(int transitionSamples)
        : mTransitionSamples(transitionSamples < 0 ? 0 : transitionSamples)
        , mTarget(this->mParams)
        , mInterpolated(this->mParams)
    {
        Base::design(mInterpolated, mCascade);
    }

    void reset() override { mState.reset(); }

    void process(int numSamples, double* const* channels) override
    {
        if (numSamples <= 0)
            return;
        const int i = mPath == GlidePath::kExact ? glideExact(numSamples, channels) : glideFast(numSamples, channels);
        mState.processRange(i, numSamples, channels, mCascade);
        mState.flush();
    }

    void setGlidePath(GlidePath path) { mPath = path; }
    GlidePath getGlidePath() const { return mPath; }

    bool restingOutput(const double* in, double* out) const override
    {
        return mRemaining <= 0 && mState.restingOutput(in, out, mCascade);
    }

    // For the target, so a curve drawn right after a change shows where the
    // filter is going.
    std::complex<double> response(double f) const override
    {
        CascadeStages<Base::kMaxStages> target;
        Base::design(mTarget, target);
        return target.response(f);
    }

    void doSetParams(const Params& parameters) override
    {
        const int orderIndex = Base::indexOf(idOrder);
        const bool orderChanged = orderIndex >= 0 && parameters[orderIndex] != mInterpolated[orderIndex];
        mTarget = parameters;
        bool fixedChanged = true;
        if (mRemaining < 0) {
            // The first set of a filter not yet set up applies at once.
            mRemaining = 0;
            mInterpolated = parameters;
        } else {
            // The rate and the order cannot glide; the rest glides from
            // wherever the filter stands.
            fixedChanged = false;
            for (int k = 0; k < DesignClass::kNumParams; ++k) {
                if (!glides(k)) {
                    fixedChanged = fixedChanged || !sameBits(mInterpolated[k], parameters[k]);
                    mInterpolated[k] = parameters[k];
                }
            }
            startGlide(mTransitionSamples);
        }
        // The fast path designs a moving glide's first sample itself; the
        // sections stand as they are until then.
        if (mPath == GlidePath::kExact || fixedChanged || mNumMoving == 0 || !mPlanned)
            Base::design(mInterpolated, mCascade);
        if (orderChanged)
            mState.reset();
    }

    void doSetTransitionSamples(int samples) override
    {
        mTransitionSamples = samples < 0 ? 0 : samples;
        if (mRemaining < 0) {
            mRemaining = 0;
            return;
        }
        // A running (or ended) glide restarts from where it stands.
        startGlide(mTransitionSamples);
        Base::design(mInterpolated, mCascade);
    }

    int getTransitionSamples() const { return mTransitionSamples; }
    int getRemainingTransitionSamples() const { return mRemaining; }
    const Params& getInterpolatedParams() const { return mInterpolated; }
    const CascadeStages<Base::kMaxStages>& getCascade() const { return mCascade; }

private:
    // Both return how many samples of the block the glide took.
    int glideExact(int numSamples, double* const* channels)
    {
        int i = 0;
        // During a glide the sections follow the parameters sample by sample.
        for (; i < numSamples && mRemaining > 0; ++i) {
            if (mRemaining == 1) {
                mInterpolated = mTarget;
            } else {
                for (int k = 0; k < DesignClass::kNumParams; ++k)
                    if (glides(k))
                        mInterpolated[k] += (mTarget[k] - mInterpolated[k]) / mRemaining;
            }
            --mRemaining;
            Base::design(mInterpolated, mCascade);
            for (int c = 0; c < Channels; ++c)
                channels[c][i] = mState.processSample(c, channels[c][i], mCascade);
        }
        return i;
    }

    // The parameters in equal steps and the planned sections on each sample;
    // the glide's last sample designs the target in full, so the sections
    // after a glide are the exact path's to the bit. The sections of a run of
    // samples come first, then the samples through them: with no filter state
    // between them, the designs of a run overlap in the processor.
    int glideFast(int numSamples, double* const* channels)
    {
        if (mRemaining > 0 && mNumMoving == 0) {
            // Nothing moves: each redesign would give the sections as they are.
            const int n = std::min(numSamples, mRemaining);
            mRemaining -= n;
            mState.processRange(0, n, channels, mCascade);
            return n;
        }
        int i = 0;
        while (i < numSamples && mRemaining > 0) {
            const int run = std::min({numSamples - i, mRemaining, kGlideRun});
            for (int j = 0; j < run; ++j) {
                CascadeStages<Base::kMaxStages>& sections = mRun[j];
                if (mRemaining - j == 1) {
                    mInterpolated = mTarget;
                    Base::design(mInterpolated, sections);
                    continue;
                }
                for (int m = 0; m < mNumMoving; ++m)
                    mInterpolated[mMoving[m]] += mStep[m];
                if (mPlanned)
                    sections.setNumStages(DesignClass::designGlide(mPlan, mInterpolated, sections.data()));
                else
                    Base::design(mInterpolated, sections);
            }
            mState.processRun(i, run, channels, mRun);
            mCascade = mRun[run - 1];
            mRemaining -= run;
            i += run;
        }
        return i;
    }

    static bool glides(int index)
    {
        const int id = DesignClass::kIds[index];
        return id != idSampleRate && id != idOrder;
    }

    void startGlide(int samples)
    {
        mRemaining = samples;
        if (samples == 0) // a glide of no length is a jump
            mInterpolated = mTarget;
        // Which parameters move, and the prototype they move on.
        mNumMoving = 0;
        for (int k = 0; k < DesignClass::kNumParams; ++k) {
            if (glides(k) && !sameBits(mInterpolated[k], mTarget[k])) {
                mStep[mNumMoving] = (mTarget[k] - mInterpolated[k]) / samples;
                mMoving[mNumMoving++] = k;
            }
        }
        mPlanned = mNumMoving > 0 && DesignClass::planGlide(mInterpolated, mTarget, samples, mPlan);
    }

    static constexpr int kGlideRun = 16;

    GlidePath mPath = GlidePath::kFast;
    int mNumMoving = 0;
    int mMoving[DesignClass::kNumParams] = {};
    double mStep[DesignClass::kNumParams] = {};
    bool mPlanned = false;
    detail::GlidePlan mPlan;
    int mTransitionSamples;
    int mRemaining = -1; // −1: parameters never set
    Params mTarget;
    Params mInterpolated;
    CascadeStages<Base::kMaxStages> mCascade;
    CascadeStages<Base::kMaxStages> mRun[kGlideRun];
    detail::CascadeState<Base::kMaxStages, StateType, Channels> mState;
};

} // namespace Dsp
