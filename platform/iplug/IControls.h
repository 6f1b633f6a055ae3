#pragma once

#include "IControl.h"

#include <string>

// The framework's stock controls. Controls built from a picture cover one
// frame of it at (x, y); an empty or absent picture makes them 0 x 0, never
// drawn and never hit. Pictures and text styles are copied.

// Frame (counted from 0) of a strip of `frames` for a normalised value:
// round(v * (frames - 1)), NaN counting as 0 and v limited to 0..1 first.
int FrameForValue(double value, int frames);

// Shows the frame of its value. Takes no mouse events.
class IBitmapControl : public IControl {
public:
    IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                   IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone);
    IBitmapControl(IPlugBase* plug, int x, int y, const IBitmap* bitmap,
                   IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone);

    bool Draw(IGraphics* graphics) override;
    bool HandlesMouse() const override { return false; }

    const IBitmap& GetBitmap() const { return mBitmap; }

protected:
    IBitmap mBitmap;
};

// Steps through its frames on each click: v += 1/(N - 1), back to 0 once past 1.
class ISwitchControl : public IBitmapControl {
public:
    using IBitmapControl::IBitmapControl;

    bool HandlesMouse() const override { return true; }
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    // A double click is one more click.
    void OnMouseDblClick(int x, int y, const IMouseMod& mod) override;
};

// A switch that springs back to 0 on release.
class IContactControl : public ISwitchControl {
public:
    using ISwitchControl::ISwitchControl;

    void OnMouseUp(int x, int y, const IMouseMod& mod) override;
};

// A knob drawn from a strip of frames, turned by dragging or the wheel.
class IKnobMultiControl : public IControl {
public:
    static constexpr double kDefaultGearing = 4.0;
    // Shift divides the drag by this.
    static constexpr double kFineFactor = 10.0;
    // Wheel step of strips too long to step frame by frame, and with Control.
    static constexpr int kMaxSteppedFrames = 16;
    static constexpr double kWheelStep = 0.01;
    static constexpr double kFineWheelStep = 0.001;

    IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                      EDirection direction = kVertical, double gearing = kDefaultGearing);

    bool Draw(IGraphics* graphics) override;
    void OnMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void OnMouseWheel(int x, int y, const IMouseMod& mod, int d) override;
    // The parameter's default; without a parameter, nothing.
    void OnMouseDblClick(int x, int y, const IMouseMod& mod) override;

    const IBitmap& GetBitmap() const { return mBitmap; }

protected:
    // Sets the value limited to 0..1 and pushes it when it changed.
    void moveTo(double value);

    IBitmap mBitmap;
    EDirection mDirection;
    double mGearing;
};

// A handle that slides along a track; its centre follows the pointer.
class IFaderControl : public IControl {
public:
    static constexpr double kWheelStep = 0.01;

    IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, const IBitmap* handle,
                  EDirection direction = kVertical, bool onlyHandle = false);

    bool Draw(IGraphics* graphics) override;
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void OnMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void OnMouseWheel(int x, int y, const IMouseMod& mod, int d) override;
    void OnMouseDblClick(int x, int y, const IMouseMod& mod) override;

    // Where the handle is drawn for the current value.
    IRECT GetHandleRECT() const;
    int GetLength() const { return mLength; }
    const IBitmap& GetBitmap() const { return mBitmap; }
    EDirection GetDirection() const { return mDirection; }
    bool OnlyHandle() const { return mOnlyHandle; }

protected:
    void snapToPointer(int x, int y);

    IBitmap mBitmap;
    int mLength;
    EDirection mDirection;
    bool mOnlyHandle;
};

// The display text of its parameter's value, with the parameter's label
// when asked; a click opens a value entry.
class ICaptionControl : public ITextControl {
public:
    ICaptionControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IText* text, bool showParamLabel = true);

    bool Draw(IGraphics* graphics) override;
    IRECT GetDrawBounds() const override;
    bool HandlesMouse() const override { return true; }
    // Left or right button.
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void OnMouseDblClick(int x, int y, const IMouseMod& mod) override;

protected:
    // The text for the current value; derived captions format it their way.
    virtual std::string captionText() const;

    bool mShowParamLabel;
};

// A button that asks for a file: frame 2 while the prompt is open, frame 1
// otherwise.
class IFileSelectorControl : public IControl {
public:
    enum EFileSelectorState { kFSNone, kFSSelecting };

    IFileSelectorControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IBitmap* bitmap,
                         EFileAction action, const char* dir = "", const char* extensions = "");

    bool Draw(IGraphics* graphics) override;
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

    // The path last chosen ("" after a cancel).
    void GetLastSelectedFileForPlug(std::string* file) const;
    void SetLastSelectedFileFromPlug(const char* file);
    EFileSelectorState GetState() const { return mState; }

protected:
    IBitmap mBitmap;
    std::string mFile;
    std::string mDir;
    std::string mExtensions;
    EFileAction mFileAction;
    EFileSelectorState mState = kFSNone;
};
