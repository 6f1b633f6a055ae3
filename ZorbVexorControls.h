#pragma once

#include "IControl.h"
#include "IControls.h"
#include "KxArrowAction.h"
#include "KxSync.h"

#include <atomic>
#include <cstdint>
#include <string>

class ZorbVexor;

namespace Kraxwerke {
class EnvFollower;
}

// The product's own controls. Everything here runs on the main thread; the
// displays read what the audio thread leaves through atomics only.

// How a caption shows its parameter's value v.
enum eKxCaption : int {
    kKxCaptionDecibel = 0,   // "%3.1fdB" of 20 log10(v), "-oodB" for v <= 0
    kKxCaptionPercent = 1,   // "%3.1f%%" of 100 v
    kKxCaptionSemitones = 2, // "%4.3f" of 24 v - 12
    kKxCaptionBipolar = 3,   // "%4.3f" of 2 v - 1
    kKxCaptionCentred = 4,   // "%4.3f" of v - 0.5
    kKxCaptionScaled3 = 5,   // "%4.3f" of v scale + offset, then the unit
    kKxCaptionScaled1 = 6,   // "%4.1f" of v scale + offset, then the unit
    kKxCaptionSync = 7,      // the tempo-sync name of the nearest of 10 positions
};

// Which way a step switch goes; any value but up steps down.
enum eKxSwitchDir : int {
    kKxSwitchDown = 0,
    kKxSwitchUp = 1,
};

// A curve array drawn as a white polyline: point k at x = L + W k / N and
// y = T + centre offset - clamp(a[k], -1, 1) scale.
class IKxCurve : public IControl {
public:
    IKxCurve(IPlugBase* plug, const IRECT& rect, double* points, int nPoints, bool shaded = false);

    // Non-finite values are refused.
    void setScale(double scale);
    void setCenterOffset(double offset);
    double getScale() const { return mScale; }
    double getCenterOffset() const { return mCenterOffset; }
    const double* getPoints() const { return mPoints; }
    int getPointCount() const { return mNumPoints; }

    bool Draw(IGraphics* graphics) override;
    // The rows the points can reach, which may lie outside the rectangle.
    IRECT GetDrawBounds() const override;
    bool HandlesMouse() const override { return false; }

private:
    // The array may be written by the audio thread while it is drawn.
    double pointAt(int k) const;

    double* mPoints;
    int mNumPoints;
    bool mShaded;
    double mWidth;
    double mScale;
    double mCenterOffset;
};

// One of the about tab's eyes: a triangle whose red shows the output level,
// its vertical edge on the outside.
class IKxVuEyeDrawer : public IControl {
public:
    IKxVuEyeDrawer(ZorbVexor* plug, const IRECT& rect, const Kraxwerke::EnvFollower& follower, bool left);

    bool Draw(IGraphics* graphics) override;
    bool HandlesMouse() const override { return false; }

    // The red channel for a level: 255 |level|, limited to 0..255, 0 when
    // the level is not finite.
    static int redFor(double level);

private:
    const Kraxwerke::EnvFollower& mFollower;
    bool mLeft;
};

// Steps a selector parameter by one position, or ten with the right button.
// The position comes from the program record, not from the switch's own
// value, which only shows the pressed frame.
class IKxModeSwitch : public IContactControl {
public:
    // lastPosition < 0 means N - 1: up steps stop there and a down wrap
    // goes there, but a position above it is never lowered by an up step.
    IKxModeSwitch(IPlugBase* plug, int x, int y, int paramIdx, int tag, int nPositions, double& recordValue,
                  const IBitmap* bitmap, bool wrap, eKxSwitchDir direction, const char* tooltip, int lastPosition = -1);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

    // The value a click leaves for the current one.
    double nextValue(double u, bool right) const;

    // The parameter it steps, and the selector's number of positions.
    int tag() const { return mTag; }
    int numPositions() const { return mNumPositions; }

private:
    int mTag;
    int mNumPositions;
    double& mRecordValue;
    bool mWrap;
    eKxSwitchDir mDirection;
    int mLastPosition;
};

// A caption in one of the product's formats, without the parameter's label.
// Numbers are written as in the C locale whatever the process locale is.
class IKxCaptionControl : public ICaptionControl {
public:
    IKxCaptionControl(ZorbVexor* plug, const IRECT& rect, int paramIdx, const IText* text, eKxCaption kind,
                      const char* unit = "", double scale = 1.0, double offset = 0.0);

    // The text for a value, as Draw shows it. Kinds outside 0..7 need the
    // parameter.
    std::string textFor(double value) const;

protected:
    std::string captionText() const override;

private:
    eKxCaption mKind;
    std::string mUnit;
    double mScale;
    double mOffset;
};

// Loads or saves a program: a path containing ".fxp" is a preset file, any
// other a program text file. Saving first backs up the file it replaces.
class IKxFileSelector : public IFileSelectorControl {
public:
    IKxFileSelector(ZorbVexor* plug, const IRECT& rect, int paramIdx, const IBitmap* bitmap, EFileAction action,
                    const char* dir = "", const char* extensions = "kx bgp fxp");

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

    // The folder the next prompt opens in ("" until a file was chosen).
    const std::string& rememberedFolder() const { return mRememberedFolder; }
    // The path up to and including its last '/' or '\', or "".
    static std::string folderOf(const std::string& path);

private:
    ZorbVexor* mZorbVexor;
    std::string mRememberedFolder;
};

// Steps the factory preset by one, or ten with the right button; no wrap.
class IKxPresetSwitch : public IContactControl {
public:
    IKxPresetSwitch(IPlugBase* plug, int x, int y, int paramIdx, int ignoredCount, const IBitmap* bitmap,
                    bool ignoredFlag, eKxSwitchDir direction);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

private:
    eKxSwitchDir mDirection;
};

// The global transpose knob: a stock knob whose double click moves on to the
// next quarter of its travel, and from the end back to 0.
class IKxGlobalTransposeKnob : public IKnobMultiControl {
public:
    IKxGlobalTransposeKnob(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                           EDirection direction = kVertical, double gearing = kDefaultGearing);

    void OnMouseDblClick(int x, int y, const IMouseMod& mod) override;

    static double nextQuarter(double value);
};

// A sync action whose factor doubles with every click: 1, 2, 4 ... 32, then
// 1 again.
class IKxSyncButton : public ISwitchControl {
public:
    static constexpr double kMaxFactor = 32.0;

    IKxSyncButton(ZorbVexor* plug, int x, int y, Kraxwerke::eKxSync kind, const IBitmap* bitmap);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void OnMouseUp(int x, int y, const IMouseMod& mod) override;

    // The factor the next click passes.
    double factor() const { return mFactor; }

private:
    ZorbVexor* mZorbVexor;
    Kraxwerke::eKxSync mKind;
    double mFactor = 1.0;
};

// A contact button that runs one action of the plug-in on press.
class IKxActionButton : public IContactControl {
public:
    IKxActionButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

protected:
    // Runs after the pressed frame is shown.
    virtual void act(ZorbVexor& plug) = 0;

    ZorbVexor* mZorbVexor;
};

// Resets the peak levels.
class IKxResetButton : public IKxActionButton {
public:
    using IKxActionButton::IKxActionButton;

protected:
    void act(ZorbVexor& plug) override;
};

// Brings the distortion curve back to the table of its type.
class IKxRestoreCurveButton : public IKxActionButton {
public:
    using IKxActionButton::IKxActionButton;

protected:
    void act(ZorbVexor& plug) override;
};

// Reloads the current preset, dropping the edits made since.
class IKxRestorePresetButton : public IKxActionButton {
public:
    using IKxActionButton::IKxActionButton;

protected:
    void act(ZorbVexor& plug) override;
};

// Copies one envelope's time settings onto the other.
class IKxArrowActionButton : public IKxActionButton {
public:
    IKxArrowActionButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap, eKxArrowAction action);

protected:
    void act(ZorbVexor& plug) override;

private:
    eKxArrowAction mAction;
};

// The test note: a left click (re)starts note 48, a right click stops it.
// The click leaves a request that the next audio block takes.
class IKxPlayButton : public IContactControl {
public:
    static constexpr int kTestNote = 48;

    enum RequestKind : int {
        kRequestNone = 0,
        kRequestNoteOff = 1,   // right click: release the note
        kRequestRetrigger = 2, // left click: release, then strike at full velocity
    };

    struct Request {
        int note;
        int kind;
    };

    IKxPlayButton(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;

    // Main thread. A newer request replaces one not yet taken.
    void request(int note, int kind);

    // Audio thread: the pending request, or a note of 0 when there is none.
    // A taken request is cleared.
    Request take();

    int pendingNote() const { return unpack(mRequest.load(std::memory_order_acquire)).note; }

private:
    // Note and kind in one word, so a request is posted and taken whole: a
    // click between reading the note and the kind cannot pair them wrongly
    // or be cleared unseen.
    static std::uint64_t pack(int note, int kind);
    static Request unpack(std::uint64_t word);

    std::atomic<std::uint64_t> mRequest{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
};

// Opens a web address; the second one only when the first is empty or
// cannot be opened.
class IKxUrlButton : public ISwitchControl {
public:
    IKxUrlButton(ZorbVexor* plug, int x, int y, int paramIdx, const IBitmap* bitmap, const char* url,
                 const char* backupUrl, const char* title = nullptr);

    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void OnMouseUp(int x, int y, const IMouseMod& mod) override;

private:
    std::string mUrl;
    std::string mBackupUrl;
    std::string mTitle;
};

// "MAXIMUM AUDIO LEVEL: ..." of the larger peak, red above 0 dB.
class IKxMaxLevelText : public ITextControl {
public:
    static constexpr const char* kSilentText = "MAXIMUM AUDIO LEVEL: -oo dB";

    IKxMaxLevelText(ZorbVexor* plug, const IRECT& rect, const IText* text);

    bool Draw(IGraphics* graphics) override;

    static std::string textFor(double level);
    static IColor colorFor(double level);

private:
    ZorbVexor* mZorbVexor;
};

// The host's sample rate, tempo and block size.
class IKxHostInfoText : public ITextControl {
public:
    IKxHostInfoText(ZorbVexor* plug, const IRECT& rect, const IText* text);

    bool Draw(IGraphics* graphics) override;

    static std::string textFor(double sampleRate, double tempo, int blockSize);

private:
    ZorbVexor* mZorbVexor;
};
