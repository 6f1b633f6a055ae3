#pragma once

// Hosting the editor: the graphics object's view in a window's client area.
// Destroying the window closes the view first.

#include "Swell.h"

#include <functional>
#include <memory>

class IGraphics;
class IGraphicsView;

// Makes a backend's view of the graphics object inside the window's client
// area; null when it cannot.
using SwellViewMaker = std::function<std::unique_ptr<IGraphicsView>(IGraphics& graphics, HWND window)>;

// Registers the layer's view opener with the graphics objects: it takes this
// layer's windows as parents, lets the maker build the view and closes the
// view when the window is destroyed.
void SWELL_InstallViewOpener(SwellViewMaker makeView);
