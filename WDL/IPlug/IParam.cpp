/*
 * Holds one parameter's value in its own units and converts it to and from the normalised 0..1
 * scale and to display text. An Init method sets the range, step and shape, on which the
 * conversions then depend. SetNormalized applies the forward law, rounds and limits; GetNormalized
 * limits and inverts the law. Display goes through the list of texts first and falls back to a
 * formatted number.
 */
#include "IParam.h"

#include "NumberText.h"
#include "Utf8Text.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Always terminated, and never ending inside a UTF-8 character.
void copyText(char* dst, std::size_t dstSize, const char* src)
{
    Kraxwerke::copyToTextField(dst, dstSize, src != nullptr ? src : "");
}

// The value truncated toward zero, when an int can hold it.
bool truncToInt(double value, int* out)
{
    // Truncating before the range test lets 2147483647.9 through as INT_MAX. The negated test also
    // rejects NaN, and *out is left alone on failure.
    const double t = std::trunc(value);
    if (!(t >= static_cast<double>(INT_MIN) && t <= static_cast<double>(INT_MAX)))
        return false;
    *out = static_cast<int>(t);
    return true;
}

} // namespace

IParam::IParam() = default;

IParam::~IParam() = default;

void IParam::initTexts(const char* name, const char* label, const char* group)
{
    copyText(mName, sizeof mName, name);
    copyText(mLabel, sizeof mLabel, label);
    copyText(mParamGroup, sizeof mParamGroup, group);
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, const char* group)
{
    // The type is set by the first Init call only; a later one of another kind replaces the range
    // but keeps the type, and with it the rounding rule in SetNormalized.
    if (mType == kTypeNone)
        mType = kTypeBool;
    initTexts(name, label, group);
    mValue = mDefault = defaultVal ? 1.0 : 0.0;
    mMin = 0.0;
    mMax = 1.0;
    mStep = 1.0;
    mShape = 1.0;
    mDisplayPrecision = 0;
    SetDisplayText(0, "off");
    SetDisplayText(1, "on");
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, const char* group)
{
    if (mType == kTypeNone)
        mType = kTypeEnum;
    initTexts(name, label, group);
    mValue = mDefault = defaultVal;
    mMin = 0.0;
    // Four entries give 0..3. Fewer than two still give 0..1, so GetNormalized does not divide by
    // an empty range.
    mMax = nEnums < 2 ? 1.0 : static_cast<double>(nEnums - 1);
    mStep = 1.0;
    mShape = 1.0;
    mDisplayPrecision = 0;
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, const char* group)
{
    if (mType == kTypeNone)
        mType = kTypeInt;
    initTexts(name, label, group);
    mValue = mDefault = defaultVal;
    mMin = minVal;
    // In double, so a minimum of INT_MAX cannot overflow.
    mMax = static_cast<double>(maxVal) < mMin + 1.0 ? mMin + 1.0 : static_cast<double>(maxVal);
    mStep = 1.0;
    mShape = 1.0;
    mDisplayPrecision = 0;
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, const char* group, double shape)
{
    if (mType == kTypeNone)
        mType = kTypeDouble;
    initTexts(name, label, group);
    mValue = defaultVal;
    mMin = minVal;
    // With a positive step the range spans at least one step, which keeps the divisor in
    // GetNormalized above zero.
    mMax = minVal + step > maxVal ? minVal + step : maxVal;
    mStep = step;
    mDefault = defaultVal;

    // The decimals of the step by repeated multiplication, as stored presets
    // and captions expect: 0.001 gives 3 only because the products land on
    // whole numbers exactly.
    mDisplayPrecision = 0;
    if (step != std::floor(step)) {
        double x = step * 10.0;
        mDisplayPrecision = 1;
        // A step of 0.25 goes 2.5, 25 and gives 2 decimals; the limit of 6 ends the loop for steps
        // such as 1/3.
        while (x != std::floor(x) && mDisplayPrecision < 6) {
            x *= 10.0;
            ++mDisplayPrecision;
        }
    }
    SetShape(shape);
}

void IParam::SetShape(double shape)
{
    // Zero is ignored and the previous shape stays, because the inverse law divides by the shape.
    if (shape != 0.0)
        mShape = shape;
}

double IParam::GetNonNormalized(double normalizedValue) const
{
    // For 20..20000 with a negative shape, 0.5 gives 20 * 1000^0.5, about 632.5. For 0..1 with
    // shape 2 it gives 0.25.
    if (isLogarithmic())
        return mMin * std::pow(mMax / mMin, normalizedValue);
    return mMin + (mMax - mMin) * std::pow(normalizedValue, mShape);
}

void IParam::SetNormalized(double normalizedValue)
{
    // Below 0 a power law of a fractional shape has no real value; held
    // first, so such a value cannot become NaN. NaN itself passes through.
    if (normalizedValue < 0.0)
        normalizedValue = 0.0;
    mValue = GetNonNormalized(normalizedValue);
    // Rounds to multiples of the step counted from zero, not from the minimum, with halves going
    // up: on 0..3 with step 1, 0.5 maps to 1.5 and becomes 2.
    if (mType != kTypeDouble)
        mValue = std::floor(mValue / mStep + 0.5) * mStep;
    // Limited after rounding, since rounding can carry the value past an end of the range.
    if (mValue > mMax)
        mValue = mMax;
    else if (mValue < mMin)
        mValue = mMin;
}

double IParam::GetNormalized() const
{
    return GetNormalized(mValue);
}

double IParam::GetNormalized(double nonNormalizedValue) const
{
    // Limiting first keeps the logarithm's argument positive and the power's base within 0..1.
    double v = nonNormalizedValue;
    if (v < mMin)
        v = mMin;
    else if (v > mMax)
        v = mMax;
    if (isLogarithmic())
        return std::log(v / mMin) / std::log(mMax / mMin);
    return std::pow((v - mMin) / (mMax - mMin), 1.0 / mShape);
}

void IParam::GetDisplayForHost(double value, bool normalized, char* display, std::size_t displaySize,
                               bool withDisplayText) const
{
    if (display == nullptr || displaySize == 0)
        return;
    if (normalized)
        value = GetNonNormalized(value);

    // The lookup uses the truncated value, so 1.9 finds the text for 1. A value without a text is
    // shown as a number.
    if (withDisplayText && !mDisplayTexts.empty()) {
        int whole = 0;
        const char* text = truncToInt(value, &whole) ? GetDisplayText(whole) : "";
        if (text[0] != '\0') {
            copyText(display, displaySize, text);
            return;
        }
    }

    if (mNegateDisplay)
        value = -value;
    if (mDisplayPrecision == 0) {
        // The integer part; adding 0.0 turns -0 into 0, as an int shows it.
        Kraxwerke::NumberText::formatFixed(display, displaySize, std::trunc(value) + 0.0, 0);
    } else {
        Kraxwerke::NumberText::formatFixed(display, displaySize, value, mDisplayPrecision);
    }
}

const char* IParam::GetLabelForHost() const
{
    int whole = 0;
    // A value shown as a text such as "off" takes no unit after it.
    if (truncToInt(mValue, &whole) && GetDisplayText(whole)[0] != '\0')
        return "";
    return mLabel;
}

const char* IParam::GetDisplayText(int value) const
{
    // The first match wins, so adding a second text for the same value does not replace the
    // earlier one.
    for (const DisplayText& d : mDisplayTexts)
        if (d.value == value)
            return d.text;
    return "";
}

const char* IParam::GetDisplayTextAtIdx(int idx, int* value) const
{
    if (idx < 0 || idx >= GetNDisplayTexts())
        return "";
    const DisplayText& d = mDisplayTexts[static_cast<std::size_t>(idx)];
    if (value != nullptr)
        *value = d.value;
    return d.text;
}

bool IParam::MapDisplayText(const char* text, int* value) const
{
    if (text == nullptr)
        return false;
    // Compares exactly, including case, against the stored texts, which may have been cut to 31
    // bytes; *value is untouched when nothing matches.
    for (const DisplayText& d : mDisplayTexts)
        if (std::strcmp(d.text, text) == 0) {
            if (value != nullptr)
                *value = d.value;
            return true;
        }
    return false;
}

void IParam::SetDisplayText(int value, const char* text)
{
    DisplayText d;
    d.value = value;
    copyText(d.text, sizeof d.text, text);
    // Growing the list may move its entries, so pointers obtained earlier from GetDisplayText must
    // not be kept across this call.
    mDisplayTexts.push_back(d);
}

void IParam::GetBounds(double* minVal, double* maxVal) const
{
    *minVal = mMin;
    *maxVal = mMax;
}

double IParam::DBToAmp() const
{
    // The factor is ln(10) / 20, making this 10^(value / 20): 20 dB gives 10, and -6 dB about
    // 0.501.
    return std::exp(mValue * 0.1151292546497);
}
