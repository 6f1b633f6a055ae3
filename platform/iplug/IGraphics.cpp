/*
 * Keeps an ordered stack of controls, paints what changed of them into one surface and sends them
 * mouse, text entry and tooltip events. Dirty controls and pending areas wait until tick() runs
 * the platform's hook and the plug's timer and then redraw(), which merges the areas, draws the
 * controls that meet them and tells the platform what to show. A press captures the topmost
 * control that takes the mouse until the release, and a shared flag turns away mouse events that
 * arrive while a handler runs. The index in mControls is the drawing order, bottom first, and also
 * the index into mPaintedBeyond. mCanvas is set while drawing, so the drawing calls return false
 * at other times.
 */
#include "IGraphics.h"

#include "AudioBlockMarker.h"
#include "IControls.h"
#include "IParam.h"
#include "IPlugBase.h"
#include "NumberText.h"
#include "Png.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sstream>
#include <typeinfo>

#ifndef ZV_RESOURCE_ROOT
// Without a definition from the build, relative picture names are looked up from the working
// directory.
#define ZV_RESOURCE_ROOT "."
#endif

namespace {

// Redraw passes of one tick: texts that painted beyond the area they were
// known to cover are drawn again at once, so a tick never leaves stale text.
constexpr int kMaxRedrawPasses = 3;

// One opener for the whole process. A function-local static is built on first use, so
// SetViewOpener works even from another file's static initialiser.
IGraphics::ViewOpener& viewOpener()
{
    static IGraphics::ViewOpener opener;
    return opener;
}

// Just the weight of a blend is used, not its method; a null blend draws at full weight.
float blendWeight(const IChannelBlend* blend)
{
    return blend ? blend->mWeight : 1.0f;
}

// Merges rectangles that overlap or touch until none do; more than `limit`
// left become their union.
std::vector<IRECT> mergeAreas(std::vector<IRECT> areas, int limit)
{
    // Empty rectangles would count towards the limit and could pass the touch test below.
    std::erase_if(areas, [](const IRECT& r) { return r.Empty(); });
    bool merged = true;
    while (merged) {
        // Each merge restarts the search, since the grown rectangle may now reach one it missed
        // before. It ends because every merge shortens the list by one.
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const IRECT& a = areas[i];
                const IRECT& b = areas[j];
                // The comparisons include equality, so a shared edge is enough: (0,0,10,10) and
                // (10,0,20,10) become (0,0,20,10).
                if (a.L <= b.R && b.L <= a.R && a.T <= b.B && b.T <= a.B) {
                    areas[i] = a.Union(b);
                    areas.erase(areas.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    // Too many small areas cost more than one large one: each area is a separate pass over all the
    // controls.
    if (static_cast<int>(areas.size()) > limit) {
        IRECT all;
        for (const IRECT& r : areas)
            all = all.Union(r);
        areas.assign(1, all);
    }
    return areas;
}

// The first `limit` characters of UTF-8 text (a malformed byte counts as one).
std::string cutToCharacters(const std::string& text, int limit)
{
    // A negative limit means no limit.
    if (limit < 0)
        return text;
    size_t pos = 0;
    for (int n = 0; n < limit && pos < text.size(); ++n) {
        ++pos;
        // Continuation bytes have the form 10xxxxxx and belong to the character before them, so no
        // character is split. "aéb" is 61 C3 A9 62; a limit of 2 stops at byte 3 and keeps "aé".
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return text.substr(0, pos);
}

std::string demangled(const std::type_info& type)
{
    int status = 0;
    // The returned buffer comes from malloc and is ours to free. On failure it is null, the raw
    // type name is used instead, and free accepts the null.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

} // namespace

IGraphics::IGraphics(IPlugBase* plug) : mPlug(plug), mResourceRoot(DefaultResourceRoot()) {}

// Members are initialised in the order the class declares them, so mWidth and mHeight must be
// declared before mSurface, which is built from their limited values.
IGraphics::IGraphics(IPlugBase* plug, int width, int height, int refreshFPS)
    : mPlug(plug), mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mFPS(refreshFPS > 0 ? refreshFPS : kDefaultFPS), mResourceRoot(DefaultResourceRoot()),
      mSurface(mWidth, mHeight)
{
    if (!mSurface.empty())
        mSurface.fill({0, 0, 0, 255});
}

IGraphics::~IGraphics()
{
    // The view goes first: it may still look at the controls.
    CloseWindow();
    // The controls are destroyed with mControls after this body, so the plain pointers to them are
    // dropped first.
    mHovered = nullptr;
    mCaptured = nullptr;
    mTextEntry = {};
}

namespace {

// Guards gDefaultRoot. The getter returns a copy, so no reference to the string outlives the lock.
std::mutex gDefaultRootMutex;
std::string gDefaultRoot;

} // namespace

std::string IGraphics::DefaultResourceRoot()
{
    std::lock_guard<std::mutex> lock(gDefaultRootMutex);
    // An empty default falls back to the built-in root. Constructors read this once, so a later
    // change leaves existing objects with the root they have.
    return gDefaultRoot.empty() ? std::string(ZV_RESOURCE_ROOT) : gDefaultRoot;
}

void IGraphics::SetDefaultResourceRoot(std::string root)
{
    std::lock_guard<std::mutex> lock(gDefaultRootMutex);
    gDefaultRoot = std::move(root);
}

// The id is ignored. A name starting with '/' is used as it stands, another one goes under the
// resource root: root "res" and "knob.png" give "res/knob.png". A picture that can't be loaded is
// reported and gives an empty bitmap, not an error.
IBitmap IGraphics::LoadIBitmap(int /*id*/, const char* name, int frames)
{
    std::string path = name ? name : "";
    if (!path.empty() && path.front() != '/' && !mResourceRoot.empty())
        path = mResourceRoot + "/" + path;
    lice::Bitmap picture = lice::BitmapCache::instance().load(path, std::max(frames, 1));
    if (picture.empty()) {
        // Once per path for the whole process: many builders load the same file.
        static std::mutex reportedMutex;
        static std::set<std::string> reported;
        std::lock_guard<std::mutex> lock(reportedMutex);
        if (reported.insert(path).second) {
            std::printf("missing picture: %s\n", path.c_str());
            std::fflush(stdout);
        }
    }
    return IBitmap(std::move(picture), frames);
}

// The control keeps its own copy of the picture, so the local may go. Controls attached earlier
// lie beneath the background, so attach it first.
void IGraphics::AttachBackground(int id, const char* name)
{
    const IBitmap background = LoadIBitmap(id, name, 1);
    AttachControl(new IBitmapControl(mPlug, 0, 0, &background));
}

// Takes ownership of the control, which must not be null. The returned index is also its place in
// the stack: later controls are drawn over earlier ones and are hit first.
int IGraphics::AttachControl(IControl* control)
{
    control->SetGUI(this);
    mControls.emplace_back(control);
    // Keeps mPaintedBeyond the same length as mControls; areaOf and DrawIText index both with one
    // number.
    mPaintedBeyond.emplace_back();
    return NControls() - 1;
}

IControl* IGraphics::GetControl(int idx) const
{
    // An index out of range gives null, so the -1 of GetMouseControlIdx can be passed straight in.
    return idx >= 0 && idx < NControls() ? mControls[static_cast<std::size_t>(idx)].get() : nullptr;
}

bool IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& rect, int frame, const IChannelBlend* blend)
{
    if (!canDraw() || bitmap.Empty() || !bitmap.mPicture.surface())
        return false;
    // Frames count from 1 here; one out of range shows the first.
    if (frame < 1 || frame > bitmap.N)
        frame = 1;
    const int frameHeight = bitmap.FrameHeight();
    // The picture is cropped to the rectangle, not stretched. With frames 40 wide and 40 high,
    // frame 2 in a 30 x 50 rectangle copies (0,40,30,80) of the strip.
    const lice::Rect from{0, (frame - 1) * frameHeight, std::min(bitmap.W, rect.W()),
                          (frame - 1) * frameHeight + std::min(frameHeight, rect.H())};
    mCanvas->blit(*bitmap.mPicture.surface(), from, rect.L, rect.T, blendWeight(blend));
    return true;
}

bool IGraphics::DrawIText(const IText& text, std::string_view str, const IRECT& rect, IRECT* painted)
{
    if (!canDraw())
        return false;
    const IRECT bounds = IRECT::fromLice(mCanvas->drawText(text.toLice(), str, rect.toLice()));
    if (painted)
        *painted = bounds;
    // Applies to redraw() alone, as RenderAllTo switches mDrawingLive off. The clip may have cut
    // off text outside the known bounds, and a later redraw would not clear it, so the area is
    // queued for the next pass and remembered for this control.
    if (mDrawingLive && !bounds.Empty() && !mDrawnBounds.Contains(bounds)) {
        // Drawn again at once, and known from now on.
        mPaintedBeyond[mDrawnIndex] = mPaintedBeyond[mDrawnIndex].Union(bounds);
        // Another text of the same Draw inside these bounds is then not queued again.
        mDrawnBounds = mDrawnBounds.Union(bounds);
        mPendingAreas.push_back(bounds);
    }
    return true;
}

// Needs no canvas, so it also works outside drawing, for instance when a control works out its
// bounds.
IRECT IGraphics::MeasureIText(const IText& text, std::string_view str, const IRECT& rect) const
{
    return IRECT::fromLice(lice::measureText(text.toLice(), str, rect.toLice()));
}

bool IGraphics::FillIRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend)
{
    if (!canDraw())
        return false;
    mCanvas->fillRect(rect.toLice(), toLiceColor(color), blendWeight(blend));
    return true;
}

bool IGraphics::DrawRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend)
{
    if (!canDraw())
        return false;
    // An IRECT ends before R and B, so the outline goes on the last column and row inside:
    // (10,10,20,20) is passed as 10, 10, 19, 19.
    mCanvas->rect({rect.L, rect.T, rect.R - 1, rect.B - 1}, toLiceColor(color), blendWeight(blend));
    return true;
}

bool IGraphics::RoundRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend, int cornerRadius,
                          bool antiAlias)
{
    if (!canDraw())
        return false;
    mCanvas->roundRect(rect.toLice(), static_cast<float>(cornerRadius), toLiceColor(color), blendWeight(blend),
                       antiAlias);
    return true;
}

bool IGraphics::FillRoundRect(const IColor& color, const IRECT& rect, const IChannelBlend* blend, int cornerRadius,
                              bool antiAlias)
{
    if (!canDraw())
        return false;
    mCanvas->fillRoundRect(rect.toLice(), static_cast<float>(cornerRadius), toLiceColor(color), blendWeight(blend),
                           antiAlias);
    return true;
}

bool IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IChannelBlend* blend,
                         bool antiAlias)
{
    if (!canDraw())
        return false;
    mCanvas->line(x1, y1, x2, y2, toLiceColor(color), blendWeight(blend), antiAlias);
    return true;
}

// Remembers the canvas it pushed on, so the pop reaches the same one even if mCanvas changes
// meanwhile. Outside drawing both ends do nothing.
IGraphics::ClipScope::ClipScope(IGraphics& graphics, const IRECT& clip) : mCanvas(graphics.mCanvas)
{
    if (mCanvas)
        mCanvas->pushClip(clip.toLice());
}

IGraphics::ClipScope::~ClipScope()
{
    if (mCanvas)
        mCanvas->popClip();
}

bool IGraphics::FillTriangle(const IColor& color, int x1, int y1, int x2, int y2, int x3, int y3,
                             const IChannelBlend* blend)
{
    if (!canDraw())
        return false;
    const lice::Point points[] = {{static_cast<float>(x1), static_cast<float>(y1)},
                                  {static_cast<float>(x2), static_cast<float>(y2)},
                                  {static_cast<float>(x3), static_cast<float>(y3)}};
    mCanvas->fillPolygon(points, toLiceColor(color), blendWeight(blend));
    return true;
}

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never moves controls: the parameter handlers do");
    // A plain value needs its parameter's range to be normalised, so an unknown index ends here. A
    // normalised value skips that lookup.
    if (!normalized) {
        const IParam* param = mPlug->GetParam(paramIdx);
        if (!param)
            return;
        value = param->GetNormalized(value);
    }
    // Several controls may show one parameter, so the search does not stop at the first match.
    for (const auto& control : mControls)
        if (control->ParamIdx() == paramIdx)
            control->SetValueFromPlug(value);
}

void IGraphics::SetAllControlsDirty()
{
    // Marks the window's area, not the controls; redraw() then draws each visible control that
    // meets it.
    SetAreaDirty({0, 0, mWidth, mHeight});
}

void IGraphics::SetAreaDirty(const IRECT& area)
{
    // Parts outside the window are cut off, and an area wholly outside is dropped.
    const IRECT inside = area.Intersect({0, 0, mWidth, mHeight});
    if (!inside.Empty())
        mPendingAreas.push_back(inside);
}

void IGraphics::EnableTooltips(bool enable)
{
    mTooltips = enable;
    // Tooltips depend on mHovered, so enabling them turns hover tracking on. Disabling leaves
    // tracking as it is and hides the tip.
    if (enable)
        mHandleMouseOver = true;
    else
        refreshTooltip();
}

void IGraphics::HandleMouseOver(bool handle)
{
    mHandleMouseOver = handle;
    if (!handle && mHovered) {
        IControl* old = mHovered;
        // Cleared before the call, so a control that hides itself in OnMouseOut isn't sent a
        // second one by onControlStateChanged.
        mHovered = nullptr;
        old->OnMouseOut();
        refreshTooltip();
    }
}

void IGraphics::AssignParamNameToolTips()
{
    for (const auto& control : mControls)
        if (const IParam* param = control->GetParam())
            control->SetTooltip(param->GetNameForHost());
}

IPopupMenu* IGraphics::CreateIPopupMenu(IPopupMenu& menu, const IRECT& rect)
{
    // Clears the marks of an earlier showing, so a cancelled menu doesn't keep an old choice.
    menu.ResetChosenRecursively();
    const std::optional<PopupChoice> choice = mPlatform->popupMenu(*this, menu, rect, mMouseX, mMouseY);
    if (!choice || !choice->menu)
        return nullptr;
    const IPopupMenu::Item* item = choice->menu->GetItem(choice->index);
    // An item that can't be chosen counts as a cancel. Otherwise the result is the menu holding
    // the item, which need not be the one passed in.
    if (!item || !item->IsChoosable())
        return nullptr;
    choice->menu->SetChosenItemIdx(choice->index);
    return choice->menu;
}

void IGraphics::CreateTextEntry(IControl* control, const IText& text, const IRECT& rect, const std::string& initial,
                                IParam* param)
{
    if (!control)
        return;
    // One entry is open at a time; an earlier one is closed and its text discarded.
    closeTextEntry();
    // Set before the platform is called, so an answer given from within beginTextEntry finds its
    // control.
    mTextEntry = {control, param};
    mPlatform->beginTextEntry(*this, {.rect = rect,
                                      .style = text,
                                      .initial = initial,
                                      .maxLength = control->GetTextEntryLength()});
}

void IGraphics::PromptUserInput(IControl* control, IParam* param, const IRECT& rect)
{
    if (!control || !param)
        return;
    char display[64];
    param->GetDisplayForHost(param->Value(), false, display, sizeof(display));
    CreateTextEntry(control, control->GetIText(), rect, display, param);
}

void IGraphics::closeTextEntry()
{
    if (!mTextEntry.control)
        return;
    // Cleared first, so a commit or cancel the platform sends from within endTextEntry finds no
    // entry and does nothing.
    mTextEntry = {};
    mPlatform->endTextEntry(*this);
}

void IGraphics::CommitTextEntry(const std::string& text)
{
    // A copy, because closeTextEntry clears the member. The entry is closed before the control
    // gets its text, so the control may open a new one from there.
    const TextEntry entry = mTextEntry;
    if (!entry.control)
        return;
    closeTextEntry();
    const std::string cut = cutToCharacters(text, entry.control->GetTextEntryLength());
    if (!entry.param) {
        entry.control->TextFromTextEntry(cut.c_str());
        return;
    }
    // A text without a leading number, or a value that is not finite, changes
    // nothing: "abc" must not set the parameter to its minimum.
    const char* end = nullptr;
    const double value = Kraxwerke::NumberText::parse(cut.c_str(), &end);
    if (end == cut.c_str() || !std::isfinite(value))
        return;
    // Limits in plain units before normalising: in a range of 0 to 10, an entered 25 becomes 10.
    const double plain = std::clamp(value, entry.param->GetMin(), entry.param->GetMax());
    entry.control->SetValueFromUserInput(entry.param->GetNormalized(plain));
}

void IGraphics::CancelTextEntry()
{
    closeTextEntry();
}

bool IGraphics::PromptForFile(std::string* path, EFileAction action, std::string* folder,
                              const std::string& extensions)
{
    const std::string chosen =
        mPlatform->promptForFile(*this, action, path ? *path : std::string(), folder ? *folder : std::string(),
                                 extensions);
    // After a cancel the path becomes empty, while the folder keeps its value.
    if (path)
        *path = chosen;
    if (chosen.empty())
        return false;
    if (folder) {
        // The slash stays: "/a/b/c.wav" gives "/a/b/", and a name without a slash gives an empty
        // folder.
        const size_t slash = chosen.find_last_of('/');
        *folder = slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1);
    }
    return true;
}

bool IGraphics::OpenURL(const char* url, const char* title, const char* /*confirmMsg*/, const char* /*errMsg*/)
{
    if (!url || !url[0])
        return false;
    return mPlatform->openURL(*this, url, title ? title : "");
}

bool IGraphics::takesMouse(const IControl& control) const
{
    // A control that fails this test lets the pointer through to the one beneath it.
    return !control.IsHidden() && !control.IsGrayed() && control.HandlesMouse();
}

int IGraphics::GetMouseControlIdx(int x, int y) const
{
    // From the top of the stack down, the reverse of the drawing order, so the control seen in
    // front is hit first.
    for (int i = NControls() - 1; i >= 0; --i) {
        const IControl& control = *mControls[static_cast<std::size_t>(i)];
        // The rectangle first: it rules out nearly every control without a virtual call.
        if (control.GetRECT().Contains(x, y) && takesMouse(control))
            return i;
    }
    return -1;
}

// Every entry point below returns at once while a handler runs: a modal menu
// or prompt inside it must not let another event reach the controls.
namespace {

// Nests: a release sent while a handler runs (its control hidden by the
// handler) leaves the outer handler's mark in place.
struct HandlerScope {
    explicit HandlerScope(bool& flag) : mFlag(flag), mOuter(flag) { mFlag = true; }
    ~HandlerScope() { mFlag = mOuter; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    bool& mFlag;
    bool mOuter;
};

} // namespace

// Sends the captured control a release that didn't come by itself. It doesn't test
// mInMouseHandler, because onControlStateChanged may call it from inside a handler.
void IGraphics::releaseCapture(int x, int y)
{
    IControl* captured = mCaptured;
    if (!captured)
        return;
    // Cleared before the call, so a control that hides itself in OnMouseUp isn't released twice.
    mCaptured = nullptr;
    HandlerScope scope(mInMouseHandler);
    captured->OnMouseUp(x, y, IMouseMod());
}

void IGraphics::OnMouseDown(int x, int y, const IMouseMod& mod)
{
    press(x, y, mod, &IControl::OnMouseDown);
}

void IGraphics::OnMouseDblClick(int x, int y, const IMouseMod& mod)
{
    press(x, y, mod, &IControl::OnMouseDblClick);
}

void IGraphics::press(int x, int y, const IMouseMod& mod, PressHandler handler)
{
    if (mInMouseHandler)
        return;
    // A capture still held means its release was lost; that control is let go first. The target is
    // looked up afterwards, as the release may hide or show controls.
    releaseCapture(x, y);
    mMouseX = x;
    mMouseY = y;
    IControl* target = GetControl(GetMouseControlIdx(x, y));
    if (!target)
        return;
    // Set before the handler, so a handler that hides its own control also ends the capture.
    mCaptured = target;
    HandlerScope scope(mInMouseHandler);
    (target->*handler)(x, y, mod);
}

void IGraphics::OnMouseUp(int x, int y, const IMouseMod& mod)
{
    if (mInMouseHandler)
        return;
    mMouseX = x;
    mMouseY = y;
    // The release goes to the control that was pressed, wherever the pointer is now.
    IControl* captured = mCaptured;
    if (!captured)
        return;
    mCaptured = nullptr;
    HandlerScope scope(mInMouseHandler);
    captured->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(int x, int y, const IMouseMod& mod)
{
    if (mInMouseHandler)
        return;
    // Measured from the last event that was let in: from (10,10) to (13,8) gives 3 and -2. Events
    // turned away above don't move the stored position, so the next drag covers their distance
    // too.
    const int dX = x - mMouseX;
    const int dY = y - mMouseY;
    mMouseX = x;
    mMouseY = y;
    if (!mCaptured || (dX == 0 && dY == 0))
        return;
    HandlerScope scope(mInMouseHandler);
    mCaptured->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseWheel(int x, int y, const IMouseMod& mod, int d)
{
    if (mInMouseHandler)
        return;
    // The wheel goes to the control under the pointer, not the captured one, and leaves the stored
    // position alone, so a running drag loses no distance.
    IControl* target = GetControl(GetMouseControlIdx(x, y));
    if (!target || d == 0)
        return;
    HandlerScope scope(mInMouseHandler);
    target->OnMouseWheel(x, y, mod, d);
}

void IGraphics::OnMouseOver(int x, int y, const IMouseMod& mod)
{
    if (mInMouseHandler)
        return;
    // A move without a button while a control holds the mouse: a modal window
    // swallowed the release.
    releaseCapture(x, y);
    mMouseX = x;
    mMouseY = y;
    // Tested after the capture is released, which has to happen with hover tracking off as well.
    if (!mHandleMouseOver)
        return;
    setHovered(GetControl(GetMouseControlIdx(x, y)), x, y, mod);
}

void IGraphics::OnMouseOut()
{
    if (mInMouseHandler || !mHovered)
        return;
    // Leaving carries no position, so the last one serves. The capture stays, and a drag can go on
    // outside the window.
    setHovered(nullptr, mMouseX, mMouseY, IMouseMod());
}

void IGraphics::setHovered(IControl* control, int x, int y, const IMouseMod& mod)
{
    // Moves within one control end here: OnMouseOver is sent on entering, not on every move.
    if (control == mHovered)
        return;
    IControl* old = mHovered;
    mHovered = control;
    HandlerScope scope(mInMouseHandler);
    if (old)
        old->OnMouseOut();
    if (control)
        control->OnMouseOver(x, y, mod);
    refreshTooltip();
}

// Compares the tip wanted with the tip shown and calls the platform just when they differ, so it
// can run after every redraw.
void IGraphics::refreshTooltip()
{
    static const std::string none;
    const std::string& want = mTooltips && mHovered ? mHovered->GetTooltip() : none;
    if (want.empty()) {
        if (mTooltipShown) {
            mTooltipShown = false;
            mShownTooltip.clear();
            mPlatform->hideTooltip(*this);
        }
        return;
    }
    if (mTooltipShown && want == mShownTooltip)
        return;
    mTooltipShown = true;
    mShownTooltip = want;
    mPlatform->showTooltip(*this, mHovered->GetRECT(), want);
}

void IGraphics::onControlStateChanged(IControl& control)
{
    if (control.IsHidden() && mTextEntry.control == &control)
        closeTextEntry();
    // Graying a control ends its hover below but leaves a capture or text entry in place; hiding
    // ends all three.
    if (control.IsHidden() && mCaptured == &control)
        releaseCapture(mMouseX, mMouseY);
    if ((control.IsHidden() || control.IsGrayed()) && mHovered == &control) {
        mHovered = nullptr;
        control.OnMouseOut();
        refreshTooltip();
    }
}

IRECT IGraphics::areaOf(size_t index) const
{
    // Includes where its texts were found to paint beyond the declared bounds, so that a redraw
    // clears those pixels too.
    return mControls[index]->GetDrawBounds().Union(mPaintedBeyond[index]);
}

IRECT IGraphics::areaOf(const IControl& control) const
{
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i].get() == &control)
            return areaOf(i);
    // A control that isn't attached has no record in mPaintedBeyond.
    return control.GetDrawBounds();
}

void IGraphics::tick()
{
    assert(!AudioBlockMarker::isInsideBlock() && "the redraw timer runs on the main thread, never inside a block");
    mPlatform->beforeTick(*this);
    // Runs before the redraw, so changes the plug makes to its controls here show in the same
    // tick.
    mPlug->OnGUITimerTick();
    redraw();
}

void IGraphics::RenderAll()
{
    SetAllControlsDirty();
    redraw();
}

void IGraphics::redraw()
{
    // A modal window opened while drawing would call tick() again.
    if (mSurface.empty() || mInRedraw)
        return;
    mInRedraw = true;

    std::vector<IRECT> areas = std::move(mPendingAreas);
    // A moved-from vector has no guaranteed content, so it is cleared. Areas queued while drawing
    // then collect here for the next pass.
    mPendingAreas.clear();
    for (size_t i = 0; i < mControls.size(); ++i)
        if (mControls[i]->TakeDirty() && !mControls[i]->IsHidden())
            areas.push_back(areaOf(i));
    areas = mergeAreas(std::move(areas), kMaxRedrawRects);

    std::vector<IRECT> invalidated;
    if (!areas.empty()) {
        lice::Canvas canvas(mSurface);
        mCanvas = &canvas;
        mDrawingLive = true;
        std::vector<IControl*> redrawn;
        for (int pass = 0; pass < kMaxRedrawPasses && !areas.empty(); ++pass) {
            // Each control's bounds once per pass: texts measure themselves.
            std::vector<IRECT> bounds(mControls.size());
            for (size_t i = 0; i < mControls.size(); ++i)
                if (!mControls[i]->IsHidden())
                    bounds[i] = areaOf(i);
            for (const IRECT& area : areas)
                drawArea(area, bounds, redrawn);
            invalidated.insert(invalidated.end(), areas.begin(), areas.end());
            // Texts that painted beyond their known bounds.
            areas = mergeAreas(std::move(mPendingAreas), kMaxRedrawRects);
            mPendingAreas.clear();
        }
        // Areas still left after the last pass wait for the next tick, so texts that keep growing
        // can't hold up this one.
        mPendingAreas.insert(mPendingAreas.end(), areas.begin(), areas.end());
        mDrawingLive = false;
        mCanvas = nullptr;
        // Done after all passes, so a control drawn in several areas keeps its request until the
        // end. It may then be listed more than once.
        for (IControl* control : redrawn)
            control->TakeRedraw();
        // Takes the areas of all passes in a single call, merged again because passes can overlap.
        mPlatform->invalidate(*this, mergeAreas(std::move(invalidated), kMaxRedrawRects));
    }
    mInRedraw = false;
    // Controls may rewrite their tooltips while drawing.
    refreshTooltip();
}

void IGraphics::drawArea(const IRECT& area, const std::vector<IRECT>& bounds, std::vector<IControl*>& redrawn)
{
    mCanvas->pushClip(area.toLice());
    // Each area is rebuilt from opaque black, so translucent controls don't build up over their
    // earlier drawing.
    mCanvas->fillRect(area.toLice(), {0, 0, 0, 255});
    for (size_t i = 0; i < mControls.size(); ++i) {
        IControl& control = *mControls[i];
        if (control.IsHidden() || !bounds[i].Intersects(area))
            continue;
        // Tells DrawIText whose text is being drawn and which area is already covered.
        mDrawnBounds = bounds[i];
        mDrawnIndex = i;
        drawControl(control);
        if (control.NeedsRedraw())
            redrawn.push_back(&control);
    }
    mDrawnBounds = {};
    mCanvas->popClip();
}

// Every Draw, on the live surface or another, is dispatched here.
void IGraphics::drawControl(IControl& control)
{
    assert(!AudioBlockMarker::isInsideBlock() && "a block never draws: it marks controls dirty for the next tick");
    if (control.GetRECT().Empty())
        return;
    // Graying multiplies whatever weight is in force, and the old one is put back so the next
    // control isn't dimmed too.
    const float multiplier = mCanvas->multiplier();
    if (control.IsGrayed())
        mCanvas->setMultiplier(multiplier * kGrayedWeight);
    control.Draw(this);
    mCanvas->setMultiplier(multiplier);
}

// Draws all visible controls into another surface and leaves dirty marks and pending areas alone.
// A target of another size is replaced.
void IGraphics::RenderAllTo(lice::Surface& target)
{
    if (target.width() != mWidth || target.height() != mHeight)
        target = lice::Surface(mWidth, mHeight);
    if (target.empty())
        return;
    lice::Canvas canvas(target);
    // Saved and put back, so this may be called from inside a control's Draw.
    lice::Canvas* const live = mCanvas;
    const bool wasLive = mDrawingLive;
    mCanvas = &canvas;
    mDrawingLive = false;
    canvas.fillRect(target.bounds(), {0, 0, 0, 255});
    for (const auto& control : mControls)
        if (!control->IsHidden())
            drawControl(*control);
    mCanvas = live;
    mDrawingLive = wasLive;
}

// Writes the surface as last redrawn and draws nothing itself; call RenderAll first for the
// current state.
bool IGraphics::SavePng(const std::string& path) const
{
    return !mSurface.empty() && lice::writePng(mSurface, path, false);
}

std::string IGraphics::Describe() const
{
    std::ostringstream out;
    for (int i = 0; i < NControls(); ++i) {
        const IControl& c = *mControls[static_cast<std::size_t>(i)];
        const IRECT& r = c.GetRECT();
        // typeid on a reference to a polymorphic class names the control's actual class, not
        // IControl.
        out << i << ' ' << demangled(typeid(c)) << " (" << r.L << ',' << r.T << ',' << r.R << ',' << r.B << ")"
            << " param " << c.ParamIdx() << " hidden " << c.IsHidden() << " grayed " << c.IsGrayed() << " value "
            << c.GetValue() << " tooltip \"" << c.GetTooltip() << "\"\n";
    }
    return out.str();
}

void IGraphics::SetPlatform(IGraphicsPlatform* platform)
{
    // An entry open on the old platform cannot be answered by the new one.
    closeTextEntry();
    mTooltipShown = false;
    mShownTooltip.clear();
    // Null goes back to the built-in headless platform, so the calls through mPlatform need no
    // null check.
    mPlatform = platform ? platform : &mHeadless;
}

void IGraphics::SetViewOpener(ViewOpener opener)
{
    viewOpener() = std::move(opener);
}

bool IGraphics::OpenWindow(void* parent)
{
    // The old view is destroyed before the new one is made, so two never look at the same
    // controls.
    CloseWindow();
    if (!viewOpener())
        return false;
    mView = viewOpener()(*this, parent);
    return mView != nullptr;
}

void IGraphics::CloseWindow()
{
    mView.reset();
}
