#pragma once

#include "OnePoleSmoother.h"

#include <string>

namespace Kraxwerke {

// Attack-decay-sustain-release envelope with exponential segments. Each
// segment aims past its end point by a target ratio, so one shape value sets
// the curvature of all of them. Stage times are fractions of one duration, so
// the duration stretches the whole envelope.
class ADSR {
public:
    enum eStage {
        kStageIdle = 0,
        kStageAttack = 1,
        kStageDecay = 2,
        kStageSustain = 3,
        kStageRelease = 4,
    };

    static constexpr double kRatioLowLimit = 1e-9;
    static constexpr double kMinRatio = 1.9800523e-6;
    static constexpr double kMaxRatioA = 20.0;
    static constexpr double kMaxRatioDR = 4.0;
    static constexpr double kDefaultShape = 0.3;
    static constexpr double kMaxDuration = 5.0;
    static constexpr double kDefaultDuration = 0.2;
    static constexpr double kDefaultAttack = 0.01;
    static constexpr double kDefaultDecay = 0.5;
    static constexpr double kDefaultSustain = 0.2;
    static constexpr double kDefaultRelease = 0.05;
    static constexpr double kMinAttack = 0.0;
    static constexpr double kMinDecay = 2e-5;
    static constexpr double kMinSustain = 0.0;
    static constexpr double kMinRelease = 1e-4;
    static constexpr double kMinDuration = 0.001;
    // Per-sample glide of the sustain level toward a new setting: a time
    // constant of 1 / -ln(0.99) = 99.5 samples, 2.3 ms at 44100 Hz.
    static constexpr double kSustainGlide = 0.99;

    explicit ADSR(std::string name);

    // Fractions 0..1 of the duration.
    void setAttack(double fraction);
    void setDecay(double fraction);
    void setRelease(double fraction);
    void setSustain(double level);
    // kMaxDuration x value seconds; below kMinDuration a floor of 5 ms.
    void setDuration(double value);
    void setShape(double shape);
    void setTargetRatioA(double ratio);
    void setTargetRatioDR(double ratio);
    // Keeps every stage's length in seconds; a rate that is not a positive
    // finite number is ignored.
    void setSampleRate(double rate);

    // Per-sample multiplier of a segment of the given length that reaches
    // its end point when aiming past it by the ratio.
    static double calcCoef(double lengthInSamples, double ratio);

    // n display points of the envelope's shape, scaled; the attack and
    // release take up to a third of the points each at fraction 1.
    void getGuiData(double* points, int n, double scale) const;

    // One sample by the stage rules; returns the new output. Inline: a
    // voice steps two envelopes every sample.
    double step();

    // What a step changes, for a loop that keeps it in registers rather
    // than in the envelope, where every store of the loop could alias it.
    // step(cursor) follows the rules of step(), bit for bit.
    struct Cursor {
        int stage;
        double output;
        OnePoleSmoother sustainGlide;
    };
    Cursor cursor() const { return {mStage, mOutput, mSustainGlide}; }
    void setCursor(const Cursor& c)
    {
        mStage = c.stage;
        mOutput = c.output;
        mSustainGlide = c.sustainGlide;
    }
    void step(Cursor& c) const;

    int getStage() const { return mStage; }
    void setStage(int stage) { mStage = stage; }
    double getOutput() const { return mOutput; }
    void setOutput(double output) { mOutput = output; }
    bool isIdle() const { return mStage == kStageIdle; }

    double getAttackLength() const { return mAttackLength; }
    double getDecayLength() const { return mDecayLength; }
    double getReleaseLength() const { return mReleaseLength; }
    double getSustain() const { return mSustain; }
    double getTargetRatioA() const { return mTargetRatioA; }
    double getTargetRatioDR() const { return mTargetRatioDR; }
    double getSampleRate() const { return mSampleRate; }
    double getDuration() const { return mDuration; }
    double getShape() const { return mShape; }
    const std::string& getName() const { return mName; }

private:
    void updateAttack();
    void updateDecay();
    void updateRelease();
    void updateAll();

    int mStage = kStageIdle;
    double mOutput = 0.0;
    double mAttackLength = 0.0;
    double mDecayLength = 0.0;
    double mReleaseLength = 0.0;
    double mAttackCoef = 0.0;
    double mDecayCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mSustain = 1.0;
    double mTargetRatioA = 0.0;
    double mTargetRatioDR = 0.0;
    double mAttackBase = 0.0;
    double mDecayBase = 0.0;
    double mReleaseBase = 0.0;
    double mSampleRate = 44100.0;
    double mDuration = kDefaultDuration;
    double mShape = kDefaultShape;
    std::string mName;
    OnePoleSmoother mSustainGlide = OnePoleSmoother::withCoefficient(kSustainGlide, 0.0);
    // The lengths follow from these, so a new rate or duration keeps times.
    double mAttackFraction = 0.0;
    double mDecayFraction = 0.0;
    double mReleaseFraction = 0.0;
};

inline void ADSR::step(Cursor& c) const
{
    switch (c.stage) {
    case kStageAttack:
        c.output = c.output * mAttackCoef + mAttackBase;
        if (c.output >= 1.0) {
            c.output = 1.0;
            c.stage = kStageDecay;
        }
        break;
    case kStageDecay:
        c.output = c.output * mDecayCoef + mDecayBase;
        if (c.output <= mSustain) {
            c.output = mSustain;
            c.sustainGlide.value = mSustain;
            c.stage = kStageSustain;
        }
        break;
    case kStageSustain:
        c.output = c.sustainGlide.next(mSustain);
        // A zero sustain ends the envelope without a note off.
        if (mSustain == 0.0)
            c.stage = kStageRelease;
        break;
    case kStageRelease:
        c.output = c.output * mReleaseCoef + mReleaseBase;
        if (c.output <= 0.0) {
            c.output = 0.0;
            c.stage = kStageIdle;
        }
        break;
    default:
        break;
    }
}

inline double ADSR::step()
{
    Cursor c = cursor();
    step(c);
    setCursor(c);
    return mOutput;
}

} // namespace Kraxwerke
