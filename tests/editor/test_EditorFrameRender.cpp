/*
 * Compares single pixels of the rendered editor frame with colours worked out in the test from the
 * pictures themselves. Probe points are chosen where a picture and its alternative differ, so a
 * match shows which of the two was drawn. One test renders the whole editor after each tab
 * operation, keeps the result as a PNG and checks the probes. The other lets a tick redraw after
 * each tab change and compares the surface with a full render.
 */
#include "EditorFixture.h"

#include <filesystem>
#include <functional>
#include <optional>

using namespace editor;

namespace {

struct Point {
    int x = 0, y = 0;
};

// The first point of the area (stepping by 3) where the two colours differ
// clearly, so a probe there tells the two apart.
std::optional<Point> findProbe(const IRECT& area, const std::function<lice::Color(int, int)>& first,
                               const std::function<lice::Color(int, int)>& second)
{
    // Rows are scanned from the top, each from left to right; the right and bottom edges lie
    // outside the area. With L = 31 and R = 71 the columns tried are 31, 34 and so on up to 70.
    for (int y = area.T; y < area.B; y += 3)
        for (int x = area.L; x < area.R; x += 3)
            if (!near(first(x, y), second(x, y), 8))
                return Point{x, y};
    return std::nullopt;
}

class EditorFrameRender : public EditorSuite {
protected:
    void SetUp() override
    {
        EditorSuite::SetUp();
        background = image(kImageBackground);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // background as loaded.
        ASSERT_FALSE(background.Empty());
    }

    // The background as the editor shows it, over the cleared surface.
    lice::Color backgroundAt(int x, int y) const
    {
        return over(framePixel(background, 1, x, y), {0, 0, 0, 255});
    }
    // A picture's frame placed at (left, top), over the background.
    lice::Color pictureAt(const IBitmap& picture, int frame, int left, int top, int x, int y) const
    {
        // Editor coordinates become picture coordinates by subtracting the placement: with left
        // 100, x = 103 reads column 3.
        return over(framePixel(picture, frame, x - left, y - top), backgroundAt(x, y));
    }

    static void expectPixel(const lice::Surface& s, Point p, lice::Color expected, int tolerance, const char* what)
    {
        const lice::Color got = s.pixel(p.x, p.y);
        EXPECT_TRUE(near(got, expected, tolerance))
            << what << " at (" << p.x << ", " << p.y << "): " << describe(got) << ", expected " << describe(expected);
    }

    static void writePicture(const char* name)
    {
        std::filesystem::create_directories(ZV_EDITOR_OUTPUT_DIR);
        const std::string path = std::string(ZV_EDITOR_OUTPUT_DIR) + "/" + name;
        EXPECT_TRUE(g().SavePng(path)) << path;
    }

    IBitmap background;
};

TEST_F(EditorFrameRender, FramePicturesOnEachTab)
{
    const IBitmap panel = image(kImagePanel);
    const IBitmap badge = image(kImageBadge);
    ASSERT_FALSE(panel.Empty());
    const IRECT& panelRect = g().GetControl(FrameIndices::kPanel)->GetRECT();
    const IRECT& badgeRect = g().GetControl(badgeIndex(plug()))->GetRECT();

    // In the panel's left margin, where no unit places a control.
    const IRECT margin(31, panelRect.T, 71, panelRect.B);
    const auto panelProbe = findProbe(
        margin, [&](int x, int y) { return pictureAt(panel, 1, panelRect.L, panelRect.T, x, y); },
        [&](int x, int y) { return backgroundAt(x, y); });
    // Without a differing point, a missing panel and a drawn one would give the same colour and
    // the check below would prove nothing.
    ASSERT_TRUE(panelProbe.has_value()) << "the panel does not differ from the background in its margin";
    const Point backgroundProbe{10, 400};
    const auto badgeProbe = findProbe(
        badgeRect, [&](int x, int y) { return pictureAt(badge, 1, badgeRect.L, badgeRect.T, x, y); },
        [&](int x, int y) { return backgroundAt(x, y); });
    ASSERT_TRUE(badgeProbe.has_value());

    struct ButtonProbe {
        const Kraxwerke::IKxTabButton* button;
        IBitmap picture;
        Point at;
    };
    std::vector<ButtonProbe> buttons;
    for (int id : {kImagePlugTab, kImageScopeTab, kImageAboutTab}) {
        const auto* button = id == kImagePlugTab    ? Access::plugTabButton(plug())
                             : id == kImageScopeTab ? Access::scopeTabButton(plug())
                                                    : Access::aboutTabButton(plug());
        const IBitmap picture = image(id);
        const IRECT& r = button->GetRECT();
        // The two frames are compared with each other, not with the background, because the check
        // has to tell a lit button from an unlit one.
        const auto at = findProbe(
            r, [&](int x, int y) { return pictureAt(picture, 1, r.L, r.T, x, y); },
            [&](int x, int y) { return pictureAt(picture, 2, r.L, r.T, x, y); });
        ASSERT_TRUE(at.has_value()) << "the two frames of image " << id << " look alike";
        buttons.push_back({button, picture, *at});
    }

    // panelShown selects the panel check below. The scope row has it false and is not the about
    // operation either, so no expectation is made at the panel's point on that tab.
    const struct {
        const char* name;
        void (ZorbVexor::*operation)();
        bool panelShown;
        const char* file;
    } tabs[] = {
        {"synthesis", &ZorbVexor::onPlugTab, true, "tab_synthesis.png"},
        {"scope", &ZorbVexor::onScopeTab, false, "tab_scope.png"},
        {"about", &ZorbVexor::onAboutTab, false, "tab_about.png"},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        (plug().*tab.operation)();
        g().RenderAll();
        const lice::Surface& s = g().GetSurface();
        writePicture(tab.file);

        expectPixel(s, backgroundProbe, backgroundAt(backgroundProbe.x, backgroundProbe.y), 0, "background");
        if (tab.panelShown) {
            expectPixel(s, *panelProbe, pictureAt(panel, 1, panelRect.L, panelRect.T, panelProbe->x, panelProbe->y), 1,
                        "panel");
        } else if (tab.operation == &ZorbVexor::onAboutTab) {
            expectPixel(s, *panelProbe, backgroundAt(panelProbe->x, panelProbe->y), 1, "background without the panel");
        }
        expectPixel(s, *badgeProbe, pictureAt(badge, 1, badgeRect.L, badgeRect.T, badgeProbe->x, badgeProbe->y), 1,
                    "badge");
        for (const ButtonProbe& b : buttons) {
            // A button value of 1.0 stands for the lit state and selects frame 2; other values
            // expect frame 1.
            const int frame = b.button->GetValue() == 1.0 ? 2 : 1;
            const IRECT& r = b.button->GetRECT();
            expectPixel(s, b.at, pictureAt(b.picture, frame, r.L, r.T, b.at.x, b.at.y), 1,
                        frame == 2 ? "active tab button" : "tab button");
        }
    }
}

// Catches areas that a tab change fails to mark for redraw. The surface carries over from step to
// step, so a stale pixel shows up as a difference from the full render.
TEST_F(EditorFrameRender, ARedrawAfterATabSwitchEqualsAFullRepaint)
{
    // The order covers scope to about, about to synthesis, synthesis to about, about to scope and
    // scope to synthesis, and ends with synthesis chosen while already shown.
    const struct {
        const char* name;
        void (ZorbVexor::*operation)();
    } steps[] = {
        {"scope", &ZorbVexor::onScopeTab}, {"about", &ZorbVexor::onAboutTab}, {"synthesis", &ZorbVexor::onPlugTab},
        {"about", &ZorbVexor::onAboutTab}, {"scope", &ZorbVexor::onScopeTab}, {"synthesis", &ZorbVexor::onPlugTab},
        {"synthesis", &ZorbVexor::onPlugTab},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        (plug().*step.operation)();
        g().tick();
        EXPECT_TRUE(sameSurface(g().GetSurface(), fullRender(g())));
    }
    // The same through the buttons.
    for (const auto* button : {Access::aboutTabButton(plug()), Access::scopeTabButton(plug()),
                               Access::plugTabButton(plug())}) {
        clickCentre(g(), *button);
        g().tick();
        EXPECT_TRUE(sameSurface(g().GetSurface(), fullRender(g()))) << "after a click on " << button->GetTab();
    }
}

} // namespace
