/*
 * Replaces display and user by a log and queued scripts, so that dialog code can run in tests.
 * SWELL_DialogBox reaches runModal, which takes the next script and passes its steps to perform;
 * that replays user actions through the layer's own SWELL_ functions, so the dialog procedure gets
 * ordinary notifications. Problems go into the failures list instead of stopping the run. All
 * state sits in one static Backend, so reset belongs between tests.
 */
#include "SwellHeadless.h"

#include "IGraphicsPlatform.h"
#include "SwellViewHost.h"

namespace SwellHeadless {

namespace {

std::string rectText(const RECT& rect)
{
    return std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.width()) +
           " x " + std::to_string(rect.height());
}

// Runs one step; false when its control does not exist.
bool perform(HWND dialog, const Step& step)
{
    if (step.kind == Step::Kind::close) {
        SWELL_CancelPressed(dialog);
        return true;
    }
    if (step.kind == Step::Kind::run) {
        if (step.look)
            step.look(dialog);
        return true;
    }
    // Close and run steps are handled above because they concern the dialog and carry id 0, which
    // names no control to look up.
    HWND control = GetDlgItem(dialog, step.id);
    if (!control)
        return false;
    switch (step.kind) {
    case Step::Kind::pick: SWELL_ComboPicked(control, step.index); break;
    case Step::Kind::click: SWELL_ButtonClicked(control); break;
    case Step::Kind::toggle: SWELL_CheckToggled(control); break;
    default: break;
    }
    return true;
}

class HeadlessView : public IGraphicsView {
public:
    HeadlessView()
    {
        backend().note("view opened");
        ++backend().openViews;
    }
    ~HeadlessView() override
    {
        backend().note("view closed");
        --backend().openViews;
    }
};

} // namespace

Step pick(int id, int index) { return {.kind = Step::Kind::pick, .id = id, .index = index, .look = {}}; }
Step click(int id) { return {.kind = Step::Kind::click, .id = id, .index = 0, .look = {}}; }
Step toggle(int id) { return {.kind = Step::Kind::toggle, .id = id, .index = 0, .look = {}}; }
Step close() { return {.kind = Step::Kind::close, .id = 0, .index = 0, .look = {}}; }
Step run(std::function<void(HWND)> look) { return {.kind = Step::Kind::run, .id = 0, .index = 0, .look = std::move(look)}; }

void Backend::created(HWND window) { note("created(" + std::to_string(window->resource) + ")"); }

void Backend::shown(HWND window, bool visible)
{
    note(std::string(visible ? "shown" : "hidden") + "(" + std::to_string(window->resource) + ")");
}

void Backend::moved(HWND window) { note("moved(" + rectText(window->rect) + ")"); }

void Backend::menuChanged(HWND window) { note("menu(" + std::to_string(window->resource) + ")"); }

void Backend::destroyed(HWND window) { note("destroyed(" + std::to_string(window->resource) + ")"); }

bool Backend::runModal(HWND dialog)
{
    const std::string name = "dialog " + std::to_string(dialog->resource);
    if (scripts.empty()) {
        failures.push_back(name + ": no script");
        return false;
    }
    // The script leaves the queue before its first step runs, so a dialog opened from within a
    // step takes the following script and not this one again.
    const Script script = std::move(scripts.front());
    scripts.pop_front();
    std::size_t next = 0;
    while (next < script.size() && !dialog->modalEnded && !SWELL_TerminationRequested()) {
        if (!perform(dialog, script[next]))
            failures.push_back(name + ": no control " + std::to_string(script[next].id));
        // A step that found no control still counts as done, so the rest of the script goes on.
        ++next;
    }
    // If the third of five steps ends the dialog, next is 3 and "2 steps left after it ended" is
    // recorded; the result is still true.
    if (next < script.size())
        failures.push_back(name + ": " + std::to_string(script.size() - next) + " steps left after it ended");
    if (dialog->modalEnded || SWELL_TerminationRequested())
        return true;
    failures.push_back(name + ": the script did not end the dialog");
    return false;
}

int Backend::messageBox(HWND owner, const std::string& text, const std::string& title)
{
    note("MessageBox(" + title + ")");
    messageBoxes.push_back({owner, text, title});
    return IDOK;
}

Backend& backend()
{
    static Backend instance;
    return instance;
}

void install()
{
    SWELL_SetBackend(&backend());
    SWELL_InstallViewOpener([](IGraphics&, HWND) { return std::make_unique<HeadlessView>(); });
}

void reset()
{
    // openViews keeps its value, because views still alive will each subtract one when they are
    // destroyed.
    Backend& b = backend();
    b.log.clear();
    b.scripts.clear();
    b.messageBoxes.clear();
    b.failures.clear();
    b.screen = {0, 0, 1400, 900};
    b.currentMenu = nullptr;
    SWELL_ResetRunState();
}

void queueScript(Script script) { backend().scripts.push_back(std::move(script)); }

std::vector<std::string>& log() { return backend().log; }

} // namespace SwellHeadless
