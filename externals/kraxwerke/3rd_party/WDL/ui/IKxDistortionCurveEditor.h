#pragma once

#include "IControls.h"
#include "IDistoCurveEditor.h"
#include "IGraphicsStructs.h"
#include "IPopupMenu.h"
#include "UiControls.h"

#include <atomic>
#include <memory>
#include <string>

class IGraphics;

namespace Kraxwerke {

// The control on which the user draws the distortion curve. It keeps the
// curve at its own resolution as points, one per pixel of its curve area,
// holding the curve negated; the plug-in reads them (getCurveValue) when it
// rebuilds the engine's curve and rewrites them (setCurveValue) when the
// engine's curve changes. What it shows is not its points but two arrays the
// plug-in fills: one curve drawn bright, the other dim.
//
// The plug-in's audio thread reads the points while the main thread edits
// them, so each point is one atomic value, and the changed flag is set after
// an edit's points with release and cleared with acquire before they are
// read. Everything else is main-thread data.
class IKxDistortionCurveEditor : public IBitmapControl {
public:
    static constexpr float kFillWeight = 0.25f;
    static constexpr int kFrameCornerRadius = 3;
    // The ends of the grey ramps: the dim curve 0..78, the bright one 92..255.
    static constexpr int kDimGreyRange = 78;
    static constexpr int kBrightGreyRange = 163;
    static constexpr int kBrightGreyBase = 92;

    // The points alone, `entries` of them: no picture, no curves, never
    // drawn or hit.
    IKxDistortionCurveEditor(IPlugBase* plug, int entries);
    // The bitmap is the background and sets the size; the curve area is the
    // control moved in by (width - numPoints) / 2 on every side, and it has
    // one point per pixel of its width. The two arrays of numPoints values
    // belong to the plug-in.
    IKxDistortionCurveEditor(IPlugBase* plug, IDistoCurveEditor* curveEditor, double* brightCurve, double* dimCurve,
        int numPoints, int x, int y, const IBitmap* bitmap,
        IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone);
    ~IKxDistortionCurveEditor() override = default;

    bool HandlesMouse() const override { return true; }
    // The right button opens the context menu; otherwise focus 0 and, with
    // the left button, the point under the pointer.
    void OnMouseDown(int x, int y, const IMouseMod& mod) override;
    void OnMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void OnMouseOver(int x, int y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    // Takes a waiting edit into the engine while no audio plays, then draws
    // both curves and the highlight.
    bool Draw(IGraphics* graphics) override;

    // Shows the context menu and runs the chosen entry.
    void contextMenuAction();

    int getEntryCount() const { return mEntries; }
    double getPoint(int i) const { return i >= 0 && i < mEntries ? mPoints[i].load(std::memory_order_relaxed) : 0.0; }
    // Indices outside the points are ignored.
    void setCurveValue(int i, double value)
    {
        if (i >= 0 && i < mEntries)
            mPoints[i].store(value, std::memory_order_relaxed);
    }
    // The four-point cubic through the points at position x (0..1), in the
    // points' negated sense, limited to -1..1.
    double getCurveValue(double x) const;

    // 0: the distortion curve is the bright one, 1: the dynamic shaper's.
    int getFocus() const { return mFocus.load(std::memory_order_relaxed); }
    void setFocus(int focus) { mFocus.store(focus, std::memory_order_relaxed); }

    // After an edit's points are written.
    void markChanged() { mChanged.store(true, std::memory_order_release); }
    bool isChanged() const { return mChanged.load(std::memory_order_relaxed); }
    // Clears the flag; true when an edit waited, whose points may then be read.
    bool takeChanged() { return mChanged.exchange(false, std::memory_order_acquire); }

    // Marked for redraw with every edit of this control (not owned).
    void setLinkedControl(IControl* control) { mLinkedControl = control; }
    IControl* getLinkedControl() const { return mLinkedControl; }
    void enableHighlight(bool enable) { mHighlightEnabled = enable; }
    bool isHighlightEnabled() const { return mHighlightEnabled; }

    const IRECT& getCurveArea() const { return mCurveArea; }
    double getAreaWidth() const { return mAreaWidth; }
    double getScale() const { return mScale; }
    double getCenterOffset() const { return mCenterOffset; }
    int getNumPoints() const { return mNumPoints; }
    const std::string& getFileName() const { return mFileName; }
    const IPopupMenu& getContextMenu() const { return mContextMenu; }

protected:
    void initContextMenu();
    void DrawBgCurve(IGraphics* graphics, double* curve);
    void DrawFocusCurve(IGraphics* graphics, double* curve);

private:
    // Whether the area has a height to map the pointer onto.
    bool hasArea() const { return mCurveArea.B > mCurveArea.T; }
    // The point index and value under the pointer; false off the points.
    bool pointAt(int x, int y, int* index, double* value) const;
    void markEdited();
    void drawCurve(IGraphics* graphics, double* curve, int greyRange, int greyBase);
    // A CSV import (true) or export through the file prompt.
    void promptForCurveFile(IGraphics* graphics, bool import);

    IDistoCurveEditor* mCurveEditor = nullptr;
    IRECT mCurveArea;
    double mAreaWidth = 0.0;
    double mScale = 0.0;
    double mCenterOffset = 0.0;
    double* mBrightCurve = nullptr;
    double* mDimCurve = nullptr;
    std::atomic<int> mFocus { 0 };
    int mNumPoints = 0;
    int mEntries = 1;
    std::unique_ptr<std::atomic<double>[]> mPoints;
    std::atomic<bool> mChanged { false };
    IPopupMenu mContextMenu;
    std::string mFileName;
    IControl* mLinkedControl = nullptr;
    IColor mFrameColor = COLOR_KX_HIGHLIGHT_FRAME_SMOOTH;
    IColor mHighlightColor = COLOR_KX_HIGHLIGHT;
    IRECT mFrameRect;
    IRECT mFillRect;
    bool mHighlightEnabled = true;
    IChannelBlend mFillBlend { IChannelBlend::kBlendNone, kFillWeight };
    bool mMouseOver = false;
};

} // namespace Kraxwerke
