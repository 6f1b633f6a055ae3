/*
 * Checks the about tab of a whole editor: which controls it attaches and where, how its two
 * level-driven eyes shine through holes in the logo, and how its site link opens an address. The
 * eye tests feed constant levels into the meter follower, draw the editor offscreen and compare
 * pixels; another runs real audio blocks and looks at the eyes' dirty marks. Controls are found by
 * their position in the tab's attach order, which the first test pins down, so a change of order
 * there affects the link test too.
 */
#include "EditorFixture.h"
#include "PlugRun.h"
#include "Png.h"
#include "ZorbVexorControls.h"
#include "ZorbVexorLinks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

using namespace editor;

namespace {

constexpr int kLogoId = 10004;
constexpr int kLogoX = 260, kLogoY = 35;
// Both eyes are 88 by 44 pixels, and each hole centre below lies inside its eye, such as (531,
// 223) in the left one.
constexpr IRECT kLeftEye{502, 194, 590, 238};
constexpr IRECT kRightEye{669, 194, 757, 238};
// Where the logo's two eye holes are centred.
constexpr int kLeftHoleX = 531, kRightHoleX = 728, kHoleY = 223;

// Creates the folder first, since writing a picture into a missing one would fail; an existing
// folder is no error.
std::string artefact(const std::string& name)
{
    std::filesystem::create_directories(ZV_EDITOR_TABS_OUTPUT_DIR);
    return std::string(ZV_EDITOR_TABS_OUTPUT_DIR) + "/" + name;
}

class AboutTab : public EditorSuite
{
protected:
    // The meters' follower settled at a constant input.
    static void driveEyes(double level)
    {
        // One second of samples at 44100 Hz, fed 20 times over so that the follower has time to
        // leave the previous level, whether it rises or falls.
        std::vector<double> left(44100, level), right(44100, level);
        Kraxwerke::EnvFollower& follower = Access::meterFollower(plug());
        for (int second = 0; second < 20; ++second)
            follower.process(left.data(), right.data(), static_cast<int>(left.size()));
    }

    // Shows the tab, settles the follower, then draws everything. The plug is shared between
    // calls, so each call has to set its own level.
    static lice::Surface aboutTabAt(double level)
    {
        plug().onAboutTab();
        driveEyes(level);
        return fullRender(g());
    }
};

// The type is held by reference because std::type_info can't be copied; typeid's objects live
// until the program ends.
struct Row {
    const char* role;
    const std::type_info& type;
    IRECT rect; // R and B of 0: only the corner is checked
};

} // namespace

TEST_F(AboutTab, ControlsInAttachOrderAtTheirPlaces)
{
    // Later controls are drawn over earlier ones, so the eyes come before the logo and the link
    // buttons before their captions.
    const Row rows[] = {
        {"left eye", typeid(IKxVuEyeDrawer), kLeftEye},
        {"right eye", typeid(IKxVuEyeDrawer), kRightEye},
        {"credits", typeid(IBitmapControl), {330, 620, 0, 0}},
        {"format logo", typeid(IBitmapControl), {550, 690, 0, 0}},
        {"logo", typeid(IBitmapControl), {kLogoX, kLogoY, 0, 0}},
        {"community link", typeid(IKxUrlButton), {1050, 673, 0, 0}},
        {"site link", typeid(IKxUrlButton), {960, 680, 0, 0}},
        {"site caption", typeid(ITextControl), {960, 675, 1040, 691}},
        {"community caption", typeid(ITextControl), {1050, 675, 1130, 691}},
    };
    const std::vector<int>& list = Access::aboutTabControls(plug());
    // Stops here on a mismatch, as the loop indexes rows by the list's length.
    ASSERT_EQ(list.size(), std::size(rows));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(rows[i].role);
        if (i > 0) {
            // Indices must run on without a gap, so no foreign control sits between the tab's own.
            EXPECT_EQ(list[i], list[i - 1] + 1);
        }
        // Bound as a reference so that typeid reports the control's actual class and not IControl.
        const IControl& c = *g().GetControl(list[i]);
        EXPECT_EQ(typeid(c), rows[i].type);
        EXPECT_EQ(c.GetRECT().L, rows[i].rect.L);
        EXPECT_EQ(c.GetRECT().T, rows[i].rect.T);
        if (rows[i].rect.R) {
            EXPECT_EQ(c.GetRECT().R, rows[i].rect.R);
        }
        if (rows[i].rect.B) {
            EXPECT_EQ(c.GetRECT().B, rows[i].rect.B);
        }
        EXPECT_EQ(c.ParamIdx(), -1);
        EXPECT_EQ(c.GetTooltip(), "");
    }
    EXPECT_EQ(Access::vuEyes(plug()).first, g().GetControl(list[0]));
    EXPECT_EQ(Access::vuEyes(plug()).second, g().GetControl(list[1]));
    // The captions are compared with the first shared text style, so restyling the labels doesn't
    // break this test.
    const IText& label = *Access::textStyles(plug())[0];
    for (const auto& [index, text] :
         {std::pair{7, ZorbVexorLinks::kSiteCaption}, {8, ZorbVexorLinks::kCommunityCaption}}) {
        // A cast to a reference throws on a wrong type instead of yielding null.
        const auto& caption = dynamic_cast<const ITextControl&>(*g().GetControl(list[index]));
        EXPECT_EQ(caption.GetText(), text);
        EXPECT_EQ(caption.GetIText().mSize, label.mSize);
        EXPECT_EQ(caption.GetIText().mAlign, label.mAlign);
        EXPECT_EQ(caption.GetIText().mColor, label.mColor);
    }
}

TEST_F(AboutTab, EyesGlowThroughTheLogosHolesOnly)
{
    const lice::Surface dark = aboutTabAt(0.0);
    const lice::Surface half = aboutTabAt(0.5);
    const lice::Surface full = aboutTabAt(1.0);
    EXPECT_TRUE(lice::writePng(full, artefact("about_tab.png"), false));
    for (int x : {kLeftHoleX, kRightHoleX}) {
        SCOPED_TRACE(x);
        const lice::Color lit = full.pixel(x, kHoleY);
        // Allows one step below 255, as a follower may approach its input without quite reaching
        // it. Half level is expected as 127, from 127.5.
        EXPECT_GE(lit.r, 254);
        EXPECT_EQ(lit.g, 0);
        EXPECT_EQ(lit.b, 0);
        EXPECT_EQ(half.pixel(x, kHoleY), (lice::Color{127, 0, 0, 255}));
        EXPECT_EQ(dark.pixel(x, kHoleY), (lice::Color{0, 0, 0, 255}));
    }
    // Outside the holes the logo covers the eyes whatever their level.
    const IBitmap logo = image(kLogoId);
    long throughHoles = 0;
    for (const IRECT& eye : {kLeftEye, kRightEye})
        for (int y = eye.T; y < eye.B; ++y)
            for (int x = eye.L; x < eye.R; ++x) {
                // Screen positions are shifted into the logo's own: the left eye's corner (502,
                // 194) is logo pixel (242, 159). Partly transparent pixels count as hole.
                const bool opaque = framePixel(logo, 1, x - kLogoX, y - kLogoY).a == 255;
                if (opaque) {
                    ASSERT_EQ(dark.pixel(x, y), full.pixel(x, y)) << x << ", " << y;
                } else {
                    throughHoles += dark.pixel(x, y) != full.pixel(x, y);
                }
            }
    // Guards against a pass in which the eyes never showed at all.
    EXPECT_GT(throughHoles, 0);
}

TEST_F(AboutTab, RedrawnEyesStayBehindTheLogo)
{
    plug().onAboutTab();
    driveEyes(0.0);
    // Puts the dark eyes on the surface first, so the tick below has something outdated to
    // replace.
    g().RenderAll();
    driveEyes(1.0);
    // As the audio block leaves them.
    const auto [left, right] = Access::vuEyes(plug());
    // SetDirty(false) marks the eye for redrawing; the false only keeps it from pushing a
    // parameter to the plug.
    left->SetDirty(false);
    right->SetDirty(false);
    g().tick();
    // A partial redraw must equal a full one; an eye drawn without the logo over it would differ.
    EXPECT_TRUE(sameSurface(g().GetSurface(), fullRender(g())));
}

TEST_F(AboutTab, BlocksMarkTheEyesOnlyWhileTheTabIsShown)
{
    Access::start(plug(), 44100.0, 64);
    PlugRun run(plug(), 64);
    run.noteOn(36);
    const auto [left, right] = Access::vuEyes(plug());
    for (const bool aboutShown : {true, false}) {
        SCOPED_TRACE(aboutShown);
        if (aboutShown)
            plug().onAboutTab();
        else
            plug().onPlugTab();
        // Lets the redraw caused by the tab switch happen first, so only the block can mark the
        // eyes after they are cleaned.
        g().tick();
        left->SetClean();
        right->SetClean();
        run.block();
        EXPECT_EQ(left->IsDirty(), aboutShown);
        EXPECT_EQ(right->IsDirty(), aboutShown);
    }
    run.noteOff(36);
    plug().OnActivate(false);
}

TEST_F(AboutTab, SiteLinkOpensItsAddressOnce)
{
    plug().onAboutTab();
    g().RenderAll();
    HeadlessPlatform& platform = g().GetHeadlessPlatform();
    // Position 6 in the attach order is the site link.
    const int site = Access::aboutTabControls(plug())[6];
    IControl& button = *g().GetControl(site);
    // Under the site caption, which takes no mouse events.
    constexpr int kX = 1000, kY = 684;
    // The point lies inside the caption's rectangle, 960 to 1040 by 675 to 691, so this fails if
    // the caption starts catching the mouse.
    ASSERT_EQ(g().GetMouseControlIdx(kX, kY), site);

    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened);
        // The log is emptied for each pass, so the count of one below covers this click alone.
        platform.clearLog();
        platform.answerURL(opened);
        g().OnMouseDown(kX, kY, IMouseMod(true));
        EXPECT_EQ(FrameForValue(button.GetValue(), 2), 1) << "pressed frame until release";
        g().OnMouseUp(kX, kY, IMouseMod(true));
        // The button springs back whether or not the address could be opened.
        EXPECT_EQ(button.GetValue(), 0.0);
        // A failure tries no second address: there is none.
        const auto calls = platform.calls(HeadlessPlatform::CallKind::URL);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, ZorbVexorLinks::kSiteAddress);
        EXPECT_EQ(calls[0].title, "");
    }
}
