/*
 * Shapes stereo blocks with one transfer curve out of a set and mixes the result with the dry
 * signal. init() fills one LookUp per type from the provider's catalogue and has to run before
 * another type than 0 can sound; setType() then points mCurrent at the chosen curve, which
 * distort() reads. The curve editor's calls write into that same curve, so an edit stays with its
 * type while the catalogue keeps the original for a restore. updateGUIData() sends a test sine
 * through distort() and therefore shares its smoother and wet buffers.
 */
#include "Distortion.h"

#include "DistoCurveActions.h"
#include "DspConstants.h"
#include "SelectorIndex.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>

namespace Kraxwerke {

namespace {

using P = DistortionDataProvider;

// Share of the drive gain each type keeps in the driven modes: the
// dynamics types (compressors, soft limiter) reach 8 times, the limiter and
// the saturations 12.43, every other type the full 16.
constexpr double kFullDrive = 1.0;
constexpr double kSaturationDrive = 0.777;
constexpr double kDynamicsDrive = 0.5;

// The row number is the type number. Holding a pointer to a provider member instead of the data
// lets the table be a compile-time constant; mProvider.*curve picks the actual curve later. A new
// type needs a row here, a display name in the same position, a larger kNumTypes, and new values
// for the 42.0 in setType() and the 1/42 step of the previous and next functions.
struct TypeRow {
    DistoData P::*curve;
    double driveScale;
};

// Catalogue curve of each type (type 0 builds its own identity) and its
// share of the drive.
constexpr TypeRow kTypeCurves[Distortion::kNumTypes] = {
    {&P::Linear, kFullDrive},
    {&P::Compressor, kDynamicsDrive},
    {&P::SoftKneeCompressor, kDynamicsDrive},
    {&P::Limiter, kSaturationDrive},
    {&P::SoftLimiter, kDynamicsDrive},
    {&P::WarmSaturation, kSaturationDrive},
    {&P::ClassicSaturation, kSaturationDrive},
    {&P::HardOverload, kSaturationDrive},
    {&P::SigmoidDrive1, kFullDrive},
    {&P::SigmoidDrive2, kFullDrive},
    {&P::SigmoidDrive3, kFullDrive},
    {&P::TyphoonFuzz, kFullDrive},
    {&P::TarvelDrive, kFullDrive},
    {&P::RAVLOKDrive1, kFullDrive},
    {&P::RAVLOKDrive2, kFullDrive},
    {&P::SoftTube, kFullDrive},
    {&P::Tube, kFullDrive},
    {&P::Transistor, kFullDrive},
    {&P::FullClip, kFullDrive},
    {&P::FuzzDrive1, kFullDrive},
    {&P::HardcoreFuzz1, kFullDrive},
    {&P::HardcoreFuzz2, kFullDrive},
    {&P::HardcoreFuzz3, kFullDrive},
    {&P::HardcoreFuzz4, kFullDrive},
    {&P::Industrial1, kFullDrive},
    {&P::Kraxwerke1, kFullDrive},
    {&P::Kraxwerke2, kFullDrive},
    {&P::Kraxwerke3, kFullDrive},
    {&P::Kraxwerke4, kFullDrive},
    {&P::GrimmtockDrive1, kFullDrive},
    {&P::GrimmtockDrive2, kFullDrive},
    {&P::GrimmtockDrive3, kFullDrive},
    {&P::InvertDrive, kFullDrive},
    {&P::Biggies1, kFullDrive},
    {&P::Biggies2, kFullDrive},
    {&P::ViciousViper, kFullDrive},
    {&P::AssKicking, kFullDrive},
    {&P::TigersBlood, kFullDrive},
    {&P::MadCat, kFullDrive},
    {&P::CustomCurve27, kFullDrive},
    {&P::CustomCurve09, kFullDrive},
    {&P::CustomCurve26, kFullDrive},
};

// Names a program file may hold, in the order they are tried. Older names
// of some types are still read.
struct NamedType {
    // Compared exactly, including case, spaces and punctuation.
    const char* name;
    int type;
};
// Several names may lead to one type, as "Transistor 1" and "Transistor" both give 17. The numbers
// are rows of kTypeCurves, so reordering that table means renumbering here.
constexpr NamedType kTypesByName[] = {
    {"Compressor", 1}, {"Soft-Knee Compressor", 2}, {"Limiter", 3}, {"Soft-Knee Limiter", 4},
    {"Warm Saturation", 5}, {"Classic Saturation", 6}, {"Hard-Overload", 7},
    {"KXSigmoid1-Drive", 8}, {"KXSigmoid2-Drive", 9}, {"KXSigmoid3-Drive", 10},
    {"Typhoon-Fuzz", 11}, {"Tarvel-Fuzz", 12}, {"RAVLOK-Fuzz 1", 13}, {"RAVLOK-Fuzz 2", 14},
    {"Soft-Tube-Distort", 15}, {"Tube-Distort", 16}, {"Full-Clip", 18},
    {"Fuzz-Drive", 19}, {"Fuzz-Drive1", 19},
    {"Hardcore-Fuzz1", 20}, {"Hardcore-Fuzz2", 21}, {"Hardcore-Fuzz3", 22}, {"Hardcore-Fuzz4", 23},
    {"Industrial-Fuzz1", 24},
    {"KraxWerke-Drive", 25}, {"KraxWerke-Drive1", 25}, {"KraxWerke-Drive2", 26},
    {"KraxWerke-Drive3", 27}, {"KraxWerke-Drive4", 28},
    {"Grimmtock-Fuzz 1", 29}, {"Grimmtock-Fuzz 2", 30}, {"Grimmtock-Fuzz 3", 31},
    {"Invert-and-Drive", 32}, {"Big-Bad-Drive", 33}, {"Big-Fat-Drive", 34},
    {"ViciousViper", 35}, {"AssKicking", 36}, {"TigersBlood", 37}, {"MadCat", 38},
    {"Transistor 1", 17}, {"Transistor", 17},
    {"Gabber Heritage", 39},
    {"Quorrash/P:ELVAR", 40}, {"Quorrash by P:ELVAR", 40},
    {"Thrashcore/RAVLOK", 41}, {"RAVLOK Thrashcore", 41},
};

// Longer than every type name, so copying a name never allocates.
constexpr std::size_t kNameCapacity = 32;

// floor(scale·x + 0.5) as an int, saturating outside the int range.
int roundedIndex(double x, double scale)
{
    // With scale 2, x = 0.24 gives floor(0.98) = 0 and x = 0.25 gives floor(1.0) = 1. The caller
    // must rule out NaN, which would slip past both comparisons into an undefined cast.
    const double v = std::floor(scale * x + 0.5);
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Truncates rather than rounds: 0.5 gives 255.5 and so point 255, and only a position of 1 or more
// reaches point 511.
int positionIndex(double x)
{
    // fmax/fmin turn a NaN position into 0.
    return static_cast<int>(std::fmin(std::fmax(x, 0.0), 1.0) * 511.0);
}

unsigned clockSeed()
{
    // Atomic, so that objects built on different threads still draw different counts. Multiplying
    // by an odd number modulo a power of two maps different counts to different values.
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The counter keeps objects made within one clock tick apart.
    return static_cast<unsigned>(ticks) ^ static_cast<unsigned>(ticks >> 32) ^ (++counter * 2654435761u);
}

} // namespace

Distortion::Distortion(DistortionDataProvider& provider)
    : mProvider(provider)
    , mWetLeft(1024, 0.0)
    , mWetRight(1024, 0.0)
    , mNoise(clockSeed())
{
    for (auto& curve : mTypeCurves)
        curve = std::make_unique<LookUp>(kCurvePoints);
}

// Loads the curves and makes them selectable. Until mTypesMapped is set, curveForType() answers
// with type 0's curve, and setInterpolation() and setPolarity() change no curve.
void Distortion::init()
{
    mTypeCurves[0]->setIdentity();
    for (int type = 1; type < kNumTypes; ++type) {
        const DistoData& source = mProvider.*kTypeCurves[type].curve;
        LookUp& curve = *mTypeCurves[static_cast<std::size_t>(type)];
        // A curve that is absent or shorter than 512 points is skipped, and its LookUp keeps the
        // contents it was constructed with. Of a longer one, the first 512 points are taken.
        if (source.data == nullptr || curve.getPointCount() != kCurvePoints || source.length < kCurvePoints)
            continue;
        for (int k = 0; k < kCurvePoints; ++k)
            curve.primary()[k] = cleanCurveValue(source.data[k]);
    }
    mUserCurve.setIdentity();
    mCurrent = mTypeCurves[0].get();
    mAmountGlide.setCoefficient(kControlGlide);
    mTypesMapped = true;
    for (int type = 0; type < kNumTypes; ++type) {
        LookUp& curve = *mTypeCurves[static_cast<std::size_t>(type)];
        curve.name.reserve(kNameCapacity);
        curve.name = Types::kDistortionTypeNames[type];
    }
}

double Distortion::setSampleRate(double rate)
{
    mSampleRate = rate;
    return mSampleRate;
}

void Distortion::setBlockSize(int frames)
{
    // The buffers only grow, so their size stays at least 1024 and distort() can use it as its
    // step without ever stepping by 0. Growing may allocate; the other path only clears.
    if (frames > 0 && static_cast<std::size_t>(frames) > mWetLeft.size()) {
        mWetLeft.assign(static_cast<std::size_t>(frames), 0.0);
        mWetRight.assign(static_cast<std::size_t>(frames), 0.0);
        return;
    }
    std::fill(mWetLeft.begin(), mWetLeft.end(), 0.0);
    std::fill(mWetRight.begin(), mWetRight.end(), 0.0);
}

double Distortion::setAmount(double amount)
{
    // A NaN amount would make the smoother NaN for good.
    if (std::isfinite(amount))
        mAmount = amount;
    return mAmount;
}

// Falls back to type 0's curve for a number outside the table, which includes the 42 that
// setType() can store. The curve stays owned by this object.
LookUp* Distortion::curveForType(int type) const
{
    if (mTypesMapped && type >= 0 && type < kNumTypes)
        return mTypeCurves[static_cast<std::size_t>(type)].get();
    return mTypeCurves[0].get();
}

double Distortion::setType(double x)
{
    if (!std::isfinite(x))
        return mType;
    mType = selectorIndex(x, 42.0);
    mCurrent = curveForType(mType);
    return mType;
}

double Distortion::setDistoMode(double x)
{
    return storeSelector(x, 2.0, mDistoMode);
}

// Interpolation is stored in each curve, so it is written to all of them; otherwise choosing
// another type would bring back that curve's old setting. A non-finite x changes nothing and
// returns the current curve's value.
double Distortion::setInterpolation(double x)
{
    if (!std::isfinite(x))
        return mCurrent ? mCurrent->interpolation : kDefaultInterpolationType;
    const int m = roundedIndex(x, 2.0);
    if (mTypesMapped) {
        for (auto& curve : mTypeCurves)
            curve->interpolation = m;
    }
    return m;
}

// The result is a string literal, so the caller never frees it. setInterpolation() does not limit
// its index to 0 to 2, which is why the default case can be reached: x = 2 stores 4.
const char* Distortion::getInterpolationName() const
{
    switch (mCurrent ? mCurrent->interpolation : kDefaultInterpolationType) {
    case 0: return "[no interpolation]";
    case 1: return "[linear interpolation]";
    case 2: return "[cosine interpolation]";
    default: return "[unknown interpolation]";
    }
}

// Written to every curve for the same reason as the interpolation, which also lets getPolarity()
// ask just the current one.
double Distortion::setPolarity(double x)
{
    if (!std::isfinite(x))
        return getPolarity();
    const int p = selectorIndex(x, 2.0);
    if (mTypesMapped) {
        for (auto& curve : mTypeCurves)
            curve->polarityMode = p;
    }
    return p;
}

int Distortion::getPolarity() const
{
    return mCurrent ? mCurrent->polarityMode : 0;
}

double Distortion::setPrePostMode(double x)
{
    return storeSelector(x, 1.0, mPrePostMode);
}

float Distortion::getPrevDistortionType(float x)
{
    // The step is 1/42, one type on the 42.0 scale of setType(). The clamp stops at the ends
    // instead of wrapping round.
    return std::clamp(x - 0.023809524f, 0.0f, 1.0f);
}

float Distortion::getNextDistortionType(float x)
{
    return std::clamp(x + 0.023809524f, 0.0f, 1.0f);
}

double Distortion::getNextInterpolation(double x)
{
    // Steps through 0, 0.5, 1 and back to 0: x = 0.5 gives m = 1 and returns 1, while x = 1 gives
    // m = 2 and returns 0.
    const double m = std::floor(2.0 * x + 0.5);
    if (m == 2.0)
        return 0.0;
    return std::clamp((m + 1.0) * 0.5, 0.0, 1.0);
}

void Distortion::distort(double* left, double* right, const double* modulation, int count)
{
    if (mBypass)
        return;
    // An amount of exactly 0 leaves the samples untouched. The smoother does not advance here
    // either, so it later continues from the value it last had.
    if (mAmount == 0.0)
        return;
    if (left == nullptr || right == nullptr || mCurrent == nullptr)
        return;
    // Blocks longer than the wet buffers are shaped in pieces; the smoother
    // runs on unbroken, so the result is the same.
    const int chunk = static_cast<int>(mWetLeft.size());
    for (int start = 0; start < count; start += chunk) {
        const int n = std::min(chunk, count - start);
        shapeChunk(left + start, right + start, modulation ? modulation + start : nullptr, n);
    }
}

// Shapes count samples in place. The curve works on copies in the wet buffers, because the
// unshaped input in left and right is still needed for the mix; count must not exceed the size of
// those buffers.
void Distortion::shapeChunk(double* left, double* right, const double* modulation, int count)
{
    double* const wetL = mWetLeft.data();
    double* const wetR = mWetRight.data();
    std::copy(left, left + count, wetL);
    std::copy(right, right + count, wetR);
    mCurrent->process(wetL, wetR, count);

    const bool driven = mDistoMode == 1 || mDistoMode == 2;
    const bool folded = mDistoMode == 2;
    // Type 42 names no type and shapes with type 0's curve at full drive.
    const double driveScale = mType < kNumTypes ? kTypeCurves[mType].driveScale : kFullDrive;

    // Held in locals: the stores to the sample buffers would otherwise make
    // the compiler reload the members on every sample.
    const double drive = mDriveFactor;
    const double amount = mAmount;
    OnePoleSmoother glide = mAmountGlide;
    for (int i = 0; i < count; ++i) {
        const double smoothed = glide.next(amount);
        const double e = modulation ? smoothed * modulation[i] : smoothed;
        // In the driven modes the gain starts at driveScale when e is 0 and grows from there; in
        // the other mode it starts at 0. It is applied after the curve, so the clamp below cuts
        // off whatever it pushes beyond -1 to 1.
        const double g = driven ? (drive * e + 1.0) * driveScale : sMaxShapeFactor * e;
        double wL = std::clamp(g * wetL[i], -1.0, 1.0);
        double wR = std::clamp(g * wetR[i], -1.0, 1.0);
        if (folded) {
            // Bends the clamped value along a sine and doubles it: 1/3 becomes 2 · sin(30°) = 1,
            // and 1 becomes 2. The wet signal of this mode can therefore reach ±2.
            wL = 2.0 * std::sin(wL * kHalfPi);
            wR = 2.0 * std::sin(wR * kHalfPi);
        }
        // The same e sets gain and mix, so at e = 0 the input passes unchanged even though the
        // driven gain is not 0.
        const double m = e * sDryWetFactor;
        left[i] = wL * m + left[i] * (1.0 - m);
        right[i] = wR * m + right[i] * (1.0 - m);
    }
    // Without this store the next piece would start its glide again from the old value and the
    // amount would jump.
    mAmountGlide = glide;
}

// Fills the plots of the curve and of one shaped sine cycle. It uses the wet buffers and the
// smoother of distort(), so the two must not run at the same time on different threads.
void Distortion::updateGUIData(double* curvePoints, uint16_t curveCount, double* wavePoints, uint16_t waveCount)
{
    if (curvePoints != nullptr && curveCount > 0) {
        if (mCurrent == nullptr || mCurrent->working() == nullptr) {
            std::fill(curvePoints, curvePoints + curveCount, 0.0);
        } else {
            // Edits go to the primary points while the plot reads the working ones, hence the
            // rebuild first. Three points would then show inputs -1, 0 and 1.
            mCurrent->rebuildWorking();
            for (int i = 0; i < curveCount; ++i) {
                // One point shows the curve at input -1.
                const double x = curveCount > 1 ? -1.0 + 2.0 * i / (curveCount - 1) : -1.0;
                curvePoints[i] = lookUpCurve(mCurrent->working(), mCurrent->getPointCount(),
                                             mCurrent->getLastIndex(), mCurrent->interpolation, x);
            }
        }
    }
    // The test sine goes through distort() piece by piece in the scratch
    // arrays: the smoother runs on unbroken, so the points equal one call
    // over the whole cycle, and nothing is allocated on the audio thread.
    const int pieceSize = static_cast<int>(mGuiLeft.size());
    for (int start = 0; start < waveCount; start += pieceSize) {
        const int n = std::min(pieceSize, waveCount - start);
        for (int i = 0; i < n; ++i)
            mGuiLeft[static_cast<std::size_t>(i)] = std::sin(kTwoPi * (start + i) / waveCount);
        std::copy_n(mGuiLeft.begin(), n, mGuiRight.begin());
        // Runs even when wavePoints is null, so the smoother moves on either way.
        distort(mGuiLeft.data(), mGuiRight.data(), nullptr, n);
        if (wavePoints != nullptr)
            std::copy_n(mGuiLeft.begin(), n, wavePoints + start);
    }
}

// Gives the catalogue's points, not the edited ones that getLutData() returns. Type 0 and numbers
// outside the table get the linear curve.
const double* Distortion::getData(int type) const
{
    if (type < 1 || type >= kNumTypes)
        return mProvider.Linear.data.get();
    return (mProvider.*kTypeCurves[type].curve).data.get();
}

// Returns an independent copy of the first 512 catalogue points, which costs an allocation.
std::vector<double> Distortion::getDataVector(int type) const
{
    const double* data = getData(type);
    return std::vector<double>(data, data + kCurvePoints);
}

int Distortion::getDistortionType(const std::string& name)
{
    for (const NamedType& entry : kTypesByName) {
        if (name == entry.name)
            return entry.type;
    }
    // An unknown name ends up as type 0, which has no entry of its own.
    return 0;
}

std::string Distortion::getDistortionTypeText() const
{
    return mCurrent ? mCurrent->name : std::string();
}

double Distortion::getLutValue(int index) const
{
    if (mCurrent == nullptr || index < 0 || index >= mCurrent->getPointCount())
        return 0.0;
    return mCurrent->primary()[index];
}

// Takes a position from 0 to 1, whereas the int overload takes a point number. The argument's type
// decides: getLutValue(1) reads point 1, getLutValue(1.0) reads point 511.
double Distortion::getLutValue(double x) const
{
    if (mCurrent == nullptr)
        return 0.0;
    return getLutValue(positionIndex(x));
}

void Distortion::setLutValue(int index, double value)
{
    if (mCurrent == nullptr || index < 0 || index >= mCurrent->getPointCount())
        return;
    // Not held: the editor keeps its points in range already.
    mCurrent->primary()[index] = finiteOrZero(value);
}

void Distortion::setLutValue(double x, double value)
{
    setLutValue(positionIndex(x), value);
}

const double* Distortion::getLutData() const
{
    return mCurrent ? mCurrent->primary() : nullptr;
}

// All or nothing: a count that differs from the curve's leaves it unchanged and returns false.
bool Distortion::setLutData(const double* values, int count)
{
    if (mCurrent == nullptr || values == nullptr || count != mCurrent->getPointCount())
        return false;
    for (int k = 0; k < count; ++k)
        mCurrent->primary()[k] = cleanCurveValue(values[k]);
    return true;
}

// Stores into a separate curve that distort() does not read; applyUserData() later copies it over
// the current type's points.
void Distortion::setUserLutValue(int index, double value)
{
    if (mCurrent == nullptr || index < 0 || index >= kCurvePoints)
        return;
    mUserCurve.primary()[index] = finiteOrZero(value);
}

double Distortion::getUserLutValue(int index) const
{
    if (index < 0 || index >= kCurvePoints)
        return 0.0;
    return mUserCurve.primary()[index];
}

void Distortion::applyUserData()
{
    if (mCurrent == nullptr || mCurrent->getPointCount() != kCurvePoints)
        return;
    for (int k = 0; k < kCurvePoints; ++k)
        mCurrent->primary()[k] = cleanCurveValue(mUserCurve.primary()[k]);
}

// Overwrites only the current type's curve, including its name, so getDistortionTypeText() then
// reports the other object's type. mType stays as it was, and with it the drive share and the
// catalogue curve a restore would use.
void Distortion::copyLutData(const Distortion* other)
{
    if (other == nullptr || mCurrent == nullptr || other->mCurrent == nullptr || mCurrent == other->mCurrent)
        return;
    const LookUp& from = *other->mCurrent;
    const uint16_t n = from.getPointCount();
    // Allocates only when the point counts differ; the copies below need room for n points in all
    // three arrays.
    if (mCurrent->getPointCount() != n)
        mCurrent->allocateMem(n);
    mCurrent->interpolation = from.interpolation;
    mCurrent->polarityMode = from.polarityMode;
    mCurrent->name = from.name;
    std::copy(from.primary(), from.primary() + n, mCurrent->primary());
    std::copy(from.secondary(), from.secondary() + n, mCurrent->secondary());
    std::copy(from.working(), from.working() + n, mCurrent->working());
}

// Applies one editor action to the current type's curve. The result lasts when another type is
// chosen and this one selected again, since each type keeps its own points.
void Distortion::dataAction(Types::eDistoCurveAction action)
{
    if (mCurrent == nullptr)
        return;
    double* p = mCurrent->primary();
    const int n = mCurrent->getPointCount();
    switch (action) {
    case Types::kDistoCurveRestore:
        // Read in place: this may run on the audio thread.
        CurveActions::restore(p, n, getData(mType), kCurvePoints);
        break;
    case Types::kDistoCurveNormalize: CurveActions::normalize(p, n); break;
    case Types::kDistoCurveSmooth: CurveActions::smooth(p, n); break;
    case Types::kDistoCurveSmoothZeroCrossing: mCurrent->smoothZeroCrossing(); break;
    case Types::kDistoCurveAddNoise: CurveActions::addNoise(p, n, mNoise); break;
    case Types::kDistoCurveQuantize: CurveActions::quantize16(p, n); break;
    // Gives a straight line whatever the type, unlike a restore, which brings back the type's
    // catalogue curve.
    case Types::kDistoCurveReset: mCurrent->setIdentity(); break;
    default: break;
    }
}

} // namespace Kraxwerke
