#pragma once

#include "DistortionDataProvider.h"
#include "DistortionTypes.h"
#include "KxRandom.h"
#include "LookUp.h"
#include "OnePoleSmoother.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kraxwerke {

// The transfer-curve stage of the distortion unit. Each type keeps its own
// 512-point curve, so an edit stays with the type it was made on; the
// selected type's curve is the one that shapes, is edited and is saved.
//
// Threads: distort() runs on the audio thread. Everything that changes a
// curve must run between blocks on the object that processes audio.
class Distortion {
public:
    static constexpr double sDryWetFactor = 0.5;
    static constexpr double sMaxShapeFactor = 2.0;
    static constexpr int kDefaultInterpolationType = 2;
    static constexpr uint16_t kCurvePoints = 512;
    static constexpr int kNumTypes = Types::kNumDistortionTypes;

    explicit Distortion(DistortionDataProvider& provider);
    virtual ~Distortion() = default;

    Distortion(const Distortion&) = delete;
    Distortion& operator=(const Distortion&) = delete;

    // Copies the catalogue curves and selects type 0. Once, after the
    // provider is built.
    void init();

    double setSampleRate(double rate);
    // Sizes the wet buffers for the largest block; allocates when it grows.
    void setBlockSize(int frames);
    void setBypass(bool bypass) { mBypass = bypass; }
    bool getBypass() const { return mBypass; }

    // Non-finite arguments leave the setting alone and return it.
    double setAmount(double amount);
    double getAmount() const { return mAmount; }
    double setType(double x);
    int getType() const { return mType; }
    double setDistoMode(double x);
    int getDistoMode() const { return mDistoMode; }
    double setInterpolation(double x);
    const char* getInterpolationName() const;
    double setPolarity(double x);
    int getPolarity() const;
    double setPrePostMode(double x);
    int getPrePostMode() const { return mPrePostMode; }

    // Selector values one type or interpolation further, held to 0..1.
    static float getPrevDistortionType(float x);
    static float getNextDistortionType(float x);
    static double getNextInterpolation(double x);

    double getSmoothedAmount() const { return mAmountGlide.value; }
    // Nothing moves from block to block until a setting changes: switched
    // off, or the amount's glide settled.
    bool isSettled() const { return mBypass || mAmount == 0.0 || mAmountGlide.isSettled(mAmount); }
    // The selected type's curve; null until init.
    const LookUp* getCurrentCurve() const { return mCurrent; }

    // In place. modulation may be null; otherwise one factor per frame.
    // Audio thread: no allocation.
    void distort(double* left, double* right, const double* modulation, int count);

    // The current curve as the audio sees it, and one sine cycle through
    // distort() (which advances this object's smoother). Called on the main
    // thread and, at the end of a block, on the audio thread: allocates
    // nothing.
    void updateGUIData(double* curvePoints, uint16_t curveCount, double* wavePoints, uint16_t waveCount);

    // The catalogue curve of a type (512 points); Linear for 0 and for any
    // value outside 1..41.
    const double* getData(int type) const;
    std::vector<double> getDataVector(int type) const;
    // Exact comparison, older names included; 0 for anything unknown.
    static int getDistortionType(const std::string& name);
    std::string getDistortionTypeText() const;

    // Point access on the current curve. The index forms ignore indices
    // outside the curve; the position forms take x in 0..1.
    double getLutValue(int index) const;
    double getLutValue(double x) const;
    void setLutValue(int index, double value);
    void setLutValue(double x, double value);
    const double* getLutData() const;
    // False, with the curve unchanged, for a count other than the curve's.
    bool setLutData(const double* values, int count);

    // A stored curve is staged here point by point, then applied.
    void setUserLutValue(int index, double value);
    double getUserLutValue(int index) const;
    void applyUserData();

    // Makes the current curve a copy of other's. Between curves of equal
    // size it allocates nothing.
    void copyLutData(const Distortion* other);

    void dataAction(Types::eDistoCurveAction action);

    // The curve text: 10 decimals, "," between values, nothing at the end.
    std::string getLutDataString() const;
    // True when the text held at least as many values as the curve has
    // points; otherwise the curve is unchanged.
    bool setLutDataString(const std::string& text);

    // Each save reports whether the file was written completely.
    bool exportToCsv(const std::string& path) const;
    bool importLutData(const std::string& path);
    bool exportToWAVE(const std::string& path) const;
    bool importLutDataFromWAVE(const std::string& path);
    bool exportLutDataToCode(const std::string& path) const;

    // The kCurvePoints values that the curve text, a CSV file or a WAVE file
    // gives, as the three above would take them, read without touching any
    // curve, so that the reading needs no lock; nothing for a source that
    // cannot be read or holds too few values. setLutData takes the result.
    static std::optional<std::vector<double>> parseCurveText(const std::string& text);
    static std::optional<std::vector<double>> readCsvCurve(const std::string& path);
    static std::optional<std::vector<double>> readWaveCurve(const std::string& path);

    // The current curve, copied, so that a file can be written from it
    // without holding whatever guards this object. Empty before init.
    struct CurveCopy {
        std::string name;
        std::vector<double> values;
    };
    CurveCopy copyCurve() const;
    // The curve text of a copy, as getLutDataString gives it.
    static std::string getLutDataString(const CurveCopy& curve);
    // The three exports above, from a copy; false for an empty one.
    static bool writeCsv(const CurveCopy& curve, const std::string& path);
    static bool writeWave(const CurveCopy& curve, const std::string& path);
    static bool writeCode(const CurveCopy& curve, const std::string& path);
    // Every type curve as C++ arrays.
    bool writeToHeaderFile(const std::string& path) const;
    // The "Invert-and-Drive" curve looked up at 10000 inputs.
    bool saveDistortionData(const std::string& path) const;

    // A CSV import gives up after this many bytes without a full curve.
    static constexpr long kMaxCurveTextBytes = 1L << 20;

private:
    void shapeChunk(double* left, double* right, const double* modulation, int count);
    LookUp* curveForType(int type) const;

    DistortionDataProvider& mProvider;
    double mSampleRate = 44100.0;
    bool mBypass = false;
    int mDistoMode = 1;
    int mPrePostMode = 1;
    double mDriveFactor = 15.0;
    double mAmount = 0.0;
    int mType = 0;
    std::array<std::unique_ptr<LookUp>, kNumTypes> mTypeCurves;
    LookUp* mCurrent = nullptr;
    LookUp mUserCurve{kCurvePoints};
    // Stands for the type map: until init no type has a curve of its own.
    bool mTypesMapped = false;
    // The amount's glide: a = 0.99, b = 0.01 until init gives it the
    // control glide.
    OnePoleSmoother mAmountGlide{.a = 0.99, .oneMinusA = 0.01};
    std::vector<double> mWetLeft;
    std::vector<double> mWetRight;
    // The display's test sine, shaped in pieces of this size.
    std::array<double, 128> mGuiLeft{};
    std::array<double, 128> mGuiRight{};
    KxRandom mNoise;
};

} // namespace Kraxwerke
