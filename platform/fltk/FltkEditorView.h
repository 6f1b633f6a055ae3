#pragma once

#include "FltkPlatform.h"

#include <FL/Fl_Group.H>

#include <cstdint>
#include <functional>

class IGraphics;

// A view of one graphics object: shows its surface, copying only the areas
// that changed, ticks it FPS times a second and turns FLTK's mouse events
// into its calls. It never takes keyboard focus; only its text entry does.
class FltkEditorView : public Fl_Group {
public:
    // At (x, y) in window coordinates, with the graphics object's size.
    FltkEditorView(IGraphics& graphics, int x, int y);
    ~FltkEditorView() override;

    IGraphics& graphics() { return mGraphics; }
    FltkPlatform& platform() { return mPlatform; }

    // Installs the platform, starts the timer and asks for a full redraw.
    void attach();
    // Cancels a text entry, hides the tooltip, stops the timer and gives the
    // graphics object back its headless platform. Idempotent.
    void detach();

    long ticks() const { return mTicks; }
    uint64_t copiedPixels() const { return mCopiedPixels; }
    // Called with every copied rectangle (view coordinates).
    std::function<void(int x, int y, int w, int h)> onCopy;

    int handle(int event) override;
    void draw() override;

private:
    static void onTimer(void* data);
    void copySurface(int x, int y, int w, int h);

    IGraphics& mGraphics;
    FltkPlatform mPlatform;
    bool mAttached = false;
    long mTicks = 0;
    uint64_t mCopiedPixels = 0;
    int mLastX = 0, mLastY = 0;
};
