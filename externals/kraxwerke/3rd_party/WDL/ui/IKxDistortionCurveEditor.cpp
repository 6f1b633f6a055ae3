#include "IKxDistortionCurveEditor.h"

#include "DistortionTypes.h"
#include "IGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace Kraxwerke {

namespace {

// The grey ramps are computed with this value of pi; their levels depend on it.
constexpr double kRampPi = 3.14159;

// A drag mixes the two neighbours of the point under the pointer.
constexpr double kDragWeight = 0.7;

// One row per item of the context menu, in menu order: a chosen index maps
// through this table only, so the separator's index maps to nothing.
enum class MenuCommand { kCurveAction, kSeparator, kImportCsv, kExportCsv };

struct MenuEntry {
    MenuCommand command = MenuCommand::kSeparator;
    Types::eDistoCurveAction action = Types::kDistoCurveNone;
    const char* text = "";
};

constexpr std::size_t kNumCurveActions = std::size(Types::kDistoCurveActionLabels);

constexpr std::array<MenuEntry, kNumCurveActions + 3> makeMenu()
{
    std::array<MenuEntry, kNumCurveActions + 3> menu {};
    std::size_t i = 0;
    for (const auto& label : Types::kDistoCurveActionLabels)
        menu[i++] = { MenuCommand::kCurveAction, label.action, label.label };
    menu[i++] = { MenuCommand::kSeparator, Types::kDistoCurveNone, "" };
    menu[i++] = { MenuCommand::kImportCsv, Types::kDistoCurveNone, "Import Curve from CSV" };
    menu[i++] = { MenuCommand::kExportCsv, Types::kDistoCurveNone, "Export Curve to CSV" };
    return menu;
}

constexpr auto kMenu = makeMenu();

// The curve area: the control moved in by m on every side, m truncated
// toward zero (negative when the picture is narrower than the curve).
IRECT curveArea(const IRECT& rect, int numPoints)
{
    const int m = (rect.W() - numPoints) / 2;
    return { rect.L + m, rect.T + m, rect.R - m, rect.B - m };
}

} // namespace

IKxDistortionCurveEditor::IKxDistortionCurveEditor(IPlugBase* plug, int entries)
    : IBitmapControl(plug, 0, 0, nullptr)
    , mCurveArea(0, 0, std::max(entries, 1), 0)
    , mAreaWidth(std::max(entries, 1))
    , mEntries(std::max(entries, 1))
    , mPoints(std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(mEntries)))
    , mFrameRect(0, 0, 0, 0)
    , mFillRect(0, 0, 0, 0)
{
    // The negated straight line.
    for (int i = 0; i < mEntries; ++i)
        mPoints[i].store(1.0 - 2.0 * i / mEntries, std::memory_order_relaxed);
    initContextMenu();
}

IKxDistortionCurveEditor::IKxDistortionCurveEditor(IPlugBase* plug, IDistoCurveEditor* curveEditor, double* brightCurve,
    double* dimCurve, int numPoints, int x, int y, const IBitmap* bitmap, IChannelBlend::EBlendMethod blendMethod)
    : IBitmapControl(plug, x, y, bitmap, blendMethod)
    , mCurveEditor(curveEditor)
    , mCurveArea(curveArea(mRECT, numPoints))
    , mAreaWidth(mCurveArea.R - mCurveArea.L)
    , mScale((mCurveArea.B - mCurveArea.T) / 2)
    , mCenterOffset((mCurveArea.B - mCurveArea.T) / 2)
    , mBrightCurve(brightCurve)
    , mDimCurve(dimCurve)
    , mNumPoints(numPoints)
    , mEntries(std::max(mCurveArea.R - mCurveArea.L, 1))
    , mPoints(std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(mEntries)))
    , mFrameRect(mRECT.L, mRECT.T, mRECT.R - 1, mRECT.B - 1)
    , mFillRect(mFrameRect)
{
    for (int i = 0; i < mEntries; ++i)
        mPoints[i].store(1.0 - 2.0 * i / mEntries, std::memory_order_relaxed);
    initContextMenu();
}

double IKxDistortionCurveEditor::getCurveValue(double x) const
{
    x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    const int last = mEntries - 1;
    const int k = std::min(static_cast<int>(std::floor(mEntries * x)), last);
    const double y0 = getPoint(std::max(k - 1, 0));
    const double y1 = getPoint(k);
    const double y2 = getPoint(std::min(k + 1, last));
    const double y3 = getPoint(std::min(k + 2, last));
    const double cell = 1.0 / mEntries;
    const double mu = std::fmod(x, cell) / cell;
    double y = y1;
    if (mu == 1.0) {
        y = y2;
    } else if (mu != 0.0) {
        const double a0 = y3 - y2 - y0 + y1;
        const double a1 = y0 - y1 - a0;
        const double a2 = y2 - y0;
        y = a0 * mu * mu * mu + a1 * mu * mu + a2 * mu + y1;
    }
    return std::clamp(y, -1.0, 1.0);
}

void IKxDistortionCurveEditor::initContextMenu()
{
    for (const MenuEntry& entry : kMenu) {
        if (entry.command == MenuCommand::kSeparator)
            mContextMenu.AddSeparator();
        else
            mContextMenu.AddItem(entry.text);
    }
}

bool IKxDistortionCurveEditor::pointAt(int x, int y, int* index, double* value) const
{
    // A picture lower than the area's margins leaves nothing to map onto.
    if (!hasArea())
        return false;
    const int i = x - mCurveArea.L;
    if (i < 0 || i >= mEntries)
        return false;
    *index = i;
    // Not limited: beyond the area the points go beyond +-1.
    *value = (static_cast<double>(y - mCurveArea.T) / (mCurveArea.B - mCurveArea.T) - 0.5) * 2.0;
    return true;
}

void IKxDistortionCurveEditor::markEdited()
{
    markChanged();
    SetDirty(true);
    if (mLinkedControl)
        mLinkedControl->SetDirty(true);
}

void IKxDistortionCurveEditor::OnMouseDown(int x, int y, const IMouseMod& mod)
{
    if (mod.R) {
        contextMenuAction();
        return;
    }
    setFocus(0);
    int i = 0;
    double v = 0.0;
    if (mod.L && pointAt(x, y, &i, &v))
        setCurveValue(i, v);
    markEdited();
}

void IKxDistortionCurveEditor::OnMouseDrag(int x, int y, int dX, int /*dY*/, const IMouseMod& mod)
{
    int i = 0;
    double v = 0.0;
    if (mod.L && pointAt(x, y, &i, &v)) {
        setCurveValue(i, v);
        if (i > 0)
            setCurveValue(i - 1, kDragWeight * v + (1.0 - kDragWeight) * getPoint(i - 1));
        if (i + 1 < mEntries)
            setCurveValue(i + 1, kDragWeight * v + (1.0 - kDragWeight) * getPoint(i + 1));
        // A fast stroke leaves a run of the value ahead of the pointer, which
        // the next event overwrites.
        for (int j = i + 1; dX >= 2 && j <= i + dX && j < mEntries; ++j)
            setCurveValue(j, v);
        for (int j = i - 1; dX <= -2 && j >= i + dX && j >= 0; --j)
            setCurveValue(j, v);
    }
    markEdited();
}

void IKxDistortionCurveEditor::OnMouseOver(int /*x*/, int /*y*/, const IMouseMod& /*mod*/)
{
    mMouseOver = true;
    SetRedraw();
    SetDirty(true);
}

void IKxDistortionCurveEditor::OnMouseOut()
{
    mMouseOver = false;
    SetRedraw();
    SetDirty(true);
}

void IKxDistortionCurveEditor::contextMenuAction()
{
    IGraphics* graphics = GetGUI();
    if (!graphics || !mCurveEditor)
        return;
    const IPopupMenu* chosen = graphics->CreateIPopupMenu(mContextMenu, mCurveArea);
    if (!chosen)
        return;
    const int index = chosen->GetChosenItemIdx();
    if (index < 0 || index >= static_cast<int>(kMenu.size()))
        return;
    const MenuEntry& entry = kMenu[static_cast<std::size_t>(index)];
    switch (entry.command) {
    case MenuCommand::kCurveAction:
        mCurveEditor->distoCurveAction(entry.action);
        break;
    case MenuCommand::kImportCsv:
        promptForCurveFile(graphics, true);
        break;
    case MenuCommand::kExportCsv:
        promptForCurveFile(graphics, false);
        break;
    case MenuCommand::kSeparator:
        break;
    }
}

void IKxDistortionCurveEditor::promptForCurveFile(IGraphics* graphics, bool import)
{
    const std::string last = mCurveEditor->GetLastSelectedDistoCurveFile();
    if (!last.empty())
        mFileName = last;
    std::string folder;
    // A cancel leaves the file name empty.
    graphics->PromptForFile(&mFileName, import ? kFileOpen : kFileSave, &folder, "csv");
    if (mFileName.empty())
        return;
    // The plug-in checks the extension and remembers the path.
    if (import)
        mCurveEditor->ImportDistoCurve(mFileName);
    else
        mCurveEditor->ExportDistoCurve(mFileName);
}

bool IKxDistortionCurveEditor::Draw(IGraphics* graphics)
{
    IBitmapControl::Draw(graphics);
    // The flag is cleared before the points are read, so an edit made during
    // the take is taken at the next draw. While audio plays, the block takes
    // it.
    if (mCurveEditor && !mCurveEditor->isPlaying() && takeChanged())
        mCurveEditor->updateDistoCurveValuesFromGUI();
    if (!hasArea())
        return true;
    if (getFocus() == 0) {
        DrawBgCurve(graphics, mDimCurve);
        DrawFocusCurve(graphics, mBrightCurve);
    } else {
        DrawBgCurve(graphics, mBrightCurve);
        DrawFocusCurve(graphics, mDimCurve);
    }
    if (mHighlightEnabled && mMouseOver) {
        graphics->FillIRect(mHighlightColor, mFillRect, &mFillBlend);
        graphics->RoundRect(mFrameColor, mFrameRect, &mBlend, kFrameCornerRadius, true);
    }
    return true;
}

void IKxDistortionCurveEditor::DrawBgCurve(IGraphics* graphics, double* curve)
{
    drawCurve(graphics, curve, kDimGreyRange, 0);
}

void IKxDistortionCurveEditor::DrawFocusCurve(IGraphics* graphics, double* curve)
{
    drawCurve(graphics, curve, kBrightGreyRange, kBrightGreyBase);
}

void IKxDistortionCurveEditor::drawCurve(IGraphics* graphics, double* curve, int greyRange, int greyBase)
{
    if (!curve || mNumPoints <= 0)
        return;
    const double n = mNumPoints;
    // The plug-in may publish the array from the audio thread meanwhile;
    // each value is read whole.
    const auto pointY = [&](int k) {
        const double v = std::atomic_ref<double>(curve[k]).load(std::memory_order_relaxed);
        const double shown = std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0);
        return static_cast<float>(mCurveArea.T + mCenterOffset - shown * mScale);
    };
    const auto pointX = [&](int k) { return static_cast<float>(mCurveArea.L + mAreaWidth * k / n); };
    float x0 = pointX(0);
    float y0 = pointY(0);
    for (int k = 1; k < mNumPoints; ++k) {
        const float x1 = pointX(k);
        const float y1 = pointY(k);
        // Darkest at both ends, brightest in the middle.
        const double c = (k - 1) / n;
        const int grey = static_cast<int>(std::sin(c * kRampPi) * greyRange) + greyBase;
        graphics->DrawLine(IColor(255, grey, grey, grey), x0, y0, x1, y1, nullptr, false);
        x0 = x1;
        y0 = y1;
    }
}

} // namespace Kraxwerke
