// The step switches of selectors and factory presets, and the transpose knob.

#include "GraphicsTestUtil.h"
#include "ParameterTags.h"
#include "ProductControlsFixture.h"
#include "SelectorIndex.h"
#include "UiControls.h"
#include "UiPresetMenu.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

using namespace pc;

namespace {

// Drives step buttons and the transpose knob with simulated mouse events and checks what these
// leave in the control, in the bound record value and in the plug-in parameter. The mode-switch
// tests first run one switch on a bare editor against a table of starts and results, then walk the
// synthesizer's own editor, where the values written by its menus are the reference for its
// buttons. The preset and knob tests keep their controls in static members across a suite, so each
// case sets its own starting state before it clicks. A selector with N positions stores j / (N -
// 1), so 43 positions lie 1/42 apart.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSwitchX = 300, kSwitchY = 300;

// The switch at the demo editor's origin, bound to a record value and the
// drive parameter.
struct ModeProbe : BareEditor {
    // Clicks write through to u, so the tests read the record side there and the parameter side in
    // plug.changes. The initializer sets u before the body runs, so the switch is built on the
    // start value. The final render puts a first picture on the surface, which the frame test
    // reads before any tick.
    ModeProbe(int n, bool wrap, eKxSwitchDir dir, double start, int last = -1) : u(start)
    {
        bitmap = load("buttons/mode_button.png", 2);
        control = attach(new IKxModeSwitch(&plug, kSwitchX, kSwitchY, -1, demo::kDrive, n, u, &bitmap, wrap, dir,
                                           "Next mode", last));
        g.RenderAll();
    }
    double u;
    IBitmap bitmap;
    IKxModeSwitch* control = nullptr;
};

// One click and the record value expected once the button is released again. The right button
// steps by ten positions, the left by one.
struct Click {
    bool right;
    double after;
};

} // namespace

// Without wrap, a step beyond an end stops at that end: 35 + 10 is cut to 42 and gives 1.0, while
// 5 - 10 gives 0.0. With wrap, position 42 is followed by 0. A start between two positions is
// rounded first: 0.49 * 42 = 20.58 counts as 21, so one step up writes 22/42. NaN counts as
// position 0 and steps up to 1/42.
TEST(ModeSwitch, StepsTheRecordAndThePlugInParameter)
{
    const struct {
        int n;
        bool wrap;
        // The highest position that stepping enters, or -1 for no such limit. With 41, ten up from
        // 35 stops at 41 and wrapping down from 0 lands on 41. A start already at 42 stays there
        // on a step up, and a step down takes it to 41.
        int last;
        // Held as an int and cast later, so that a row can pass 7, which names neither direction;
        // the switch then steps down, from 5/42 to 4/42.
        int dir;
        double start;
        // The clicks of a row run in order on one probe, so each starts from the value the
        // previous one left.
        std::vector<Click> clicks;
    } rows[] = {
        {43, false, -1, kKxSwitchUp, 41.0 / 42, {{false, 1.0}, {false, 1.0}}},
        {43, false, -1, kKxSwitchUp, 35.0 / 42, {{true, 1.0}}},
        {43, false, -1, kKxSwitchDown, 5.0 / 42, {{true, 0.0}}},
        {43, false, -1, kKxSwitchDown, 0.0, {{false, 0.0}}},
        {43, true, -1, kKxSwitchDown, 0.0, {{false, 1.0}}},
        {43, true, -1, kKxSwitchUp, 1.0, {{false, 0.0}}},
        {3, true, -1, kKxSwitchUp, 0.0, {{false, 0.5}, {false, 1.0}, {false, 0.0}}},
        {4, true, -1, kKxSwitchUp, 0.0, {{false, 1.0 / 3}, {false, 2.0 / 3}, {false, 1.0}, {false, 0.0}}},
        {43, false, 41, kKxSwitchUp, 41.0 / 42, {{false, 41.0 / 42}}},
        {43, false, 41, kKxSwitchUp, 35.0 / 42, {{true, 41.0 / 42}}},
        {43, false, 41, kKxSwitchUp, 1.0, {{false, 1.0}, {true, 1.0}}},
        {43, false, 41, kKxSwitchDown, 1.0, {{false, 41.0 / 42}}},
        {43, true, 41, kKxSwitchDown, 0.0, {{false, 41.0 / 42}}},
        {43, false, -1, kKxSwitchUp, 0.49, {{false, 22.0 / 42}}},
        {43, false, -1, kKxSwitchUp, kNaN, {{false, 1.0 / 42}}},
        {43, false, -1, 7, 5.0 / 42, {{false, 4.0 / 42}}},
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        ModeProbe p(row.n, row.wrap, static_cast<eKxSwitchDir>(row.dir), row.start, row.last);
        for (size_t c = 0; c < row.clicks.size(); ++c) {
            const Click& k = row.clicks[c];
            // Counting around the whole click, press and release, shows that it reports one
            // change, no more. This holds at an end stop too, where the value does not move. The
            // count is asserted before back() is used, since back() on an empty list is undefined.
            const size_t before = p.plug.changes.size();
            click(p.g, kSwitchX + 5, kSwitchY + 5, k.right ? kRight : kLeft);
            EXPECT_DOUBLE_EQ(p.u, k.after) << "row " << r << " click " << c;
            ASSERT_EQ(p.plug.changes.size(), before + 1) << "row " << r << " click " << c;
            EXPECT_EQ(p.plug.changes.back().paramIdx, demo::kDrive);
            // The parameter must receive the very double stored in the record, hence the exact
            // comparison; the check against the table above allows for rounding.
            EXPECT_EQ(p.plug.changes.back().normalized, p.u) << "row " << r << " click " << c;
        }
    }
}

TEST(ModeSwitch, ShowsThePressedFrameUntilReleaseWithoutWritingOnRelease)
{
    ModeProbe p(43, false, kKxSwitchUp, 0.0);
    const IRECT& rect = p.control->GetRECT();
    // Compares the whole rectangle of the control with one frame of the picture, blended over
    // opaque black as the background. The tolerance of 1 per pixel absorbs rounding in the blend.
    // Frames count from 1: 1 is the released look, 2 the pressed one.
    auto showsFrame = [&](int frame) {
        for (int y = 0; y < rect.H(); ++y)
            for (int x = 0; x < rect.W(); ++x)
                if (!gfx::near(p.g.GetSurface().pixel(rect.L + x, rect.T + y),
                               gfx::over(gfx::framePixel(p.bitmap, frame, x, y), {0, 0, 0, 255}), 1))
                    return false;
        return true;
    };
    ASSERT_TRUE(showsFrame(1));
    p.g.OnMouseDown(kSwitchX + 5, kSwitchY + 5, kLeft);
    // The tick lets the editor redraw after the mouse event; the surface is read only after it.
    p.g.tick();
    // The control's own value is just the pressed state, 1.0 while held and 0.0 after release. The
    // selector's position lives in the bound record value.
    EXPECT_EQ(p.control->GetValue(), 1.0);
    EXPECT_TRUE(showsFrame(2));
    const size_t changes = p.plug.changes.size();
    p.g.OnMouseUp(kSwitchX + 5, kSwitchY + 5, kLeft);
    p.g.tick();
    EXPECT_EQ(p.control->GetValue(), 0.0);
    EXPECT_TRUE(showsFrame(1));
    EXPECT_EQ(p.plug.changes.size(), changes);
}

// The second press of a double click must count as a step of its own, or fast clicking would lose
// positions: 0 goes to 2/42, with one parameter change per step.
TEST(ModeSwitch, ADoubleClickStepsTwice)
{
    ModeProbe p(43, false, kKxSwitchUp, 0.0);
    doubleClick(p.g, kSwitchX + 5, kSwitchY + 5);
    EXPECT_DOUBLE_EQ(p.u, 2.0 / 42);
    EXPECT_EQ(p.plug.changes.size(), 2u);
}

namespace {

// Comparing bit patterns tells apart values that differ only in the last place, or 0.0 from -0.0,
// which a tolerant or plain comparison would accept.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The index paths of every item a menu offers, one level or two.
std::vector<std::vector<int>> itemPaths(const std::vector<HeadlessPlatform::MenuItemSnapshot>& menu)
{
    std::vector<std::vector<int>> paths;
    // The index counts separators as well, because a path must name the item's place in the menu
    // as shown. An item, a separator and a submenu of two items give {0}, {2, 0} and {2, 1}.
    for (int i = 0; i < static_cast<int>(menu.size()); ++i) {
        const auto& item = menu[static_cast<std::size_t>(i)];
        if (item.separator)
            continue;
        if (!item.submenu) {
            paths.push_back({i});
            continue;
        }
        for (int k = 0; k < static_cast<int>(item.items.size()); ++k)
            if (!item.items[static_cast<std::size_t>(k)].separator && !item.items[static_cast<std::size_t>(k)].submenu)
                paths.push_back({i, k});
    }
    return paths;
}

} // namespace

// Every step button of the synthesizer's editor against the menus of the
// same editor: for every position j, one step or ten either way from any
// position leaves in the program record the very bits that the menu writes
// for the position it lands on, and both are j / (N - 1).
// The buttons, their numbers of positions and the menus come from the
// editor itself.
TEST(ModeSwitch, AStepStoresTheMenusBitsForEveryPosition)
{
    std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, false));
    ASSERT_NE(plug->GetGUI(), nullptr);
    IGraphics& g = *plug->GetGUI();
    HeadlessPlatform& platform = g.GetHeadlessPlatform();
    // Reads the program record directly, not the parameter, because the stored bits are what this
    // test compares.
    const auto field = [&](int tag) { return *Access::program(*plug).getParamField(tag); };

    std::vector<IKxModeSwitch*> steps;
    std::vector<Kraxwerke::IKxDropDownMenu*> menus;
    for (int i = 0; i < g.NControls(); ++i) {
        IControl* control = g.GetControl(i);
        if (auto* step = dynamic_cast<IKxModeSwitch*>(control))
            steps.push_back(step);
        // The program menu restores whole programs; it holds no selector.
        else if (auto* menu = dynamic_cast<Kraxwerke::IKxDropDownMenu*>(control);
                 menu && !dynamic_cast<Kraxwerke::IKxPresetMenu*>(menu))
            menus.push_back(menu);
    }
    std::map<int, int> positionsOf; // tag -> N
    for (const IKxModeSwitch* step : steps) {
        // emplace leaves an existing entry alone, so it->second is the count of the first button
        // seen for the tag, and later buttons of that tag are held against it.
        const auto [it, added] = positionsOf.emplace(step->tag(), step->numPositions());
        EXPECT_EQ(it->second, step->numPositions()) << "two step buttons of tag " << step->tag() << " disagree";
    }
    std::set<int> counts;
    for (const auto& [tag, n] : positionsOf)
        counts.insert(n);
    // What the walk must find: waveforms and distortion types (43), effect
    // filters (14), oscillator filters (12), and the distortion unit's
    // interpolation (3) and shaper mode (4) buttons.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 12, 14, 43}));

    // An impossible value for every stepped selector, so that whatever a
    // choice writes shows.
    constexpr double kUnset = 1.0e-9;
    // 1.0e-9 would round to position 0, yet its bits differ from those of 0.0. A menu that writes
    // position 0 is therefore still noticed by the bit comparisons below.
    const auto unsetAll = [&] {
        for (const auto& [tag, n] : positionsOf)
            plug->SetParameterFromGUI(tag, kUnset);
    };
    // The answer is queued before the press, because the menu asks for its choice while it handles
    // OnMouseDown. No answer left pending proves that the menu opened and took it.
    const auto choose = [&](Kraxwerke::IKxDropDownMenu& menu, const std::vector<int>& path) {
        platform.chooseMenuIndex(path);
        menu.OnMouseDown(0, 0, IMouseMod());
        ASSERT_EQ(platform.pendingAnswers(), 0);
    };

    // tag -> position -> the value a menu writes for it.
    std::map<int, std::map<int, double>> menuValues;
    for (Kraxwerke::IKxDropDownMenu* menu : menus) {
        // With the log emptied, the single Menu call found afterwards belongs to this menu. The
        // queued dismissal closes it without a choice, so this pass only collects its items.
        platform.clearLog();
        platform.dismissMenu();
        menu->OnMouseDown(0, 0, IMouseMod());
        const auto shown = platform.calls(HeadlessPlatform::CallKind::Menu);
        ASSERT_EQ(shown.size(), 1u);
        const std::vector<std::vector<int>> paths = itemPaths(shown.front().menu);
        ASSERT_FALSE(paths.empty());
        // Which stepped selector the menu writes, if any.
        unsetAll();
        choose(*menu, paths.front());
        std::vector<int> written;
        for (const auto& [tag, n] : positionsOf)
            if (bits(field(tag)) != bits(kUnset))
                written.push_back(tag);
        ASSERT_LE(written.size(), 1u);
        if (written.empty())
            continue; // the LFO and note-mode menus: no step button writes their selectors
        const int tag = written.front();
        const int n = positionsOf[tag];
        for (const std::vector<int>& path : paths) {
            // Reset before each item, so that an item that writes nothing cannot pass on the value
            // of the item before it.
            plug->SetParameterFromGUI(tag, kUnset);
            choose(*menu, path);
            const double v = field(tag);
            ASSERT_NE(bits(v), bits(kUnset)) << "menu of tag " << tag << " wrote nothing";
            const int j = Kraxwerke::selectorIndex(v, n - 1);
            // Two items may lead to the same position. The first value is kept, and a later one
            // must match it bit for bit.
            const auto [it, added] = menuValues[tag].emplace(j, v);
            EXPECT_EQ(bits(it->second), bits(v)) << "two menu items of tag " << tag << " write position " << j;
            EXPECT_EQ(bits(v), bits(static_cast<double>(j) / (n - 1))) << "tag " << tag << " position " << j;
        }
    }
    // Every selector with N above 4 has its menu, which offers every
    // position (the distortion types all but the last, which names no curve).
    for (const auto& [tag, n] : positionsOf) {
        // The counts 3 and 4 are left out because those buttons need no menu. For 43 positions at
        // least 42 must be offered, which leaves room for the last distortion type.
        if (n > 4) {
            EXPECT_GE(menuValues[tag].size(), static_cast<std::size_t>(n - 1)) << "tag " << tag;
        }
    }

    int checked = 0;
    for (IKxModeSwitch* step : steps) {
        const int tag = step->tag();
        const int n = step->numPositions();
        // Looking up a tag without a menu inserts an empty map, which the checks below take as "no
        // menu to compare with". Later insertions do not move map elements, so the reference stays
        // valid.
        const std::map<int, double>& menu = menuValues[tag];
        // The menu's value, or j / (N - 1) where the selector has no menu.
        const auto valueOf = [&](int j) {
            const auto it = menu.find(j);
            return it != menu.end() ? it->second : static_cast<double>(j) / (n - 1);
        };
        for (int j = 0; j < n; ++j) {
            for (const IMouseMod& button : {kLeft, kRight}) {
                plug->SetParameterFromGUI(tag, valueOf(j));
                step->OnMouseDown(0, 0, button);
                step->OnMouseUp(0, 0, button);
                const double after = field(tag);
                const int k = Kraxwerke::selectorIndex(after, n - 1);
                // The landing position must be one the menu offers, unless the step did not move.
                // The exception covers a start on a position missing from the menu, such as 42
                // when stepping ends at 41.
                ASSERT_TRUE(menu.empty() || menu.count(k) || k == j)
                    << "tag " << tag << " stepped from " << j << " to " << k << ", which its menu does not offer";
                EXPECT_EQ(bits(after), bits(valueOf(k)))
                    << "tag " << tag << " N " << n << " from " << j << (button.R ? " by ten" : " by one") << " to "
                    << k << ": " << after << " against " << valueOf(k);
                ++checked;
            }
        }
    }
    // Guards against a walk that found no buttons and so compared nothing.
    EXPECT_GT(checked, 0);
}

// ----------------------------------------------------------------- presets

class PresetSwitch : public PlugSuite {
protected:
    void SetUp() override
    {
        PlugSuite::SetUp();
        // The statics outlive a single test, so the switches are attached once per suite and not
        // stacked again at the same place for each test.
        if (!next) {
            const IBitmap nextPicture = load("buttons/next_button.png", 2);
            const IBitmap prevPicture = load("buttons/prev_button.png", 2);
            prev = attach(new IKxPresetSwitch(&plug(), 400, 60, -1, 128, &prevPicture, false, kKxSwitchDown));
            next = attach(new IKxPresetSwitch(&plug(), 430, 60, -1, 128, &nextPicture, false, kKxSwitchUp));
        }
    }
    static inline IKxPresetSwitch* prev = nullptr;
    static inline IKxPresetSwitch* next = nullptr;
    static void TearDownTestSuite()
    {
        // Cleared so that the next SetUp of the suite, for example in a repeated run, attaches new
        // switches and does not keep pointers to old ones.
        prev = next = nullptr;
        PlugSuite::TearDownTestSuite();
    }
};

// Unlike the mode switch, a step of ten that would leave 0 to 127 is refused, not shortened: 120 +
// 10 = 130 stays at 120, and 5 - 10 stays at 5. From 11, ten down gives 1.
TEST_F(PresetSwitch, StepsByOneOrTenWithoutWrapping)
{
    const struct {
        int start;
        bool up, right;
        int after;
    } rows[] = {
        {0, false, false, 0},    {0, true, false, 1}, {1, true, true, 11},  {120, true, true, 120},
        {127, true, false, 127}, {5, false, true, 5}, {11, false, true, 1}, {6, false, false, 5},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(plug().RestorePreset(row.start));
        click(g(), row.up ? 435 : 405, 65, row.right ? kRight : kLeft);
        EXPECT_EQ(plug().GetCurrentPresetIdx(), row.after) << row.start << (row.up ? " up" : " down");
        EXPECT_EQ((row.up ? next : prev)->GetValue(), 0.0);
    }
}

TEST_F(PresetSwitch, RestoresTheStepsProgramAndADoubleClickStepsTwice)
{
    ASSERT_TRUE(plug().RestorePreset(0));
    // An edit on top of program 0. It must be gone after the steps, which shows that the switch
    // restores the program's values and does not merely move the index.
    plug().SetParameterFromGUI(Kraxwerke::Synth::kOscVolume1, 0.123);
    doubleClick(g(), 435, 65);
    EXPECT_EQ(plug().GetCurrentPresetIdx(), 2);
    ZorbVexor reference(IPlugInstanceInfo{.mBundleID = ZorbVexor::kBundleID, .mHeadless = true});
    ASSERT_TRUE(reference.RestorePreset(2));
    EXPECT_EQ(param(Kraxwerke::Synth::kOscVolume1), reference.GetParam(Kraxwerke::Synth::kOscVolume1)->Value());
}

// --------------------------------------------------------------- transpose

class TransposeKnob : public PlugSuite {
protected:
    static constexpr int kX = 500, kY = 300;
    void SetUp() override
    {
        PlugSuite::SetUp();
        if (!knob) {
            // The knob is given the address of this picture, and the drag test reads its frame
            // height, so it is kept as a static beside the knob.
            bitmap = load("knobs/KX_Filter_Knob_40px.png", 128);
            knob = attach(new IKxGlobalTransposeKnob(&plug(), kX, kY, Kraxwerke::Synth::kGlobalTranspose, &bitmap));
        }
    }
    static void TearDownTestSuite()
    {
        knob = nullptr;
        PlugSuite::TearDownTestSuite();
    }
    static double normalized() { return plug().GetParam(Kraxwerke::Synth::kGlobalTranspose)->GetNormalized(); }
    static inline IKxGlobalTransposeKnob* knob = nullptr;
    static inline IBitmap bitmap;
};

// The target is the next quarter strictly above the value, so 0.249 goes to 0.25 but 0.25 itself
// goes on to 0.5. From 1.0 it starts over at 0.0.
TEST_F(TransposeKnob, ADoubleClickMovesToTheNextQuarter)
{
    const struct {
        double from, to;
    } rows[] = {{0.0, 0.25}, {0.249, 0.25}, {0.25, 0.5}, {0.3, 0.5}, {0.5, 0.75}, {0.75, 1.0}, {1.0, 0.0}};
    for (const auto& row : rows) {
        knob->SetValueFromPlug(row.from);
        g().OnMouseDblClick(kX + 20, kY + 20, kLeft);
        g().OnMouseUp(kX + 20, kY + 20, kLeft);
        // Quarters are exact in binary, so the knob is compared exactly. The parameter gets a
        // small tolerance for converting to its own range and back.
        EXPECT_EQ(knob->GetValue(), row.to) << row.from;
        EXPECT_NEAR(normalized(), row.to, 1e-12) << row.from;
    }
}

// Below zero there is no next quarter: the value comes back unchanged, both from the function and
// through a real double click.
TEST_F(TransposeKnob, ANegativeValueStays)
{
    EXPECT_EQ(IKxGlobalTransposeKnob::nextQuarter(-0.25), -0.25);
    knob->SetValueFromPlug(-0.25);
    g().OnMouseDblClick(kX + 20, kY + 20, kLeft);
    g().OnMouseUp(kX + 20, kY + 20, kLeft);
    EXPECT_EQ(knob->GetValue(), -0.25);
}

TEST_F(TransposeKnob, DraggingTurnsItAsTheStockKnob)
{
    knob->SetValueFromPlug(0.5);
    g().OnMouseDown(kX + 20, kY + 20, kLeft);
    g().OnMouseDrag(kX + 20, kY + 10, kLeft);
    g().OnMouseUp(kX + 20, kY + 10, kLeft);
    // Moving up by 10 pixels raises the value. Full travel is the frame height times the gearing,
    // so the gain is 10 divided by that product.
    const double expected = 0.5 + 10.0 / (bitmap.FrameHeight() * IKnobMultiControl::kDefaultGearing);
    EXPECT_DOUBLE_EQ(knob->GetValue(), expected);
    EXPECT_NEAR(normalized(), expected, 1e-12);
}
