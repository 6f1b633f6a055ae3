#pragma once

#include "IGraphicsStructs.h"

#include <atomic>
#include <string>

class IGraphics;
class IParam;
class IPlugBase;

// An editor control: the parameter it shows (or -1), its normalised value,
// its rectangle, and the flags the redraw reads. It draws itself and turns
// mouse events into values.
//
// Only the dirty flag may be touched from another thread (the audio block
// marks unbound controls dirty); everything else is main-thread data.
class IControl {
public:
    static constexpr int kDefaultTextEntryLength = 31;

    // A control without a rectangle: never drawn, never hit.
    explicit IControl(IPlugBase* plug, int paramIdx = -1) : mPlug(plug), mParamIdx(paramIdx) {}
    IControl(IPlugBase* plug, const IRECT& rect, int paramIdx = -1,
             IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone)
        : mPlug(plug), mParamIdx(paramIdx), mRECT(rect), mBlend(blendMethod)
    {
    }
    // Calls nothing of the plug-in: it may already be gone.
    virtual ~IControl() = default;

    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    IPlugBase* GetPlug() const { return mPlug; }
    int ParamIdx() const { return mParamIdx; }
    // The bound parameter, or null.
    IParam* GetParam() const;
    double GetValue() const { return mValue; }
    // Set by IGraphics::AttachControl.
    IGraphics* GetGUI() const { return mGraphics; }
    void SetGUI(IGraphics* graphics) { mGraphics = graphics; }

    const IRECT& GetRECT() const { return mRECT; }
    const IChannelBlend& GetBlend() const { return mBlend; }
    const IText& GetIText() const { return mText; }
    void SetIText(const IText& text) { mText = text; }

    // Any thread may mark a control for redraw. Pushing its value into the
    // bound parameter is for the main thread only, never inside a block.
    void SetDirty(bool push = true);
    bool IsDirty() const { return mDirty.load(std::memory_order_relaxed); }
    void SetClean() { mDirty.store(false, std::memory_order_relaxed); }
    // The redraw's read: clears the flag and says whether it was set, in one
    // step, so a mark made meanwhile by another thread is never lost.
    bool TakeDirty() { return mDirty.exchange(false, std::memory_order_acq_rel); }

    // Drawn at this tick and once more at the next.
    void SetRedraw() { mRedraw = true; }
    bool NeedsRedraw() const { return mRedraw; }
    // The redraw, after drawing: a pending redraw becomes a dirty mark.
    void TakeRedraw()
    {
        if (mRedraw) {
            mRedraw = false;
            mDirty.store(true, std::memory_order_relaxed);
        }
    }

    // Shows the plug-in's value without feeding it back.
    virtual void SetValueFromPlug(double value);
    // A value the user typed, already normalised: set and pushed.
    virtual void SetValueFromUserInput(double value);

    // Greyed controls are drawn dimmed and take no mouse events.
    void GrayOut(bool gray);
    bool IsGrayed() const { return mGrayed; }
    // Hidden controls are neither drawn nor hit; the area they covered is
    // redrawn at the next tick.
    void Hide(bool hide);
    bool IsHidden() const { return mHidden; }

    // Built, then moved in: a short literal assigned straight to the string
    // gives GCC 12 a false -Wrestrict once this is inlined (its bug 105329).
    void SetTooltip(const char* tooltip) { mTooltip = std::string(tooltip ? tooltip : ""); }
    const std::string& GetTooltip() const { return mTooltip; }

    // -1: a double click leaves the value alone.
    void SetDefaultValue(double value) { mDefaultValue = value; }
    double GetDefaultValue() const { return mDefaultValue; }

    void SetTextEntryLength(int length) { mTextEntryLength = length; }
    int GetTextEntryLength() const { return mTextEntryLength; }

    // Opens the graphics object's value entry for the bound parameter.
    void PromptUserInput();

    // Draw's result is not used by the redraw.
    virtual bool Draw(IGraphics* /*graphics*/) { return true; }
    // The area this control paints: its rectangle, and for texts also what
    // they paint outside it.
    virtual IRECT GetDrawBounds() const { return mRECT; }
    // Whether the control takes the mouse (plain pictures and texts do not,
    // so controls beneath them stay reachable).
    virtual bool HandlesMouse() const { return true; }

    virtual void OnMouseDown(int /*x*/, int /*y*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseUp(int /*x*/, int /*y*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseDrag(int /*x*/, int /*y*/, int /*dX*/, int /*dY*/, const IMouseMod& /*mod*/) {}
    // Back to the default value when there is one.
    virtual void OnMouseDblClick(int x, int y, const IMouseMod& mod);
    virtual void OnMouseWheel(int /*x*/, int /*y*/, const IMouseMod& /*mod*/, int /*d*/) {}
    virtual void OnMouseOver(int /*x*/, int /*y*/, const IMouseMod& /*mod*/) {}
    virtual void OnMouseOut() {}
    // The text of an entry opened without a parameter.
    virtual void TextFromTextEntry(const char* /*text*/) {}

protected:
    IPlugBase* mPlug;
    int mParamIdx;
    double mValue = 0.0;
    IRECT mRECT;
    IChannelBlend mBlend;
    IText mText;
    std::string mTooltip;
    double mDefaultValue = -1.0;
    bool mRedraw = false;
    int mTextEntryLength = kDefaultTextEntryLength;
    IGraphics* mGraphics = nullptr;

private:
    std::atomic<bool> mDirty{false};
    bool mGrayed = false;
    bool mHidden = false;
};

// A control that shows a text, top-aligned in its rectangle and not clipped to
// it. It takes no mouse events.
class ITextControl : public IControl {
public:
    explicit ITextControl(IPlugBase* plug) : IControl(plug) {}
    // A null style keeps the default one.
    ITextControl(IPlugBase* plug, const IRECT& rect, const IText* text, const char* str = "");

    // Main thread only; marks the control dirty (without a push) when the text changed.
    void SetTextFromPlug(const char* text);
    const std::string& GetText() const { return mStr; }

    bool Draw(IGraphics* graphics) override;
    IRECT GetDrawBounds() const override;
    bool HandlesMouse() const override { return false; }

protected:
    std::string mStr;
    // What the last draw on the live surface painted.
    IRECT mPainted;

private:
    // The measured bounds of the current text, kept until text, style or rectangle change.
    mutable IRECT mMeasured;
    mutable std::string mMeasuredFor;
    mutable IRECT mMeasuredIn;
    mutable IText mMeasuredStyle;
};
