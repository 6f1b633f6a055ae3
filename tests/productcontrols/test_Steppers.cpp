// The step switches of selectors and factory presets, and the transpose knob.

#include "GraphicsTestUtil.h"
#include "ParameterTags.h"
#include "ProductControlsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace pc;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSwitchX = 300, kSwitchY = 300;

// The switch at the demo editor's origin, bound to a record value and the
// drive parameter.
struct ModeProbe : BareEditor {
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

struct Click {
    bool right;
    double after;
};

} // namespace

TEST(ModeSwitch, StepsTheRecordAndThePlugInParameter)
{
    const struct {
        int n;
        bool wrap;
        int last;
        int dir;
        double start;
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
            const size_t before = p.plug.changes.size();
            click(p.g, kSwitchX + 5, kSwitchY + 5, k.right ? kRight : kLeft);
            EXPECT_DOUBLE_EQ(p.u, k.after) << "row " << r << " click " << c;
            ASSERT_EQ(p.plug.changes.size(), before + 1) << "row " << r << " click " << c;
            EXPECT_EQ(p.plug.changes.back().paramIdx, demo::kDrive);
            EXPECT_EQ(p.plug.changes.back().normalized, p.u) << "row " << r << " click " << c;
        }
    }
}

TEST(ModeSwitch, ShowsThePressedFrameUntilReleaseWithoutWritingOnRelease)
{
    ModeProbe p(43, false, kKxSwitchUp, 0.0);
    const IRECT& rect = p.control->GetRECT();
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
    p.g.tick();
    EXPECT_EQ(p.control->GetValue(), 1.0);
    EXPECT_TRUE(showsFrame(2));
    const size_t changes = p.plug.changes.size();
    p.g.OnMouseUp(kSwitchX + 5, kSwitchY + 5, kLeft);
    p.g.tick();
    EXPECT_EQ(p.control->GetValue(), 0.0);
    EXPECT_TRUE(showsFrame(1));
    EXPECT_EQ(p.plug.changes.size(), changes);
}

TEST(ModeSwitch, ADoubleClickStepsTwice)
{
    ModeProbe p(43, false, kKxSwitchUp, 0.0);
    doubleClick(p.g, kSwitchX + 5, kSwitchY + 5);
    EXPECT_DOUBLE_EQ(p.u, 2.0 / 42);
    EXPECT_EQ(p.plug.changes.size(), 2u);
}

// ----------------------------------------------------------------- presets

class PresetSwitch : public PlugSuite {
protected:
    void SetUp() override
    {
        PlugSuite::SetUp();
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
        prev = next = nullptr;
        PlugSuite::TearDownTestSuite();
    }
};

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

TEST_F(TransposeKnob, ADoubleClickMovesToTheNextQuarter)
{
    const struct {
        double from, to;
    } rows[] = {{0.0, 0.25}, {0.249, 0.25}, {0.25, 0.5}, {0.3, 0.5}, {0.5, 0.75}, {0.75, 1.0}, {1.0, 0.0}};
    for (const auto& row : rows) {
        knob->SetValueFromPlug(row.from);
        g().OnMouseDblClick(kX + 20, kY + 20, kLeft);
        g().OnMouseUp(kX + 20, kY + 20, kLeft);
        EXPECT_EQ(knob->GetValue(), row.to) << row.from;
        EXPECT_NEAR(normalized(), row.to, 1e-12) << row.from;
    }
}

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
    const double expected = 0.5 + 10.0 / (bitmap.FrameHeight() * IKnobMultiControl::kDefaultGearing);
    EXPECT_DOUBLE_EQ(knob->GetValue(), expected);
    EXPECT_NEAR(normalized(), expected, 1e-12);
}
