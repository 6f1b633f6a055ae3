#include "FltkEditorView.h"

#include "FltkEvents.h"
#include "FltkWidgets.h"
#include "IGraphics.h"
#include "UrlOpener.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace {

// Cairo's ARGB32 words are B, G, R, A bytes in memory on little-endian
// machines; fl_draw_image reads R, G, B. Handing it the words with a pixel
// step of 4 swaps red and blue, so each line is converted on its way. The
// surface is opaque, so nothing needs unpremultiplying.
struct CopySource {
    const lice::Surface* surface;
    int x, y;
};

void copyLine(void* data, int x, int y, int w, uchar* out)
{
    const auto* source = static_cast<const CopySource*>(data);
    const uint32_t* word = source->surface->row(source->y + y) + source->x + x;
    for (int i = 0; i < w; ++i, out += 3) {
        out[0] = static_cast<uchar>(word[i] >> 16);
        out[1] = static_cast<uchar>(word[i] >> 8);
        out[2] = static_cast<uchar>(word[i]);
    }
}

} // namespace

FltkEditorView::FltkEditorView(IGraphics& graphics, int x, int y)
    : Fl_Group(x, y, graphics.Width(), graphics.Height()), mGraphics(graphics), mPlatform(*this)
{
    // Fl_Group's constructor made this the group new widgets go into.
    end();
    box(FL_NO_BOX);
}

FltkEditorView::~FltkEditorView()
{
    detach();
}

void FltkEditorView::attach()
{
    if (mAttached)
        return;
    mAttached = true;
    mGraphics.SetPlatform(&mPlatform);
    Fl::add_timeout(1.0 / mGraphics.FPS(), onTimer, this);
    mGraphics.SetAllControlsDirty();
    redraw();
}

void FltkEditorView::detach()
{
    if (!mAttached)
        return;
    mAttached = false;
    Fl::remove_timeout(onTimer, this);
    if (mGraphics.GetPlatform() == &mPlatform) {
        mGraphics.CancelTextEntry();
        mPlatform.hideTooltip(mGraphics);
        mGraphics.SetPlatform(nullptr);
    }
    // Whatever the graphics object no longer knows about goes too.
    mPlatform.endTextEntry(mGraphics);
    mPlatform.hideTooltip(mGraphics);
}

void FltkEditorView::onTimer(void* data)
{
    auto* view = static_cast<FltkEditorView*>(data);
    // Rescheduled first, so the cadence stays steady however long the tick takes.
    Fl::repeat_timeout(1.0 / view->mGraphics.FPS(), onTimer, data);
    FltkDispatchScope scope;
    ++view->mTicks;
    view->mGraphics.tick();
    reapUrlOpeners();
}

int FltkEditorView::handle(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_ENTER:
    case FL_MOVE:
    case FL_LEAVE:
    case FL_MOUSEWHEEL:
        break;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
    case FL_FOCUS:
        // Keys stay with the window (its menu shortcuts); only the entry takes focus.
        return 0;
    default:
        return Fl_Group::handle(event);
    }

    FltkDispatchScope scope;
    if (event == FL_PUSH && mPlatform.textEntryOpen()) {
        if (mPlatform.entryContains(Fl::event_x(), Fl::event_y()))
            return Fl_Group::handle(event);
        mGraphics.CancelTextEntry();
    }
    const FltkMouseEvent e{.event = event,
                           .x = Fl::event_x(),
                           .y = Fl::event_y(),
                           .button = Fl::event_button(),
                           .clicks = Fl::event_clicks(),
                           .state = Fl::event_state(),
                           .dx = Fl::event_dx(),
                           .dy = Fl::event_dy()};
    const MouseCall call = mapMouseEvent(e, x(), y());
    if (call.kind != MouseCall::Ignored && call.kind != MouseCall::Out) {
        mLastX = call.x;
        mLastY = call.y;
    }
    mPlatform.takeModalRan();
    deliverMouseCall(mGraphics, call);
    // The handler closed the editor: the graphics object may be gone.
    if (!mAttached)
        return 1;
    // A menu or dialog swallowed the release: once the handler has returned,
    // the control that captured the mouse gets it at the last position.
    if (mPlatform.takeModalRan() && Fl::event_buttons() == 0) {
        const int state = Fl::event_state();
        mGraphics.OnMouseUp(mLastX, mLastY,
                            IMouseMod(false, false, state & FL_SHIFT, state & FL_CTRL, state & FL_ALT));
    }
    return 1;
}

void FltkEditorView::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD) {
        int X = x(), Y = y(), W = w(), H = h();
        // A partial update copies only the bounding box of the areas that changed.
        if (!(damage() & FL_DAMAGE_ALL))
            fl_clip_box(x(), y(), w(), h(), X, Y, W, H);
        copySurface(X - x(), Y - y(), W, H);
        for (int i = 0; i < children(); ++i)
            draw_child(*child(i));
    } else {
        for (int i = 0; i < children(); ++i)
            update_child(*child(i));
    }
}

void FltkEditorView::copySurface(int x, int y, int w, int h)
{
    const lice::Surface& surface = mGraphics.GetSurface();
    const int l = std::max(x, 0), t = std::max(y, 0);
    const int r = std::min(x + w, surface.width()), b = std::min(y + h, surface.height());
    if (r <= l || b <= t)
        return;
    surface.flush();
    CopySource source{&surface, l, t};
    fl_draw_image(copyLine, &source, this->x() + l, this->y() + t, r - l, b - t, 3);
    mCopiedPixels += static_cast<uint64_t>(r - l) * static_cast<uint64_t>(b - t);
    if (onCopy)
        onCopy(l, t, r - l, b - t);
}
