#pragma once

#include "Canvas.h"
#include "HeadlessPlatform.h"
#include "IControl.h"
#include "IGraphicsPlatform.h"
#include "IGraphicsStructs.h"
#include "IPopupMenu.h"
#include "Surface.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IParam;
class IPlugBase;

// The editor's graphics object: it owns the controls, draws them into an
// offscreen surface, takes mouse events at editor coordinates and reaches
// menus, text entry, file prompts, links and tooltips through a platform
// (a headless one of its own unless another is set).
//
// Main thread only, except that other threads may mark controls dirty
// (IControl::SetDirty on an unbound control), which the next tick draws.
class IGraphics {
public:
    static constexpr int kDefaultFPS = 25;
    // Greyed controls are drawn at this weight over what lies beneath.
    static constexpr float kGrayedWeight = 0.35f;
    // More separate areas than this are redrawn as their union.
    static constexpr int kMaxRedrawRects = 8;

    // 0 x 0: ticks run the plug-in's timer hook and draw nothing.
    explicit IGraphics(IPlugBase* plug);
    // A refresh rate of 0 (or less) means 25 per second.
    IGraphics(IPlugBase* plug, int width, int height, int refreshFPS = 0);
    // Closes the window and deletes the controls; calls nothing of the plug-in.
    virtual ~IGraphics();

    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    IPlugBase* GetPlug() const { return mPlug; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int FPS() const { return mFPS; }

    // Pictures are found by relative names such as
    // "resources/img/kraxwerke/x64.png" under the resource root (by default
    // the build tree, where the build draws them).
    void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
    const std::string& GetBundleID() const { return mBundleID; }
    void SetResourceRoot(std::string root) { mResourceRoot = std::move(root); }
    const std::string& GetResourceRoot() const { return mResourceRoot; }
    // The root new graphics objects start with: the one set for the process,
    // else the build tree.
    static std::string DefaultResourceRoot();
    // For the whole process, from the next graphics object on (an editor is
    // built inside its plug-in's constructor); "" restores the build tree.
    static void SetDefaultResourceRoot(std::string root);

    // The picture as `frames` vertical frames, shared with every other load of
    // the same file. A file that cannot be read gives an empty bitmap (W = H =
    // 0) and one "missing picture: <path>" line on standard output per path.
    IBitmap LoadIBitmap(int id, const char* name, int frames = 1);
    // Loads the picture and attaches it at (0, 0) as a plain bitmap control.
    void AttachBackground(int id, const char* name);

    // Takes ownership and returns the control's index; attach order is draw order.
    int AttachControl(IControl* control);
    IControl* GetControl(int idx) const;
    int NControls() const { return static_cast<int>(mControls.size()); }

    // Drawing, for controls' Draw. Frames count from 1; a frame outside
    // 1..N draws frame 1. Blends scale the colour's or picture's alpha.
    bool DrawBitmap(const IBitmap& bitmap, const IRECT& rect, int frame = 1, const IChannelBlend* blend = nullptr);
    // Top-aligned, never clipped to the rectangle. `painted` receives the
    // bounds of every pixel the text may touch.
    bool DrawIText(const IText& text, std::string_view str, const IRECT& rect, IRECT* painted = nullptr);
    IRECT MeasureIText(const IText& text, std::string_view str, const IRECT& rect) const;
    bool FillIRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend = nullptr);
    bool DrawRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend = nullptr);
    bool RoundRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend, int cornerRadius,
                   bool antiAlias);
    bool FillRoundRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend, int cornerRadius,
                       bool antiAlias);
    bool DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IChannelBlend* blend = nullptr,
                  bool antiAlias = false);
    bool FillTriangle(const IColor& color, int x1, int y1, int x2, int y2, int x3, int y3,
                      const IChannelBlend* blend = nullptr);
    // The canvas being drawn on, for drawing beyond the calls above; valid
    // only inside a control's Draw.
    lice::Canvas* GetCanvas() { return mCanvas; }

    // Inside a Draw: narrows drawing to the rectangle (within the area being
    // redrawn) until it ends. Outside a Draw it does nothing.
    class ClipScope {
    public:
        ClipScope(IGraphics& graphics, const IRECT& clip);
        ~ClipScope();
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        lice::Canvas* mCanvas;
    };
    // Whether the current Draw paints the live surface (not RenderAllTo).
    bool IsDrawingLive() const { return mDrawingLive; }

    // Gives every control bound to the parameter the value, normalised through
    // the parameter unless it already is, and marks it for redraw.
    void SetParameterFromPlug(int paramIdx, double value, bool normalized);
    // Redraws everything at the next tick.
    void SetAllControlsDirty();
    // Redraws the area at the next tick (hidden controls, tooltips' owners).
    void SetAreaDirty(const IRECT& area);

    // Switching tooltips on also turns on mouse-over handling.
    void EnableTooltips(bool enable);
    bool TooltipsEnabled() const { return mTooltips; }
    void HandleMouseOver(bool handle);
    bool HandlesMouseOver() const { return mHandleMouseOver; }
    // Every control bound to a parameter gets the parameter's name as tooltip.
    void AssignParamNameToolTips();

    // Modal: resets the chosen indices, shows the menu and returns the menu or
    // submenu holding the chosen item, with its chosen index set; null when
    // the menu was dismissed.
    IPopupMenu* CreateIPopupMenu(IPopupMenu& menu, const IRECT& rect);
    // Opens a text entry (closing any other). The committed text, cut to the
    // control's text-entry length, goes to TextFromTextEntry, or with a
    // parameter is read as a value for it. A cancel calls nothing.
    void CreateTextEntry(IControl* control, const IText& text, const IRECT& rect, const std::string& initial,
                         IParam* param = nullptr);
    // The parameter's display text (without label) in an entry over the rectangle.
    void PromptUserInput(IControl* control, IParam* param, const IRECT& rect);
    // The platform's answer to the open entry.
    void CommitTextEntry(const std::string& text);
    void CancelTextEntry();
    bool TextEntryOpen() const { return mTextEntry.control != nullptr; }
    IControl* GetTextEntryControl() const { return mTextEntry.control; }
    // Modal. On a choice `path` holds the full path and `folder` (when given)
    // its folder with the trailing "/"; on a cancel `path` is empty and the
    // folder unchanged. True on a choice.
    bool PromptForFile(std::string* path, EFileAction action = kFileOpen, std::string* folder = nullptr,
                       const std::string& extensions = "");
    // The platform's result; confirmation and error texts are not shown here.
    bool OpenURL(const char* url, const char* title = nullptr, const char* confirmMsg = nullptr,
                 const char* errMsg = nullptr);

    // Mouse entry points, editor pixels. An event that arrives while a
    // control's handler runs (a modal window inside it) is dropped.
    void OnMouseDown(int x, int y, const IMouseMod& mod);
    void OnMouseUp(int x, int y, const IMouseMod& mod);
    void OnMouseDrag(int x, int y, const IMouseMod& mod);
    // The second press of a double click, instead of OnMouseDown.
    void OnMouseDblClick(int x, int y, const IMouseMod& mod);
    // d > 0 up.
    void OnMouseWheel(int x, int y, const IMouseMod& mod, int d);
    // A move without a button.
    void OnMouseOver(int x, int y, const IMouseMod& mod);
    // The pointer left the view.
    void OnMouseOut();
    // The control under the point that would take a click, or -1.
    int GetMouseControlIdx(int x, int y) const;
    IControl* GetCapturedControl() const { return mCaptured; }
    IControl* GetHoveredControl() const { return mHovered; }

    // The redraw timer's call: the platform's beforeTick, the plug-in's
    // OnGUITimerTick, then every dirty control drawn into the surface.
    void tick();
    // The same redraw over the whole surface, without the timer hook.
    void RenderAll();
    // A full frame into another surface of the editor's size (resized when
    // not); every flag stays as it was.
    void RenderAllTo(lice::Surface& target);
    const lice::Surface& GetSurface() const { return mSurface; }
    // The live surface as an RGB PNG.
    bool SavePng(const std::string& path) const;
    // One line per control: index, class, rectangle, parameter, hidden,
    // greyed, value, tooltip.
    std::string Describe() const;

    // Installs a platform (not owned); null restores the own headless one.
    void SetPlatform(IGraphicsPlatform* platform);
    IGraphicsPlatform* GetPlatform() const { return mPlatform; }
    HeadlessPlatform& GetHeadlessPlatform() { return mHeadless; }

    // The window host: makes a view of the graphics object inside the parent
    // (a platform window handle, or null for a top-level window); null when
    // it cannot. Registered once by the application.
    using ViewOpener = std::function<std::unique_ptr<IGraphicsView>(IGraphics& graphics, void* parent)>;
    static void SetViewOpener(ViewOpener opener);
    // False without a registered opener or when it fails; an open view is
    // closed first.
    bool OpenWindow(void* parent);
    void CloseWindow();
    bool WindowIsOpen() const { return mView != nullptr; }

private:
    struct TextEntry {
        IControl* control = nullptr;
        IParam* param = nullptr;
    };

    void redraw();
    void drawArea(const IRECT& area, const std::vector<IRECT>& bounds, std::vector<IControl*>& redrawn);
    void drawControl(IControl& control);
    // Drawing calls made outside a Draw go nowhere.
    bool canDraw() const { return mCanvas != nullptr; }
    void releaseCapture(int x, int y);
    // A press or the second press of a double click: the control under the
    // pointer takes the capture and the event.
    using PressHandler = void (IControl::*)(int, int, const IMouseMod&);
    void press(int x, int y, const IMouseMod& mod, PressHandler handler);
    void setHovered(IControl* control, int x, int y, const IMouseMod& mod);
    void refreshTooltip();
    void closeTextEntry();
    // Called by IControl when it is hidden, shown or greyed.
    friend class IControl;
    void onControlStateChanged(IControl& control);
    // The control's draw bounds and whatever it painted beyond them.
    IRECT areaOf(const IControl& control) const;
    IRECT areaOf(size_t index) const;
    bool takesMouse(const IControl& control) const;

    IPlugBase* mPlug;
    int mWidth = 0, mHeight = 0, mFPS = kDefaultFPS;
    std::string mBundleID;
    std::string mResourceRoot;
    std::vector<std::unique_ptr<IControl>> mControls;

    lice::Surface mSurface;
    lice::Canvas* mCanvas = nullptr;
    bool mDrawingLive = false;
    // The known bounds of the control being drawn on the live surface.
    IRECT mDrawnBounds;
    size_t mDrawnIndex = 0;
    // Per control, what its texts painted beyond its draw bounds; later
    // redraws cover it, so text that grew and shrank leaves nothing behind.
    std::vector<IRECT> mPaintedBeyond;
    std::vector<IRECT> mPendingAreas;
    bool mInRedraw = false;

    HeadlessPlatform mHeadless;
    IGraphicsPlatform* mPlatform = &mHeadless;

    bool mTooltips = false;
    bool mHandleMouseOver = false;
    IControl* mHovered = nullptr;
    std::string mShownTooltip;
    bool mTooltipShown = false;

    IControl* mCaptured = nullptr;
    bool mInMouseHandler = false;
    int mMouseX = 0, mMouseY = 0;

    TextEntry mTextEntry;

    std::unique_ptr<IGraphicsView> mView;
};
