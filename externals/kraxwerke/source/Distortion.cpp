#include "Distortion.h"

#include "DistoCurveActions.h"
#include "NumberText.h"
#include "RegularFile.h"
#include "SelectorIndex.h"
#include "TextFile.h"
#include "WaveFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Kraxwerke {

namespace {

using P = DistortionDataProvider;

// Catalogue curve of each type; type 0 builds its own identity.
constexpr DistoData P::*kTypeCurves[Distortion::kNumTypes] = {
    &P::Linear,
    &P::Compressor,
    &P::SoftKneeCompressor,
    &P::Limiter,
    &P::SoftLimiter,
    &P::WarmSaturation,
    &P::ClassicSaturation,
    &P::HardOverload,
    &P::SigmoidDrive1,
    &P::SigmoidDrive2,
    &P::SigmoidDrive3,
    &P::TyphoonFuzz,
    &P::TarvelDrive,
    &P::RAVLOKDrive1,
    &P::RAVLOKDrive2,
    &P::SoftTube,
    &P::Tube,
    &P::Transistor,
    &P::FullClip,
    &P::FuzzDrive1,
    &P::HardcoreFuzz1,
    &P::HardcoreFuzz2,
    &P::HardcoreFuzz3,
    &P::HardcoreFuzz4,
    &P::Industrial1,
    &P::Kraxwerke1,
    &P::Kraxwerke2,
    &P::Kraxwerke3,
    &P::Kraxwerke4,
    &P::GrimmtockDrive1,
    &P::GrimmtockDrive2,
    &P::GrimmtockDrive3,
    &P::InvertDrive,
    &P::Biggies1,
    &P::Biggies2,
    &P::ViciousViper,
    &P::AssKicking,
    &P::TigersBlood,
    &P::MadCat,
    &P::CustomCurve27,
    &P::CustomCurve09,
    &P::CustomCurve26,
};

// Names a program file may hold, in the order they are tried. Older names
// of some types are still read.
struct NamedType {
    const char* name;
    int type;
};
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

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
// Longer than every type name, so copying a name never allocates.
constexpr std::size_t kNameCapacity = 32;

// floor(scale·x + 0.5) as an int, saturating outside the int range.
int roundedIndex(double x, double scale)
{
    const double v = std::floor(scale * x + 0.5);
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

int positionIndex(double x)
{
    // fmax/fmin turn a NaN position into 0.
    return static_cast<int>(std::fmin(std::fmax(x, 0.0), 1.0) * 511.0);
}

unsigned clockSeed()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The counter keeps objects made within one clock tick apart.
    return static_cast<unsigned>(ticks) ^ static_cast<unsigned>(ticks >> 32) ^ (++counter * 2654435761u);
}

// Curve-text fields: everything up to the next "," or the end, read as
// atof would (without the locale). `next` gives one character, or -1 at the
// end. Stops after `wanted` values or when no character is left; returns the
// number of values appended.
template <class Next>
int readCurveFields(Next next, int wanted, std::vector<double>& values)
{
    std::string field;
    int count = 0;
    while (count < wanted) {
        field.clear();
        int c = next();
        if (c < 0)
            break;
        while (c >= 0 && c != ',') {
            field.push_back(static_cast<char>(c));
            c = next();
        }
        values.push_back(NumberText::parse(field.c_str()));
        ++count;
        if (c < 0)
            break;
    }
    return count;
}

// Copies n parsed values into the curve, each made finite and held.
void storeCleaned(double* curve, const std::vector<double>& values, int n)
{
    for (int k = 0; k < n; ++k)
        curve[k] = cleanCurveValue(values[static_cast<std::size_t>(k)]);
}

// Writes text and reports whether all of it reached the file.
void appendFixed(std::string& out, double value, int decimals)
{
    char buf[400];
    const int len = NumberText::formatFixed(buf, sizeof buf, value, decimals);
    if (len > 0)
        out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(len), sizeof buf - 1));
}

void appendG(std::string& out, double value, int precision)
{
    char buf[64];
    const int len = NumberText::formatG(buf, sizeof buf, value, precision);
    if (len > 0)
        out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(len), sizeof buf - 1));
}

std::string identifierFrom(const char* name)
{
    std::string id = name;
    for (char& c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            c = '_';
    }
    return id;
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

void Distortion::init()
{
    mTypeCurves[0]->setIdentity();
    for (int type = 1; type < kNumTypes; ++type) {
        const DistoData& source = mProvider.*kTypeCurves[type];
        LookUp& curve = *mTypeCurves[static_cast<std::size_t>(type)];
        if (source.data == nullptr || curve.getPointCount() != kCurvePoints || source.length < kCurvePoints)
            continue;
        for (int k = 0; k < kCurvePoints; ++k)
            curve.primary()[k] = cleanCurveValue(source.data[k]);
    }
    mUserCurve.setIdentity();
    mCurrent = mTypeCurves[0].get();
    mSmoothA = 0.9777;
    mSmoothB = 1.0 - 0.9777;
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

const char* Distortion::getInterpolationName() const
{
    switch (mCurrent ? mCurrent->interpolation : kDefaultInterpolationType) {
    case 0: return "[no interpolation]";
    case 1: return "[linear interpolation]";
    case 2: return "[cosine interpolation]";
    default: return "[unknown interpolation]";
    }
}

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
    return std::clamp(x - 0.023809524f, 0.0f, 1.0f);
}

float Distortion::getNextDistortionType(float x)
{
    return std::clamp(x + 0.023809524f, 0.0f, 1.0f);
}

double Distortion::getNextInterpolation(double x)
{
    const double m = std::floor(2.0 * x + 0.5);
    if (m == 2.0)
        return 0.0;
    return std::clamp((m + 1.0) * 0.5, 0.0, 1.0);
}

void Distortion::distort(double* left, double* right, const double* modulation, int count)
{
    if (mBypass)
        return;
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

void Distortion::shapeChunk(double* left, double* right, const double* modulation, int count)
{
    double* const wetL = mWetLeft.data();
    double* const wetR = mWetRight.data();
    std::copy(left, left + count, wetL);
    std::copy(right, right + count, wetR);
    mCurrent->process(wetL, wetR, count);

    const bool driven = mDistoMode == 1 || mDistoMode == 2;
    const bool folded = mDistoMode == 2;
    double typeFactor = 1.0;
    if (mType == 3 || mType == 5 || mType == 6 || mType == 7)
        typeFactor = 0.777;
    else if (mType == 1 || mType == 2 || mType == 4)
        typeFactor = 0.5;

    // Held in locals: the stores to the sample buffers would otherwise make
    // the compiler reload the members on every sample.
    const double smoothA = mSmoothA;
    const double drive = mDriveFactor;
    const double target = mSmoothB * mAmount;
    double smoothed = mSmoothedAmount;
    for (int i = 0; i < count; ++i) {
        smoothed = smoothA * smoothed + target;
        const double e = modulation ? smoothed * modulation[i] : smoothed;
        double g;
        if (driven) {
            g = drive * e + 1.0;
            if (typeFactor != 1.0)
                g *= typeFactor;
        } else {
            g = sMaxShapeFactor * e;
        }
        double wL = std::clamp(g * wetL[i], -1.0, 1.0);
        double wR = std::clamp(g * wetR[i], -1.0, 1.0);
        if (folded) {
            wL = 2.0 * std::sin(wL * kHalfPi);
            wR = 2.0 * std::sin(wR * kHalfPi);
        }
        const double m = e * sDryWetFactor;
        left[i] = wL * m + left[i] * (1.0 - m);
        right[i] = wR * m + right[i] * (1.0 - m);
    }
    mSmoothedAmount = smoothed;
}

void Distortion::updateGUIData(double* curvePoints, uint16_t curveCount, double* wavePoints, uint16_t waveCount)
{
    if (curvePoints != nullptr && curveCount > 0) {
        if (mCurrent == nullptr || mCurrent->working() == nullptr) {
            std::fill(curvePoints, curvePoints + curveCount, 0.0);
        } else {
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
        distort(mGuiLeft.data(), mGuiRight.data(), nullptr, n);
        if (wavePoints != nullptr)
            std::copy_n(mGuiLeft.begin(), n, wavePoints + start);
    }
}

const double* Distortion::getData(int type) const
{
    if (type < 1 || type >= kNumTypes)
        return mProvider.Linear.data.get();
    return (mProvider.*kTypeCurves[type]).data.get();
}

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

void Distortion::setLutData(const double* values, int count)
{
    if (mCurrent == nullptr || values == nullptr || count != mCurrent->getPointCount())
        return;
    for (int k = 0; k < count; ++k)
        mCurrent->primary()[k] = cleanCurveValue(values[k]);
}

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

void Distortion::copyLutData(const Distortion* other)
{
    if (other == nullptr || mCurrent == nullptr || other->mCurrent == nullptr || mCurrent == other->mCurrent)
        return;
    const LookUp& from = *other->mCurrent;
    const uint16_t n = from.getPointCount();
    if (mCurrent->getPointCount() != n)
        mCurrent->allocateMem(n);
    mCurrent->interpolation = from.interpolation;
    mCurrent->polarityMode = from.polarityMode;
    mCurrent->name = from.name;
    std::copy(from.primary(), from.primary() + n, mCurrent->primary());
    std::copy(from.secondary(), from.secondary() + n, mCurrent->secondary());
    std::copy(from.working(), from.working() + n, mCurrent->working());
}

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
    case Types::kDistoCurveReset: mCurrent->setIdentity(); break;
    default: break;
    }
}

std::string Distortion::getLutDataString() const
{
    std::string text;
    if (mCurrent == nullptr)
        return text;
    const int n = mCurrent->getPointCount();
    text.reserve(static_cast<std::size_t>(n) * 14);
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            text.push_back(',');
        appendFixed(text, mCurrent->primary()[k], 10);
    }
    return text;
}

bool Distortion::setLutDataString(const std::string& text)
{
    if (mCurrent == nullptr)
        return false;
    const int n = mCurrent->getPointCount();
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n));
    std::size_t pos = 0;
    auto next = [&]() -> int { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; };
    if (readCurveFields(next, n, values) != n)
        return false;
    storeCleaned(mCurrent->primary(), values, n);
    return true;
}

bool Distortion::exportToCsv(const std::string& path) const
{
    if (mCurrent == nullptr)
        return false;
    return writeTextFile(path, getLutDataString());
}

bool Distortion::importLutData(const std::string& path)
{
    if (mCurrent == nullptr)
        return false;
    std::FILE* f = openRegularFile(path);
    if (f == nullptr)
        return false;
    // Streamed through a small buffer, and given up after a bounded number
    // of bytes, so a huge or endless file neither fills memory nor hangs.
    const int n = mCurrent->getPointCount();
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n));
    std::vector<unsigned char> buffer(1 << 16);
    std::size_t filled = std::fread(buffer.data(), 1, buffer.size(), f);
    // Spreadsheets often start a UTF-8 file with a byte-order mark, which
    // would otherwise read as a first value of 0.
    constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    std::size_t pos = filled >= 3 && std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), buffer.begin()) ? 3 : 0;
    long consumed = 0;
    bool cutOff = false;
    auto next = [&]() -> int {
        if (pos == filled) {
            filled = std::fread(buffer.data(), 1, buffer.size(), f);
            pos = 0;
            if (filled == 0)
                return -1;
        }
        if (consumed >= kMaxCurveTextBytes) {
            cutOff = true;
            return -1;
        }
        ++consumed;
        return buffer[pos++];
    };
    const int got = readCurveFields(next, n, values);
    std::fclose(f);
    // A field cut off by the byte limit is no value.
    if (got != n || cutOff)
        return false;
    storeCleaned(mCurrent->primary(), values, n);
    return true;
}

bool Distortion::exportToWAVE(const std::string& path) const
{
    if (mCurrent == nullptr)
        return false;
    WaveFile file(path);
    file.setData(mCurrent->primary(), mCurrent->getPointCount());
    return file.saveData();
}

bool Distortion::importLutDataFromWAVE(const std::string& path)
{
    if (mCurrent == nullptr)
        return false;
    // Refused before the reader opens it, which would block on a FIFO.
    if (!isReadableRegularFile(path))
        return false;
    WaveFile file(path);
    if (!file.loadData() || file.getSamples().empty())
        return false;
    const std::vector<KxWaveFrame>& frames = file.getSamples();
    const std::size_t count = frames.size();
    // Bad frames become 0 before the peak is taken: one infinity would
    // otherwise flatten the whole curve.
    std::vector<double> clean(count);
    for (std::size_t k = 0; k < count; ++k)
        clean[k] = finiteOrZero(frames[k].left);
    file.setData(clean.data(), static_cast<int>(count));
    file.normalize();

    const int n = mCurrent->getPointCount();
    std::vector<double> curve(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < count; ++k)
        clean[k] = file.getSamples()[k].left;
    // A transfer curve is not periodic: point i reads the file at i of
    // n - 1 steps from its first frame to its last, linearly, so both ends
    // stay where they are. A file of exactly n frames is copied as it is.
    // Longer files are read without a low-pass: a curve has little above
    // its point spacing, and a filter would pull its ends inward.
    for (int i = 0; i < n; ++i) {
        const double at = count > 1 ? static_cast<double>(i) * static_cast<double>(count - 1) / (n - 1) : 0.0;
        const std::size_t k = std::min(static_cast<std::size_t>(at), count - 1);
        const double frac = at - static_cast<double>(k);
        const double next = k + 1 < count ? clean[k + 1] : clean[k];
        curve[static_cast<std::size_t>(i)] = frac == 0.0 ? clean[k] : clean[k] + (next - clean[k]) * frac;
    }
    for (double& v : curve)
        v = cleanCurveValue(v);
    CurveActions::normalize(curve.data(), n);
    std::copy(curve.begin(), curve.end(), mCurrent->primary());
    return true;
}

bool Distortion::exportLutDataToCode(const std::string& path) const
{
    if (mCurrent == nullptr)
        return false;
    const int n = mCurrent->getPointCount();
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 20 + 200);
    text += "// KraxWerke distortion-curve data: ";
    text += mCurrent->name;
    text += "\ndouble curve_data[] = { \n  /* negative part */\n  ";
    for (int k = 0; k < n; ++k) {
        appendFixed(text, mCurrent->primary()[k], 15);
        if (k < n - 1)
            text += ",";
        if (k > 0 && (k + 1) % 8 == 0)
            text += "\n  ";
        if (k == 255)
            text += "/* positive part */\n  ";
    }
    text += "}; \n";
    return writeTextFile(path, text);
}

bool Distortion::writeToHeaderFile(const std::string& path) const
{
    if (!mTypesMapped)
        return false;
    std::string text = "#pragma once\n\nnamespace Kraxwerke\n{\n";
    for (int type = 0; type < kNumTypes; ++type) {
        const LookUp& curve = *mTypeCurves[static_cast<std::size_t>(type)];
        const int n = curve.getPointCount();
        text += "  //";
        text += Types::kDistortionTypeNames[type];
        text += "\n  double g";
        text += identifierFrom(Types::kDistortionTypeNames[type]);
        text += "_data[] = {\n    ";
        for (int k = 0; k < n; ++k) {
            appendG(text, curve.primary()[k], 12);
            text += k < n - 1 ? ", " : "\n";
            if (k > 0 && k % 8 == 0)
                text += "\n    ";
        }
        text += "    };\n";
    }
    text += "} // namespace Kraxwerke\n";
    return writeTextFile(path, text);
}

bool Distortion::saveDistortionData(const std::string& path) const
{
    if (mCurrent == nullptr)
        return false;
    const LookUp& curve = *mTypeCurves[Types::kDistoInvertAndDrive];
    std::string text;
    text.reserve(10000 * 14);
    for (int i = 0; i < 10000; ++i) {
        const double x = 2.0 * i / 10000.0 - 1.0;
        appendG(text, lookUpCurve(curve.primary(), curve.getPointCount(), curve.getLastIndex(), curve.interpolation, x), 6);
        text += ";\n";
    }
    return writeTextFile(path, text);
}

} // namespace Kraxwerke
