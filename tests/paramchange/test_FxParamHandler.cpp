/*
 * Each test changes parameters through SetParameterFromGUI and then reads the outcome from the
 * parameter, the program record or the processing unit. Settings shared by two objects are first
 * stormed with seeded values and compared with each other, then set to fixed values that are read
 * from each object. Tables of inputs and expected results cover the switches, the clipper mode and
 * the phaser's tempo sync. Order matters where one setting overwrites another: sync recomputes the
 * phaser's rate, so the tests set the rate first and the sync last.
 */
#include "PlugFixture.h"
#include "UnitsAgree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Seeded values on tags first..last, in tag order.
void setRandomly(ZorbVexor& plug, int first, int last, unsigned seed)
{
    // Values are drawn from tag 0 up so that the vector can be indexed by tag; those below first
    // go unused. For tags 5 to 8, nine values are drawn and the last four are applied.
    const std::vector<double> values = randomValues(seed, last + 1);
    for (int tag = first; tag <= last; ++tag)
        plug.SetParameterFromGUI(tag, values[static_cast<std::size_t>(tag)]);
}

} // namespace

TEST(FxParamHandler, EveryTagStoresItsParameterValue)
{
    auto plug = Access::make();
    const std::vector<double> values = randomValues(99, Tags::kNumUsedParams);
    for (int tag = Tags::kBassAmount; tag < Tags::kNumUsedParams; ++tag) {
        plug->SetParameterFromGUI(tag, values[static_cast<std::size_t>(tag)]);
        // The check follows each change at once. After the whole loop it could also see what later
        // tags did to earlier fields, as the phaser's sync does to its rate.
        EXPECT_TRUE(recordHoldsParameter(*plug, tag));
    }
    // The filter effect's cutoff is stored in Hz.
    plug->SetParameterFromGUI(Tags::kFilterCutoff, 1.0);
    EXPECT_EQ(recordField(*plug, Tags::kFilterCutoff), 21000.0);
    EXPECT_EQ(Access::filterUnit(*plug).getCutoff(), 21000.0);
}

TEST(FxParamHandler, BothDistortionChainsTakeEverySetting)
{
    auto plug = Access::make();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // One plug-in serves all the seeds, so from the second round on the settings change from
        // arbitrary earlier values and not just from the defaults.
        setRandomly(*plug, Tags::kDistortionOnOff, Tags::kGate, seed);
        ASSERT_TRUE(distortionChainsAgree(*plug)) << "seed " << seed;
    }
    // Exactly 0 switches the unit off; any other value inverts the shaper.
    plug->SetParameterFromGUI(Tags::kDistortionOnOff, 0.0);
    // A value this small tells "anything but 0" apart from rounding, which would turn 0.001 into
    // off.
    plug->SetParameterFromGUI(Tags::kDynShaperInvert, 0.001);
    for (const Kraxwerke::DistortionFx* chain : {&Access::distoFxUnit(*plug).getDisplayChain(),
                                                 &Access::distoFxUnit(*plug).getAudioChain()}) {
        EXPECT_TRUE(chain->getDistortion().getBypass());
        EXPECT_TRUE(chain->getDynShaper().getInvert());
    }
}

TEST(FxParamHandler, BothFilterUnitsTakeEverySetting)
{
    auto plug = Access::make();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        setRandomly(*plug, Tags::kFilterOnOff, Tags::kFilterTransition, seed);
        ASSERT_TRUE(filterUnitsAgree(*plug)) << "seed " << seed;
    }
    plug->SetParameterFromGUI(Tags::kFilterInputDrive, 0.37);
    EXPECT_EQ(Access::filterUnit(*plug).getInputDrive().getAmount(), 0.37);
    EXPECT_EQ(Access::bassLayerFilterUnit(*plug).getInputDrive().getAmount(), 0.37);

    // filterUnitsAgree has no row for this setting, so both objects are read directly.
    plug->SetParameterFromGUI(Tags::kDumpExpand, 0.8);
    EXPECT_EQ(Access::dumpExpand(*plug).getDumpExpand(), 0.8);
    EXPECT_EQ(Access::bassLayerDumpExpand(*plug).getDumpExpand(), 0.8);
}

TEST(FxParamHandler, OnlyExactlyZeroBypasses)
{
    auto plug = Access::make();
    // Each switch governs two units. Pointers to their common base let one table hold filters and
    // modulation effects alike.
    const struct {
        int tag;
        std::vector<const Kraxwerke::AudioProcessingUnit*> units;
    } switches[] = {
        {Tags::kFilterOnOff, {&Access::filterUnit(*plug), &Access::bassLayerFilterUnit(*plug)}},
        {Tags::kModulationOnOff, {&Access::ringModulator(*plug), &Access::phaser(*plug)}},
    };
    for (const auto& s : switches) {
        plug->SetParameterFromGUI(s.tag, 0.0);
        for (const auto* unit : s.units)
            EXPECT_TRUE(unit->isBypassed()) << "tag " << s.tag;
        // The units were just seen bypassed, so this half shows that they leave the bypass again
        // and did not merely start outside it.
        plug->SetParameterFromGUI(s.tag, 0.001);
        for (const auto* unit : s.units)
            EXPECT_FALSE(unit->isBypassed()) << "tag " << s.tag;
    }
}

TEST(FxParamHandler, SingleUnitSettings)
{
    // Units set directly, for the settings a unit maps on its own.
    Kraxwerke::Phaser phaser;
    // The expected feedback and gains come from units that are given the same inputs directly. The
    // test therefore holds for whatever mapping a unit applies, and checks that the handler passes
    // the parameter on unaltered.
    phaser.setFeedback(0.6);
    Kraxwerke::Equalizer equalizer;
    equalizer.setBassAmount(0.8);
    equalizer.setMidAmount(0.1);
    equalizer.setHighAmount(0.3);

    auto plug = Access::make();
    plug->SetParameterFromGUI(Tags::kBassAmount, 0.8);
    plug->SetParameterFromGUI(Tags::kMidAmount, 0.1);
    plug->SetParameterFromGUI(Tags::kHighAmount, 0.3);
    EXPECT_EQ(Access::equalizer(*plug).getBassGainDb(), equalizer.getBassGainDb());
    EXPECT_EQ(Access::equalizer(*plug).getMidGainDb(), equalizer.getMidGainDb());
    EXPECT_EQ(Access::equalizer(*plug).getHighGainDb(), equalizer.getHighGainDb());

    plug->SetParameterFromGUI(Tags::kRingModulationAmount, 0.4);
    plug->SetParameterFromGUI(Tags::kRingModulationFrequency, 0.25);
    plug->SetParameterFromGUI(Tags::kPhaserFeedback, 0.6);
    plug->SetParameterFromGUI(Tags::kPhaserRate, 0.3);
    plug->SetParameterFromGUI(Tags::kSaturation, 0.7);
    plug->SetParameterFromGUI(Tags::kLimiterLevel, 0.45);
    EXPECT_EQ(Access::ringModulator(*plug).getAmount(), 0.4);
    EXPECT_EQ(Access::ringModulator(*plug).getFrequency(), 0.25);
    EXPECT_EQ(Access::phaser(*plug).getFeedback(), phaser.getFeedback());
    EXPECT_EQ(Access::phaser(*plug).getRate(), 0.3);
    EXPECT_EQ(Access::outputSaturator(*plug).getAmount(), 0.7);
    EXPECT_EQ(Access::clipper(*plug).getThreshold(), 0.45);
}

TEST(FxParamHandler, PhaserTempoSync)
{
    // The rate is a share of 20 Hz, and the synced frequency is bpm / 60 times the multiplier. At
    // 120 bpm, 1x gives 2 / 20 = 0.1 and 8x gives 16 / 20 = 0.8; 16x would give 32 / 20 = 1.6 and
    // is held to 1.0.
    const struct {
        double sync;
        double rate; // the rate parameter and field afterwards
    } cases[] = {
        {0.0, 0.3},       // off: the user's rate stays
        {0.5, 0.1},       // 1x at 120 bpm: 2 Hz
        {8.0 / 9.0, 0.8}, // 8x: 16 Hz
        {1.0, 1.0},       // 16x: 32 Hz, held to the 20 Hz top
    };
    auto plug = Access::make();
    for (const auto& c : cases) {
        // Sync goes off first so that the previous case's multiplier is not in force while 0.3 is
        // stored.
        plug->SetParameterFromGUI(Tags::kPhaserTempoSync, 0.0);
        plug->SetParameterFromGUI(Tags::kPhaserRate, 0.3);
        plug->SetParameterFromGUI(Tags::kPhaserTempoSync, c.sync);
        EXPECT_DOUBLE_EQ(paramValue(*plug, Tags::kPhaserRate), c.rate) << c.sync;
        EXPECT_DOUBLE_EQ(recordField(*plug, Tags::kPhaserRate), c.rate) << c.sync;
        EXPECT_DOUBLE_EQ(Access::phaser(*plug).getRate(), c.rate) << c.sync;
    }

    // The same rule, run from the sync action.
    preset(*plug, Tags::kPhaserRate, 0.3);
    preset(*plug, Tags::kPhaserTempoSync, 0.5);
    plug->onTempoSyncAction();
    EXPECT_DOUBLE_EQ(paramValue(*plug, Tags::kPhaserRate), 0.1);
    EXPECT_DOUBLE_EQ(Access::phaser(*plug).getRate(), 0.1);
}

TEST(FxParamHandler, ClipperModeRoundsToTheNearest)
{
    // 0.49 and 0.5 pin the switching point, with the half going up. The order also leads from mode
    // 1 back to 0 at 0.25, so a mode that could only rise would fail.
    const struct {
        double value;
        int mode;
    } cases[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}, {0.25, 0}, {0.75, 1}};
    auto plug = Access::make();
    for (const auto& c : cases) {
        plug->SetParameterFromGUI(Tags::kLimiterMode, c.value);
        EXPECT_EQ(Access::clipper(*plug).getMode(), c.mode) << c.value;
    }
}

TEST(FxParamHandler, DelaySettingsReapplyTheTempo)
{
    TempoPlug plug(140.0);
    for (int tag = Tags::kTempoDelayAmount; tag <= Tags::kTempoDelaySpread; ++tag) {
        // At 120 bpm a beat lasts 0.5 s, while the plug-in's 140 bpm gives about 0.4286 s.
        // Resetting the delay before each tag means that every setting must hand over the tempo
        // itself and cannot pass on the work of the one before.
        Access::tempoDelay(plug).setTempo(120.0);
        plug.SetParameterFromGUI(tag, 0.5);
        EXPECT_DOUBLE_EQ(Access::tempoDelay(plug).getBeatLength(), 60.0 / 140.0) << "tag " << tag;
    }
}

TEST(FxParamHandler, NonFiniteSelectorValuesCountAsZero)
{
    auto plug = Access::make();
    // Converting NaN or an infinity to an integer is undefined in C++, so a selector has to settle
    // such values before it picks a position.
    for (double bad : {NAN, -INFINITY}) {
        plug->SetParameterFromGUI(Tags::kOsc1LfoTempoSync, 0.0);
        plug->SetParameterFromGUI(Tags::kOscModFrequency1, 0.3);
        plug->SetParameterFromGUI(Tags::kPhaserTempoSync, 0.0);
        plug->SetParameterFromGUI(Tags::kPhaserRate, 0.3);
        // The mode starts at 1, so that reading 0 later shows the bad value was taken as 0 and not
        // just ignored.
        plug->SetParameterFromGUI(Tags::kLimiterMode, 1.0);

        plug->SetParameterFromGUI(Tags::kOsc1LfoTempoSync, bad);
        plug->SetParameterFromGUI(Tags::kPhaserTempoSync, bad);
        plug->SetParameterFromGUI(Tags::kLimiterMode, bad);
        EXPECT_EQ(paramValue(*plug, Tags::kOscModFrequency1), 0.3) << "sync off";
        EXPECT_EQ(paramValue(*plug, Tags::kPhaserRate), 0.3) << "sync off";
        EXPECT_EQ(Access::clipper(*plug).getMode(), 0);
    }
}
