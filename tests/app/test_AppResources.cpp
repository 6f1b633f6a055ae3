/*
 * Checks the registered dialog and menu tables in two ways: against numbers written out by hand,
 * and by geometry, so that controls stay inside the window and clickable ones stay apart. The
 * lookup helpers and the geometry test read the preferences table directly, while the other dialog
 * checks go through the registry and have to register the resources first.
 */
#include "Swell.h"
#include "app_resource.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Spot {
    int id;
    const char* text;
    ControlKind kind;
    int x, y, width, height;
};

// Written from the table of the dialog by hand, not from the code.
constexpr Spot kSpots[] = {
    {40008, "", ControlKind::combo, 20, 50, 150, 100},
    {40022, "Audio Midi Setup...", ControlKind::pushButton, 180, 170, 110, 40},
    {40017, "", ControlKind::combo, 20, 210, 46, 100},
    {40016, "", ControlKind::combo, 75, 210, 46, 100},
    {40021, "", ControlKind::combo, 200, 338, 90, 100},
    {40024, "Apply", ControlKind::pushButton, 132, 383, 50, 20},
    {1, "OK", ControlKind::defaultPushButton, 192, 383, 50, 20},
    {2, "Cancel", ControlKind::pushButton, 252, 383, 50, 20},
    {40023, "Mono", ControlKind::checkBox, 125, 170, 50, 20},
};

// Returns the first match, so ask only for nonzero ids: the controls without an id all carry 0.
const DialogControl* findById(int id)
{
    for (const auto& control : kPreferencesDialogResource.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

const DialogControl* findGroup(const std::string& text)
{
    for (const auto& control : kPreferencesDialogResource.controls)
        if (control.kind == ControlKind::groupBox && text == control.text)
            return &control;
    return nullptr;
}

// The rectangle a control covers on screen: combos and the check box are 20
// pixels tall, whatever the table's height.
RECT shownRect(const DialogControl& control)
{
    // The table's height would give false alarms: combo 40021 at y 338 with height 100 would reach
    // 438, below the 420 pixel dialog and across the OK button. Shown, it ends at 358.
    const bool short20 = control.kind == ControlKind::combo || control.kind == ControlKind::checkBox;
    return {control.x, control.y, control.x + control.width, control.y + (short20 ? 20 : control.height)};
}

// Group boxes enclose other controls by design, as "Audio Settings" does combo 40008, so they must
// stay out of the overlap check.
bool takesClicks(const DialogControl& control)
{
    return control.kind != ControlKind::label && control.kind != ControlKind::groupBox;
}

TEST(AppResources, MainWindowAndMenuResources)
{
    // Registered in each test that looks resources up, so none relies on another having run.
    RegisterAppResources();
    const DialogResource* main = SWELL_FindDialogResource(40001);
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->title, "ZorbVexor");
    EXPECT_EQ(main->flags, 12);
    EXPECT_EQ(main->width, 1260);
    EXPECT_EQ(main->height, 835);
    EXPECT_TRUE(main->controls.empty());
    EXPECT_NE(SWELL_FindMenuResource(40004), nullptr);
}

TEST(AppResources, PreferencesDialogTable)
{
    RegisterAppResources();
    const DialogResource* prefs = SWELL_FindDialogResource(40002);
    ASSERT_NE(prefs, nullptr);
    EXPECT_STREQ(prefs->title, "Preferences");
    EXPECT_EQ(prefs->flags, 12);
    EXPECT_EQ(prefs->width, 320);
    EXPECT_EQ(prefs->height, 420);
    ASSERT_EQ(prefs->controls.size(), 35u);

    std::set<int> ids;
    int withId = 0;
    for (const auto& control : prefs->controls) {
        if (control.id == 0)
            continue;
        ++withId;
        ids.insert(control.id);
    }
    EXPECT_EQ(withId, 19);
    // The set drops repeats, so a duplicate id makes it smaller than withId. findById would then
    // reach only the first of the two.
    EXPECT_EQ(ids.size(), 19u) << "ids must be unique";

    for (const auto& spot : kSpots) {
        SCOPED_TRACE(spot.id);
        const DialogControl* control = findById(spot.id);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->text, spot.text);
        EXPECT_EQ(control->kind, spot.kind);
        // Compares the table's own rectangle, not the shown one, so combos count with their height
        // of 100.
        EXPECT_EQ((RECT{control->x, control->y, control->x + control->width, control->y + control->height}),
                  (RECT{spot.x, spot.y, spot.x + spot.width, spot.y + spot.height}));
    }
    // The last two numbers are the right and bottom edges, not sizes: the first box is 300 wide
    // and 230 tall.
    for (auto [text, rect] : {std::pair{"Audio Settings", RECT{5, 10, 305, 240}},
                              std::pair{"MIDI Settings", RECT{5, 255, 305, 375}}}) {
        const DialogControl* group = findGroup(text);
        ASSERT_NE(group, nullptr) << text;
        EXPECT_EQ((RECT{group->x, group->y, group->x + group->width, group->y + group->height}), rect) << text;
    }
}

TEST(AppResources, EveryControlFitsAndNoClickableControlsOverlap)
{
    const auto& controls = kPreferencesDialogResource.controls;
    for (const auto& control : controls) {
        const RECT rect = shownRect(control);
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= 320 && rect.bottom <= 420) << control.text;
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (!takesClicks(controls[i]) || !takesClicks(controls[j]))
                continue;
            const RECT a = shownRect(controls[i]);
            const RECT b = shownRect(controls[j]);
            // The comparisons are strict, so controls that merely share an edge pass: one ending
            // at x 180 does not overlap one starting there.
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << controls[i].id << " and " << controls[j].id;
        }
}

TEST(AppResources, VectorSizeOptions)
{
    // The ends of both lists equal the limits the program names when it rejects a setting: 32 to
    // 8192 for iovs, 16 to 1024 for sigvs.
    EXPECT_EQ(std::vector<std::string>(kIOVSOptions.begin(), kIOVSOptions.end()),
              (std::vector<std::string>{"32", "64", "128", "256", "512", "1024", "2048", "4096", "8192"}));
    EXPECT_EQ(std::vector<std::string>(kSIGVSOptions.begin(), kSIGVSOptions.end()),
              (std::vector<std::string>{"16", "32", "64", "128", "256", "512", "1024"}));
}

} // namespace
