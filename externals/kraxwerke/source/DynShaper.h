#pragma once

#include "AudioProcessingUnit.h"
#include "OnePoleSmoother.h"

namespace Kraxwerke {

// The shape of the bump. Any other value adds none.
enum eDynShaperType : int {
    kDynShaperSine = 0,
    kDynShaperTriangle = 1,
    kDynShaperPulse = 2,
};

// Any other value shapes plainly, without boost.
enum eDynShaperMode : int {
    kDynShaperPlain = 0,
    kDynShaperSaturated = 1,
    kDynShaperBoost = 2,
    kDynShaperBoostSaturated = 3,
};

// The last stage of the distortion unit: adds a bump to the magnitude of the
// samples that lie in a narrow band. The band sits just below full scale at
// a small amount and slides down to 0 as the amount grows, so more and more
// of the waveform is shaped.
//
// Threads: process() on the audio thread; the setters and updateGUIData on
// the main thread, under the plug-in's mutex.
class DynShaper : public AudioProcessingUnit {
public:
    // Height of the bump at full depth.
    static constexpr double kShapeGain = 0.777;
    // Gain inside the saturating limit of the saturated modes.
    static constexpr double kMaxShapeSat = 4.0;
    // Gain before the clip of the boost modes, at full depth.
    static constexpr double kMaxBoostGain = 5.0;
    static constexpr double kDefaultPeakWidth = 0.25;

    DynShaper() = default;
    ~DynShaper() override = default;

    void setSampleRate(double rate) override;

    // Each setter refuses a non-finite argument and returns what it keeps.
    // The amount is the square of the parameter value.
    double setAmount(double x);
    double getAmount() const { return mAmount; }
    void setInvert(bool invert) { mInvert = invert; }
    bool getInvert() const { return mInvert; }
    int setType(double x);
    int getType() const { return mType; }
    int setMode(double x);
    int getMode() const { return mMode; }
    // 0 both half-waves, 1 positive only, 2 negative only.
    int setApplyMode(double x);
    int getApplyMode() const { return mApplyMode; }

    const char* getShaperText() const;
    const char* getModeText() const;

    double getPeakWidth() const { return mPeakWidth; }
    // The width is fixed; the value is accepted and ignored.
    void setPeakWidth(double) {}

    double getSmoothedAmount() const { return mSmoother.value; }
    // Nothing moves from block to block until a setting changes: switched
    // off, or the depth's glide and the bypass fade settled.
    bool isSettled() const
    {
        return canSkipBlock() || mAmount == 0.0 || (mSmoother.isSettled(mAmount) && (mFade == 0.0 || mFade == 1.0));
    }

    // The normalised parameter values of a type and a mode.
    static double getShaperTypeSel(eDynShaperType t) { return static_cast<int>(t) * 0.5; }
    static double getShaperModeSel(eDynShaperMode m) { return static_cast<int>(m) / 3.0; }

    // In place. modulation may be null; otherwise it scales the depth of
    // each frame, and a non-finite value counts as 0. Audio thread: no
    // allocation.
    void process(double* left, double* right, const double* modulation, int count);

    // The transfer curve over -1 .. 1 - 2/curveCount and one shaped sine
    // cycle, both at the set amount. Moves no smoother and no fade.
    void updateGUIData(double* curveValues, int curveCount, double* waveValues, int waveCount) const;

private:
    struct Shape {
        double width;
        int type;
        bool invert;
        int mode;
        int applyMode;
    };

    Shape shape() const { return {mPeakWidth, mType, mInvert, mMode, mApplyMode}; }
    // One sample x at depth u; the only place the shaping law lives.
    static double shapeSample(const Shape& s, double x, double u);

    // y = 0.99·y + 0.01·amount; kept across blocks.
    OnePoleSmoother mSmoother{0.99, 0.01, 0.0};
    double mAmount = 0.0;
    double mPeakWidth = kDefaultPeakWidth;
    int mType = kDynShaperSine;
    bool mInvert = false;
    int mMode = kDynShaperPlain;
    int mApplyMode = 0;
};

} // namespace Kraxwerke
