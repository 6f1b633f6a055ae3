#pragma once

#include <memory>

class IGraphics;
class IGraphicsView;
class FltkEditorView;

// Sets FLTK's look (visual, fonts, dark scheme, tooltip delay) and registers
// the window host with IGraphics::SetViewOpener. Call once, before the first
// window is shown.
//
// Then IGraphics::OpenWindow takes the Fl_Group* that will hold the view
// (normally a window) as void*, and puts the view at its origin.
void installFltkHost();

// The view of the graphics object inside the group (as IGraphics::OpenWindow
// makes it), for a window host that registers its own opener.
std::unique_ptr<IGraphicsView> openFltkView(IGraphics& graphics, void* parent);

// The view showing the graphics object, or null when it has none.
FltkEditorView* fltkViewOf(IGraphics& graphics);
