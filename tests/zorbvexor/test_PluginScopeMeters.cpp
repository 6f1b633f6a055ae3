/*
 * Checks what the plug-in shows its user: scope points, zoom text, peak level, level meters and
 * stored draw settings. The plug-in is shared by the suite and restarted before each test, but
 * tab, freeze and zoom are set by the tests themselves. Blocks rendered through PlugRun feed the
 * displays, and local controls are registered to see whether they get marked for redrawing. Those
 * controls are unregistered at the end of a test, since the plug-in outlives them.
 */
#include "PlugRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

constexpr int kBlock = 32;

struct PluginScopeMeters : ::testing::Test {
    static void SetUpTestSuite() { plug = Access::make().release(); }
    static void TearDownTestSuite()
    {
        delete plug;
        plug = nullptr;
    }
    void SetUp() override
    {
        plug->OnActivate(false);
        Access::start(*plug, 44100.0, kBlock);
    }
    static ZorbVexor* plug;
};

ZorbVexor* PluginScopeMeters::plug = nullptr;

} // namespace

TEST_F(PluginScopeMeters, ScopeCapturesTheBlockOutput)
{
    plug->onScopeTab();
    // Lifted before the restart, because a Reset while frozen keeps the write index, as the next
    // test checks.
    plug->setFreeze(false);
    plug->OnActivate(false);
    Access::start(*plug, 44100.0, kBlock); // a fresh ring at write index 0
    PlugRun run(*plug, kBlock);
    run.noteOn(60);
    const uint32_t counter = Access::scope(*plug).sampleCounter();
    ASSERT_EQ(counter % 44, 0u) << "the counter is never reset; this test needs it on a step";
    run.block();
    // A copy, because the next block overwrites run.left.
    const std::vector<double> first = run.left;
    run.block();
    const ScopeFeed& scope = Access::scope(*plug);
    ASSERT_EQ(scope.points().writeIndex(), 2) << "stream samples 0 and 44";
    // A point holds the mean of two neighbouring samples, and one is taken every 44. Sample 44 of
    // the stream is sample 44 - 32 = 12 of the second block.
    EXPECT_DOUBLE_EQ(scope.points().at(0).outputLeft, (first[0] + first[1]) / 2.0);
    EXPECT_DOUBLE_EQ(scope.points().at(1).outputLeft, (run.left[12] + run.left[13]) / 2.0);
    EXPECT_FALSE(scope.points().at(1).cleared);
    run.noteOff(60);
}

TEST_F(PluginScopeMeters, FreezeAndZoomThroughTheController)
{
    ITextControl zoomText(plug);
    Access::setZoomText(*plug, &zoomText);
    for (int i = 0; i < 10; ++i)
        plug->zoomScope(true, 1.0);
    EXPECT_NEAR(Access::scope(*plug).getZoomFactor(), 0.1, 1e-12);
    EXPECT_EQ(zoomText.GetText(), "200 %");
    EXPECT_TRUE(zoomText.IsDirty());
    // Nineteen calls lead from 0.1 to 2.0, a step of 0.1 each. The text runs the other way: 200 %
    // at the smallest factor, 10 % at the largest.
    for (int i = 0; i < 19; ++i)
        plug->zoomScope(false, 1.0);
    EXPECT_NEAR(Access::scope(*plug).getZoomFactor(), 2.0, 1e-12);
    EXPECT_EQ(zoomText.GetText(), "10 %");
    Access::setZoomText(*plug, nullptr);

    plug->setFreeze(true);
    // Read before the tab is shown, so the checks below cover the tab change as well as the block
    // and the Reset.
    const uint16_t index = Access::scope(*plug).points().writeIndex();
    plug->onScopeTab();
    PlugRun run(*plug, kBlock);
    run.block();
    EXPECT_EQ(Access::scope(*plug).points().writeIndex(), index);
    plug->Reset();
    EXPECT_EQ(Access::scope(*plug).points().writeIndex(), index) << "initVisBuffer while frozen";
    plug->setFreeze(false);
    // No block runs after the freeze is lifted, so the 20 points come from setFreeze itself.
    EXPECT_EQ(Access::scope(*plug).points().writeIndex(), static_cast<uint16_t>(index + 20));
}

TEST_F(PluginScopeMeters, PeaksAreLimitedAndResetAtABlockWhilePlaying)
{
    ITextControl maxLevelText(plug);
    Access::setMaxLevelText(*plug, &maxLevelText);
    double left[1] = {5.0}, right[1] = {0.0};
    Access::detectMaxLevels(*plug, left, right, 1);
    // The limit is written back into the caller's buffer, and the peak records the limited value,
    // not 5.0.
    EXPECT_EQ(left[0], 3.1622777);
    EXPECT_EQ(plug->GetMaxSampleValue(), 3.1622777);
    EXPECT_TRUE(maxLevelText.IsDirty());

    // Playing: the next block serves the reset and redraws the text.
    maxLevelText.SetClean();
    plug->ResetMaxLevels();
    // During playback the call only leaves a request, so the old peak still stands until a block
    // has run.
    EXPECT_EQ(plug->GetMaxSampleValue(), 3.1622777);
    PlugRun run(*plug, kBlock);
    run.block();
    // No note is played in this test, so the block adds no peak of its own after the reset.
    EXPECT_EQ(plug->GetMaxSampleValue(), 0.0);
    EXPECT_TRUE(maxLevelText.IsDirty());

    // The peak is taken from the magnitude, so a negative sample counts as 0.5.
    left[0] = -0.5;
    Access::detectMaxLevels(*plug, left, right, 1);
    EXPECT_EQ(plug->GetMaxSampleValue(), 0.5);

    // Idle: at once.
    plug->OnActivate(false);
    // With playback stopped no block would come to serve a request.
    plug->ResetMaxLevels();
    EXPECT_EQ(plug->GetMaxSampleValue(), 0.0);
    Access::setMaxLevelText(*plug, nullptr);
}

TEST_F(PluginScopeMeters, MetersFollowTheOutputOnTheAboutTab)
{
    IControl eyeLeft(plug), eyeRight(plug);
    Access::setVuEyes(*plug, &eyeLeft, &eyeRight);
    plug->onAboutTab();
    PlugRun run(*plug, kBlock);
    run.noteOn(36);
    run.seconds(0.2);
    EXPECT_GT(Access::meterFollower(*plug).getLeftLevel(), 0.0);
    EXPECT_TRUE(eyeLeft.IsDirty());
    EXPECT_TRUE(eyeRight.IsDirty());

    // The idle hook lets the level fall by the whole steps of rate * release / 20.
    const double before = Access::meterFollower(*plug).getLeftLevel();
    plug->updateVuMeters();
    // 44100 * 0.5 / 20 = 1102.5, cut to 1102 steps. Together they scale the level by exp(-1102 /
    // 22050), about 0.951.
    const double steps = 1102.0;
    EXPECT_NEAR(Access::meterFollower(*plug).getLeftLevel(), before * std::pow(std::exp(-1.0 / 22050.0), steps),
                1e-12);
    plug->onPlugTab();
    const double held = Access::meterFollower(*plug).getLeftLevel();
    plug->updateVuMeters();
    EXPECT_EQ(Access::meterFollower(*plug).getLeftLevel(), held) << "only while the about tab is shown";
    run.noteOff(36);
    Access::setVuEyes(*plug, nullptr, nullptr);
}

TEST_F(PluginScopeMeters, StoredDrawSettings)
{
    plug->setDrawMode(kKxScopeDrawFilled);
    EXPECT_EQ(plug->getDrawMode(), kKxScopeDrawFilled);
    // The mode is stored as a double and cut towards zero, so 1.9 gives 1 and -0.5 gives 0. NaN
    // and 1e300 must be caught before the conversion to int, which C++ leaves undefined for them;
    // they give -1.
    const struct {
        double stored;
        int mode;
    } rows[] = {{1.9, 1}, {0.0, 0}, {std::numeric_limits<double>::quiet_NaN(), -1}, {1e300, -1}, {-0.5, 0}};
    for (const auto& row : rows) {
        Access::config(*plug).scopeDrawMode = row.stored;
        EXPECT_EQ(static_cast<int>(plug->getDrawMode()), row.mode) << row.stored;
    }
    // Just below 1.0 still counts as off, so the stored value isn't rounded.
    plug->setDrawInputSignal(0.999);
    EXPECT_FALSE(plug->doDrawInputSignal());
    plug->setDrawInputSignal(1.0);
    EXPECT_TRUE(plug->doDrawInputSignal());
    plug->setDrawOutputSignal(0.0);
    EXPECT_FALSE(plug->doDrawOutputSignal());
    plug->setDrawOutputSignal(1.0);
    EXPECT_TRUE(plug->doDrawOutputSignal());
}
