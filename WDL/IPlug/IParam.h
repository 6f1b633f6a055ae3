#pragma once

#include <cstddef>
#include <vector>

// One plug-in parameter: its value, range, step, mapping shape, default,
// display precision, texts and optional display texts for whole values.
//
// Value law for a normalised n in 0..1: logarithmic when the minimum is
// above 0 and the shape below 0 (min * (max / min)^n), otherwise the power
// law min + (max - min) * n^shape.
class IParam {
public:
    enum EParamType { kTypeNone = 0, kTypeBool = 1, kTypeInt = 2, kTypeEnum = 3, kTypeDouble = 4 };

    // Texts are cut to this many characters, plus the terminator.
    static constexpr int kMaxTextLength = 31;

    IParam();
    ~IParam();

    void InitBool(const char* name, bool defaultVal, const char* label = "", const char* group = "");
    void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "", const char* group = "");
    void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "", const char* group = "");
    void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                    const char* label = "", const char* group = "", double shape = 1.0);

    // Stores the value as given: callers that bypass the law limit it first.
    void Set(double value) { mValue = value; }
    // Maps n forward; only parameters that are not doubles are rounded to the
    // step. The result is held to min..max.
    void SetNormalized(double normalizedValue);
    // The value held to the range, mapped back to 0..1.
    double GetNormalized() const;
    double GetNormalized(double nonNormalizedValue) const;
    // The forward law, without rounding or limits.
    double GetNonNormalized(double normalizedValue) const;

    // Writes the value's display text, cut to displaySize and terminated.
    void GetDisplayForHost(double value, bool normalized, char* display, std::size_t displaySize,
                           bool withDisplayText = true) const;

    const char* GetNameForHost() const { return mName; }
    const char* GetLabelForHost() const;
    const char* GetParamGroupForHost() const { return mParamGroup; }

    const char* GetDisplayText(int value) const;
    int GetNDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
    const char* GetDisplayTextAtIdx(int idx, int* value = nullptr) const;
    bool MapDisplayText(const char* text, int* value) const;
    void SetDisplayText(int value, const char* text);

    void NegateDisplay() { mNegateDisplay = true; }
    void SetShape(double shape);
    void GetBounds(double* minVal, double* maxVal) const;
    // The value read as decibels, as an amplitude factor.
    double DBToAmp() const;

    EParamType Type() const { return mType; }
    double Value() const { return mValue; }
    double GetDefault() const { return mDefault; }
    double GetMin() const { return mMin; }
    double GetMax() const { return mMax; }
    double GetStep() const { return mStep; }
    double GetShape() const { return mShape; }
    int GetPrecision() const { return mDisplayPrecision; }

private:
    struct DisplayText {
        int value;
        char text[kMaxTextLength + 1];
    };

    bool isLogarithmic() const { return mMin > 0.0 && mShape < 0.0; }
    void initTexts(const char* name, const char* label, const char* group);

    EParamType mType = kTypeNone;
    double mValue = 0.0;
    double mMin = 0.0;
    double mMax = 1.0;
    double mStep = 1.0;
    double mShape = 1.0;
    double mDefault = 0.0;
    int mDisplayPrecision = 0;
    char mName[kMaxTextLength + 1] = {};
    char mLabel[kMaxTextLength + 1] = {};
    char mParamGroup[kMaxTextLength + 1] = {};
    bool mNegateDisplay = false;
    bool mCanAutomate = true;
    bool mIsMeta = false;
    bool mFlag = false; // marks the oscillator cutoffs in the editor; nothing reads it
    std::vector<DisplayText> mDisplayTexts;
};
