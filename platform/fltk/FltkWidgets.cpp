#include "FltkWidgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

void destroyWidget(Fl_Widget* widget)
{
    if (!widget)
        return;
    // Removed before it is hidden: hiding a child redraws its whole window,
    // where only the area it covered needs painting again.
    if (Fl_Group* parent = widget->parent()) {
        parent->damage(FL_DAMAGE_USER1, widget->x(), widget->y(), widget->w(), widget->h());
        parent->remove(widget);
    }
    if (FltkDispatchScope::active())
        Fl::delete_widget(widget);
    else
        delete widget;
}
