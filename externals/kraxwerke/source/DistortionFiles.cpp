#include "Distortion.h"

#include "DistoCurveActions.h"
#include "NumberText.h"
#include "RegularFile.h"
#include "TextFile.h"
#include "WaveFile.h"

#include <algorithm>
#include <cstdio>

// The curve's text and file forms: CSV, WAVE, C++ source and the sampled
// "Invert-and-Drive" table.

namespace Kraxwerke {

namespace {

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

namespace {

// The curve text: 10 decimals, "," between values, nothing at the end.
std::string curveText(const double* values, std::size_t n)
{
    std::string text;
    text.reserve(n * 14);
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0)
            text.push_back(',');
        appendFixed(text, values[k], 10);
    }
    return text;
}

} // namespace

std::string Distortion::getLutDataString() const
{
    if (mCurrent == nullptr)
        return {};
    return curveText(mCurrent->primary(), mCurrent->getPointCount());
}

std::string Distortion::getLutDataString(const CurveCopy& curve)
{
    return curveText(curve.values.data(), curve.values.size());
}

Distortion::CurveCopy Distortion::copyCurve() const
{
    if (mCurrent == nullptr)
        return {};
    const double* values = mCurrent->primary();
    return {.name = mCurrent->name, .values = std::vector<double>(values, values + mCurrent->getPointCount())};
}

std::optional<std::vector<double>> Distortion::parseCurveText(const std::string& text)
{
    std::vector<double> values;
    values.reserve(kCurvePoints);
    std::size_t pos = 0;
    auto next = [&]() -> int { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; };
    if (readCurveFields(next, kCurvePoints, values) != kCurvePoints)
        return std::nullopt;
    return values;
}

bool Distortion::setLutDataString(const std::string& text)
{
    if (mCurrent == nullptr)
        return false;
    const std::optional<std::vector<double>> values = parseCurveText(text);
    return values && setLutData(values->data(), static_cast<int>(values->size()));
}

bool Distortion::exportToCsv(const std::string& path) const
{
    return writeCsv(copyCurve(), path);
}

bool Distortion::writeCsv(const CurveCopy& curve, const std::string& path)
{
    if (curve.values.empty())
        return false;
    return writeTextFile(path, curveText(curve.values.data(), curve.values.size()));
}

bool Distortion::importLutData(const std::string& path)
{
    if (mCurrent == nullptr)
        return false;
    const std::optional<std::vector<double>> values = readCsvCurve(path);
    return values && setLutData(values->data(), static_cast<int>(values->size()));
}

std::optional<std::vector<double>> Distortion::readCsvCurve(const std::string& path)
{
    std::FILE* f = openRegularFile(path);
    if (f == nullptr)
        return std::nullopt;
    // Streamed through a small buffer, and given up after a bounded number
    // of bytes, so a huge or endless file neither fills memory nor hangs.
    const int n = kCurvePoints;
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
        return std::nullopt;
    return values;
}

bool Distortion::exportToWAVE(const std::string& path) const
{
    return writeWave(copyCurve(), path);
}

bool Distortion::writeWave(const CurveCopy& curve, const std::string& path)
{
    if (curve.values.empty())
        return false;
    WaveFile file(path);
    file.setData(curve.values.data(), static_cast<int>(curve.values.size()));
    return file.saveData();
}

bool Distortion::importLutDataFromWAVE(const std::string& path)
{
    if (mCurrent == nullptr)
        return false;
    const std::optional<std::vector<double>> values = readWaveCurve(path);
    return values && setLutData(values->data(), static_cast<int>(values->size()));
}

std::optional<std::vector<double>> Distortion::readWaveCurve(const std::string& path)
{
    WaveFile file(path);
    if (!file.loadData() || file.getSamples().empty())
        return std::nullopt;
    const std::vector<KxWaveFrame>& frames = file.getSamples();
    const std::size_t count = frames.size();
    // Bad frames become 0 before the peak is taken: one infinity would
    // otherwise flatten the whole curve.
    std::vector<double> clean(count);
    for (std::size_t k = 0; k < count; ++k)
        clean[k] = finiteOrZero(frames[k].left);
    file.setData(clean.data(), static_cast<int>(count));
    file.normalize();

    const int n = kCurvePoints;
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
    return curve;
}

bool Distortion::exportLutDataToCode(const std::string& path) const
{
    return writeCode(copyCurve(), path);
}

bool Distortion::writeCode(const CurveCopy& curve, const std::string& path)
{
    if (curve.values.empty())
        return false;
    const std::size_t n = curve.values.size();
    std::string text;
    text.reserve(n * 20 + 200);
    text += "// KraxWerke distortion-curve data: ";
    text += curve.name;
    text += "\ndouble curve_data[] = { \n  /* negative part */\n  ";
    for (std::size_t k = 0; k < n; ++k) {
        appendFixed(text, curve.values[k], 15);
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
