#include "FltkHost.h"

#include "FltkEditorView.h"
#include "FltkWidgets.h"
#include "IGraphics.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>

#include <memory>

namespace {

// The dark look shared by pop-ups, tooltips and the entry, near the editor's panel.
struct Rgb {
    uchar r, g, b;
};
constexpr Rgb kBackground{30, 33, 38};
constexpr Rgb kText{220, 224, 228};
constexpr Rgb kEntryBackground{18, 20, 23};
// FLTK highlights menu items in white instead when the selection colour is
// too close to the entry background: no darker than this.
constexpr Rgb kSelection{70, 170, 190};
constexpr Rgb kTooltipBackground{44, 48, 55};
constexpr double kTooltipDelaySeconds = 0.6;
constexpr int kTooltipTextSize = 12;

Fl_Color flColor(const Rgb& c)
{
    return fl_rgb_color(c.r, c.g, c.b);
}

// The graphics object owns this; destroying it removes the view.
class FltkViewHandle : public IGraphicsView {
public:
    explicit FltkViewHandle(FltkEditorView* view) : mView(view), mTracker(view) {}
    ~FltkViewHandle() override
    {
        // Deleted with its parent already: it detached itself then.
        if (mTracker.deleted())
            return;
        mView->detach();
        destroyWidget(mView);
    }
    FltkViewHandle(const FltkViewHandle&) = delete;
    FltkViewHandle& operator=(const FltkViewHandle&) = delete;

private:
    FltkEditorView* mView;
    Fl_Widget_Tracker mTracker;
};

std::unique_ptr<IGraphicsView> openView(IGraphics& graphics, void* parent)
{
    if (!parent)
        return nullptr;
    auto* group = static_cast<Fl_Group*>(parent);
    // FLTK places children in window coordinates: a window's origin is
    // (0, 0), a group's is its position in its window.
    const int x = group->as_window() ? 0 : group->x();
    const int y = group->as_window() ? 0 : group->y();
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    auto* view = new FltkEditorView(graphics, x, y);
    Fl_Group::current(current);
    group->add(view);
    view->attach();
    return std::make_unique<FltkViewHandle>(view);
}

} // namespace

void installFltkHost()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        Fl::visual(FL_RGB);
        // The editor's font, so menus, tooltips and the entry match it.
        Fl::set_font(FL_HELVETICA, " Liberation Sans");
        Fl::set_font(FL_HELVETICA_BOLD, "BLiberation Sans");
        Fl::scheme("gtk+");
        Fl::background(kBackground.r, kBackground.g, kBackground.b);
        Fl::foreground(kText.r, kText.g, kText.b);
        Fl::background2(kEntryBackground.r, kEntryBackground.g, kEntryBackground.b);
        Fl::set_color(FL_SELECTION_COLOR, kSelection.r, kSelection.g, kSelection.b);
        Fl_Tooltip::delay(kTooltipDelaySeconds);
        Fl_Tooltip::color(flColor(kTooltipBackground));
        Fl_Tooltip::textcolor(flColor(kText));
        Fl_Tooltip::font(FL_HELVETICA);
        Fl_Tooltip::size(kTooltipTextSize);
    }
    IGraphics::SetViewOpener(openView);
}

std::unique_ptr<IGraphicsView> openFltkView(IGraphics& graphics, void* parent)
{
    return openView(graphics, parent);
}

FltkEditorView* fltkViewOf(IGraphics& graphics)
{
    auto* platform = dynamic_cast<FltkPlatform*>(graphics.GetPlatform());
    return platform ? &platform->view() : nullptr;
}
