#pragma once

#include <atomic>
#include <string>

class IPlugBase;

// The data part of an editor control: the parameter it shows (or -1), its
// normalised value and the flags the editor's redraw reads.
class IControl {
public:
    explicit IControl(IPlugBase* plug, int paramIdx = -1) : mPlug(plug), mParamIdx(paramIdx) {}
    virtual ~IControl() = default;

    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    IPlugBase* GetPlug() const { return mPlug; }
    int ParamIdx() const { return mParamIdx; }
    double GetValue() const { return mValue; }

    // Any thread may mark a control for redraw. Pushing its value into the
    // bound parameter is for the main thread only, never inside a block.
    void SetDirty(bool push = true);
    bool IsDirty() const { return mDirty.load(std::memory_order_relaxed); }
    // Called by the redraw once drawn.
    void SetClean() { mDirty.store(false, std::memory_order_relaxed); }

    // Shows the plug-in's value without feeding it back.
    virtual void SetValueFromPlug(double value);

    void GrayOut(bool gray) { mGrayed = gray; }
    bool IsGrayed() const { return mGrayed; }
    void Hide(bool hide) { mHidden = hide; }
    bool IsHidden() const { return mHidden; }

protected:
    IPlugBase* mPlug;
    int mParamIdx;
    double mValue = 0.0;

private:
    std::atomic<bool> mDirty{false};
    bool mGrayed = false;
    bool mHidden = false;
};

// A control that shows a text.
class ITextControl : public IControl {
public:
    using IControl::IControl;

    // Main thread only.
    void SetTextFromPlug(const char* text);
    const std::string& GetText() const { return mText; }

private:
    std::string mText;
};
