#pragma once

// The window layer without a display, for tests: every layer call is logged
// in order, modal dialogs run scripted actions, and the screen and the
// application's current menu bar are set by the test.

#include "SwellBackend.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace SwellHeadless {

// One action of a modal dialog's script.
struct Step {
    enum class Kind { pick, click, toggle, close, run };
    Kind kind = Kind::run;
    int id = 0;
    int index = 0;
    std::function<void(HWND)> look;
};

// Selects the item and notifies CBN_SELCHANGE, also for the item shown.
Step pick(int id, int index);
// BN_CLICKED.
Step click(int id);
// Flips the check box, then BN_CLICKED.
Step toggle(int id);
// IDCANCEL, as the close box sends it.
Step close();
// Lets the test look at the dialog mid-way.
Step run(std::function<void(HWND dialog)> look);

using Script = std::vector<Step>;

struct MessageBoxCall {
    HWND owner = nullptr;
    std::string text;
    std::string title;
};

class Backend : public SwellBackend {
public:
    void created(HWND window) override;
    void shown(HWND window, bool visible) override;
    void moved(HWND window) override;
    void menuChanged(HWND window) override;
    void controlChanged(HWND) override {}
    void destroyed(HWND window) override;
    bool runModal(HWND dialog) override;
    int messageBox(HWND owner, const std::string& text, const std::string& title) override;
    RECT screenWorkArea() override { return screen; }
    HMENU currentMenuBar() override { return currentMenu; }
    void note(const std::string& call) override { log.push_back(call); }

    std::vector<std::string> log;
    // One script per SWELL_DialogBox, in order.
    std::deque<Script> scripts;
    std::vector<MessageBoxCall> messageBoxes;
    // Unscripted dialogs, scripts that did not end their dialog, and steps
    // that found no control or were left over.
    std::vector<std::string> failures;
    RECT screen{0, 0, 1400, 900};
    // Not owned.
    HMENU currentMenu = nullptr;
    // Views of graphics objects now open in windows.
    int openViews = 0;
};

Backend& backend();
// Makes the headless backend the layer's one (it is by default) and hosts
// views in its windows: a view only counts and logs its opening and closing.
void install();
// A fresh backend state for the next test: empty log, scripts, boxes and
// failures, the 1400 x 900 screen, no current menu bar, no quit posted.
void reset();
void queueScript(Script script);
std::vector<std::string>& log();

} // namespace SwellHeadless
