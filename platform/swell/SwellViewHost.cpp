/*
 * Connects graphics views to layer windows, so that destroying a window first closes the view open
 * in it. The opener wraps the backend's view in a HostedView and adds a destroy hook; both share
 * one flag.
 */
#include "SwellViewHost.h"

#include "IGraphics.h"
#include "IGraphicsPlatform.h"

namespace {

// The backend's view, with a flag that tells the window's destroy hook
// whether this view is still the open one.
class HostedView : public IGraphicsView {
public:
    HostedView(std::unique_ptr<IGraphicsView> view, std::shared_ptr<bool> open)
        : mView(std::move(view)), mOpen(std::move(open))
    {
    }
    ~HostedView() override
    {
        *mOpen = false;
        mView.reset();
    }

private:
    std::unique_ptr<IGraphicsView> mView;
    std::shared_ptr<bool> mOpen;
};

} // namespace

void SWELL_InstallViewOpener(SwellViewMaker makeView)
{
    IGraphics::SetViewOpener(
        [makeView = std::move(makeView)](IGraphics& graphics, void* parent) -> std::unique_ptr<IGraphicsView> {
            HWND window = static_cast<HWND>(parent);
            if (!IsWindow(window))
                return nullptr;
            auto view = makeView(graphics, window);
            if (!view)
                return nullptr;
            auto open = std::make_shared<bool>(true);
            IGraphics* owner = &graphics;
            // The hook stays with the window after its view has closed, so it checks the flag
            // before touching owner. A view opened later in the same window brings its own flag
            // and hook.
            SWELL_AddDestroyHook(window, [owner, open] {
                if (*open)
                    owner->CloseWindow();
            });
            return std::make_unique<HostedView>(std::move(view), open);
        });
}
