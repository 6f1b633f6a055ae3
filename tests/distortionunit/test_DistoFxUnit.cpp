/*
 * Checks that a unit holding two copies of one effect chain, a display chain that is drawn and an
 * audio chain that is heard, keeps them in step. Tests build a unit with makeUnit, drive it
 * through setParameter, applyCurveAction or the unit-level setters, and then compare the chains
 * with each other, with a lone stage or with a second unit. settingsOf and CurveCopy take the
 * snapshots for this. Many comparisons are bit for bit, and stages carry state from block to
 * block, so both sides of a comparison must be given the same blocks in the same order.
 */
#include "AllocCounter.h"
#include "ChainFixture.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<DistoFxUnit> makeUnit()
{
    auto unit = std::make_unique<DistoFxUnit>();
    unit->init();
    return unit;
}

// Every setting of a chain that a parameter can reach, bypass and fade
// included.
std::vector<double> settingsOf(DistortionFx& fx)
{
    const Distortion& d = fx.getDistortion();
    const DynShaper& s = fx.getDynShaper();
    const SmpRateConverter& r = fx.getSmpRateConverter();
    // Flags and small indices are exact as doubles, so two lists can be compared bit for bit.
    // Curve points and the shaper's smoothed amount are not in the list; a difference there shows
    // only in processed output or in a CurveCopy.
    return {
        d.getAmount(), double(d.getType()), double(d.getDistoMode()), double(d.getCurrentCurve()->interpolation),
        double(d.getBypass()), double(fx.getBitCrasher().getBypass()), fx.getBitCrasher().getQuantization(),
        fx.getNoiseGate().getLevel(), s.getAmount(), double(s.getInvert()), double(s.getType()), double(s.getMode()),
        double(s.getApplyMode()), double(s.isBypassed()), s.getFadeValue(), r.getConversionFactor(),
        double(r.isBypassed()),
    };
}

// The block is taken by value, so the caller's input stays as it was and can be fed to a reference
// afterwards. The chain itself moves on: smoothers and fades keep what this block did to them, so
// a second call with the same input need not give the same output.
StereoBlock processed(DistortionFx& fx, StereoBlock b)
{
    fx.process(b.left.data(), b.right.data(), nullptr, nullptr, b.size());
    return b;
}

bool sameBlock(const StereoBlock& a, const StereoBlock& b)
{
    return sameBits(a.left, b.left) && sameBits(a.right, b.right);
}

// The current curve of a distortion, all three arrays.
struct CurveCopy {
    // The arrays are copied out, not pointed to, so a snapshot keeps its values when the
    // distortion is edited afterwards.
    explicit CurveCopy(const Distortion& d)
    {
        const LookUp& c = *d.getCurrentCurve();
        const int n = c.getPointCount();
        primary.assign(c.primary(), c.primary() + n);
        secondary.assign(c.secondary(), c.secondary() + n);
        working.assign(c.working(), c.working() + n);
        interpolation = c.interpolation;
        polarity = c.polarityMode;
        name = c.name;
    }
    bool operator==(const CurveCopy& o) const
    {
        return sameBits(primary, o.primary) && sameBits(secondary, o.secondary) && sameBits(working, o.working) &&
               interpolation == o.interpolation && polarity == o.polarity && name == o.name;
    }
    std::vector<double> primary, secondary, working;
    int interpolation, polarity;
    std::string name;
};

// Point edits a user might make, applied alike to every distortion given.
void editPoints(std::initializer_list<Distortion*> targets)
{
    // The curve must have more than 400 points for these indices. The action test demands that
    // each action alters the primary points, so the edits have to leave each of them something to
    // change.
    for (Distortion* d : targets) {
        d->setLutValue(10, 0.9);
        d->setLutValue(200, -0.35);
        d->setLutValue(255, 0.02);
        d->setLutValue(400, 0.6);
    }
}

} // namespace

TEST(DistoFxUnit, InitGivesBothDistortionsTheCatalogueCurves)
{
    auto unit = makeUnit();
    const DistortionDataProvider& p = unit->getDataProvider();
    // The curves are references into the unit's own provider, so the unit must outlive this table.
    // An index is sent as type / 42, the selector form setType takes: 29 / 42.0 must come back as
    // 29.
    const struct {
        int type;
        const DistoData& curve;
    } types[] = {{1, p.Compressor}, {29, p.GrimmtockDrive1}, {41, p.CustomCurve26}};
    for (DistortionFx* fx : {&unit->getDisplayChain(), &unit->getAudioChain()}) {
        Distortion& d = fx->getDistortion();
        EXPECT_EQ(d.getType(), 0);
        for (const auto& t : types) {
            d.setType(t.type / 42.0);
            ASSERT_EQ(d.getType(), t.type);
            EXPECT_TRUE(sameBits(d.getCurrentCurve()->primary(), t.curve.data.get(), t.curve.length)) << t.type;
        }
    }
}

TEST(DistoFxUnit, SwitchedOffOnlyTheGateActs)
{
    auto unit = makeUnit();
    setAllActive(*unit);
    // The gate's state moves the same with any input, so a lone gate fed
    // blocks of the same lengths stays in step with the chain's.
    NoiseGate lone;
    lone.setThreshold(0.5);
    auto gate = [&lone](StereoBlock b) {
        double* block[2] = {b.left.data(), b.right.data()};
        lone.process(block, block, b.size());
        return b;
    };
    DistortionFx& audio = unit->getAudioChain();
    const StereoBlock first(256, 41);
    // Both outputs are dropped: this block only brings the chain's gate and the lone one to the
    // same state, and lifts the shaper's smoothed amount off zero so that there is a depth to
    // fade.
    processed(audio, first);
    gate(first);

    ASSERT_TRUE(unit->setParameter(Synth::kDistortionOnOff, 0.0));
    const StereoBlock second(600, 42);
    const StereoBlock out = processed(audio, second);
    const StereoBlock gated = gate(second);
    // The shaper fades its depth over 500 frames; the rest switched at once.
    for (std::size_t i = 499; i < 600; ++i) {
        // The fade value is 0.998 - 0.002 · i, so it reaches 0 at frame 499, the first one where
        // only the gate is left.
        ASSERT_EQ(out.left[i], gated.left[i]) << i;
        ASSERT_EQ(out.right[i], gated.right[i]) << i;
    }
    // Earlier frames must still differ, which shows that the shaper faded and was not cut at once.
    EXPECT_FALSE(sameBlock(out, gated));

    const StereoBlock third(128, 43);
    EXPECT_TRUE(sameBlock(processed(audio, third), gate(third)));
    EXPECT_EQ(audio.getNoiseGate().getLevel(), 0.5);
}

TEST(DistoFxUnit, EveryParameterReachesBothChains)
{
    // Rows are applied one after another to the same unit, and each must change at least one entry
    // of settingsOf. A row whose value equals what the unit already holds at that point fails,
    // which is why the switch goes off first and then on again.
    const TagValue changes[] = {
        {Synth::kDistortionOnOff, 0.0}, {Synth::kDistortionOnOff, 1.0}, {Synth::kDistortion, 0.7},
        {Synth::kDistortionType, 0.5},  {Synth::kDistortionLoudness, 1.0}, {Synth::kDistortionInterpMode, 0.0},
        {Synth::kDynShaper, 0.6},       {Synth::kDynShaperInvert, 1.0},   {Synth::kDynShaperType, 1.0},
        {Synth::kDynShaperMode, 1.0},   {Synth::kDynShaperPosNegBoth, 0.5}, {Synth::kQuantization, 0.3},
        {Synth::kSampleRate, 0.6},      {Synth::kGate, 0.4},
    };
    auto unit = makeUnit();
    DistortionFx& shown = unit->getDisplayChain();
    DistortionFx& audio = unit->getAudioChain();
    for (const TagValue& c : changes) {
        const std::vector<double> before = settingsOf(audio);
        EXPECT_TRUE(unit->setParameter(c.tag, c.value)) << c.tag;
        EXPECT_FALSE(sameBits(settingsOf(audio), before)) << "tag " << c.tag << " changed nothing";
        EXPECT_TRUE(sameBits(settingsOf(shown), settingsOf(audio))) << c.tag;
    }
    // Only the display chain's process runs here, so both saw the same.
    const StereoBlock in(512, 44);
    // Equal settings do not cover what settingsOf leaves out, so the outputs are compared too.
    EXPECT_TRUE(sameBlock(processed(shown, in), processed(audio, in)));

    const std::vector<double> settled = settingsOf(audio);
    for (int tag : {-1, 0, 103, 117, 156, 157, 1000}) {
        EXPECT_FALSE(unit->setParameter(tag, 0.3)) << tag;
        EXPECT_TRUE(sameBits(settingsOf(audio), settled) && sameBits(settingsOf(shown), settled)) << tag;
    }
    for (const TagValue& c : changes) {
        // Infinity is worth its own case: a clamp alone would turn it into a valid end value and
        // accept it. A refused value must leave both chains as they were, not just the audible
        // one.
        for (double bad : {kNaN, kInf, -kInf}) {
            EXPECT_FALSE(unit->setParameter(c.tag, bad)) << c.tag << " " << bad;
            EXPECT_TRUE(sameBits(settingsOf(audio), settled) && sameBits(settingsOf(shown), settled)) << c.tag;
        }
    }
}

TEST(DistoFxUnit, TypeChangeReachesTheDisplayAndTheAudio)
{
    auto unit = makeUnit();
    unit->setParameter(Synth::kDistortion, 0.8);
    unit->setParameter(Synth::kDistortionType, 29 / 42.0);
    EXPECT_EQ(unit->getDisplayChain().getDistortion().getType(), 29);
    EXPECT_EQ(unit->getAudioChain().getDistortion().getType(), 29);

    // The reference is set in the other order, type before amount, so the test also requires that
    // the order of these two makes no difference.
    Distortion lone(unit->getDataProvider());
    lone.init();
    lone.setType(29 / 42.0);
    lone.setAmount(0.8);
    std::vector<double> shown(128), expected(128);
    unit->updateDistoGuiData(shown.data(), 128, nullptr, 0);
    lone.updateGUIData(expected.data(), 128, nullptr, 0);
    EXPECT_TRUE(sameBits(shown, expected));

    // The other stages are neutral at their defaults.
    StereoBlock in(512, 45);
    // This must come before the lone distortion runs, because distort overwrites the input in
    // place while processed works on a copy.
    const StereoBlock out = processed(unit->getAudioChain(), in);
    lone.distort(in.left.data(), in.right.data(), nullptr, in.size());
    EXPECT_TRUE(sameBlock(out, in));
}

TEST(DistoFxUnit, DisplayWorkNeverTouchesTheAudioChain)
{
    // The second unit is never drawn and serves as the reference. The drawn unit's own display
    // chain would not do, since that is the one the drawing works on.
    auto drawn = makeUnit();
    auto quiet = makeUnit();
    for (DistoFxUnit* unit : {drawn.get(), quiet.get()})
        setAllActive(*unit);
    std::vector<double> curve(128), wave(120);
    for (int i = 0; i < 50; ++i) {
        drawn->updateDistoGuiData(curve.data(), 128, wave.data(), 120);
        drawn->updateDynShaperGuiData(curve.data(), 128, wave.data(), 120);
    }
    const StereoBlock in(512, 46);
    EXPECT_TRUE(sameBlock(processed(drawn->getAudioChain(), in), processed(quiet->getAudioChain(), in)));
}

TEST(DistoFxUnit, DisplayCountsBelowOneWriteNothing)
{
    auto unit = makeUnit();
    unit->setParameter(Synth::kDynShaper, 1.0);
    unit->setParameter(Synth::kDistortion, 0.5);
    // The counting below takes a cell that differs from 7.0 as written, so this must be a value
    // the displays do not produce.
    constexpr double kSentinel = 7.0;
    constexpr std::size_t kGuard = 4;
    using Update = void (DistoFxUnit::*)(double*, int, double*, int);
    for (Update update : {&DistoFxUnit::updateDistoGuiData, &DistoFxUnit::updateDynShaperGuiData}) {
        const struct {
            int curveCount, waveCount;
        } rows[] = {{-1, -1}, {128, 0}, {0, 120}};
        for (const auto& row : rows) {
            std::vector<double> curve(128 + 2 * kGuard, kSentinel), wave(120 + 2 * kGuard, kSentinel);
            (unit.get()->*update)(curve.data() + kGuard, row.curveCount, wave.data() + kGuard, row.waveCount);
            auto written = [](const std::vector<double>& v) {
                std::size_t n = 0;
                for (double x : v)
                    n += x != kSentinel;
                return n;
            };
            // 128 changed cells with the four guard cells on each side intact means that exactly
            // the inner 128 were written.
            const std::size_t curveWritten = written(curve), waveWritten = written(wave);
            EXPECT_EQ(curveWritten, row.curveCount > 0 ? 128u : 0u) << row.curveCount;
            EXPECT_EQ(waveWritten, row.waveCount > 0 ? 120u : 0u) << row.waveCount;
            for (std::size_t g = 0; g < kGuard; ++g) {
                EXPECT_EQ(curve[g], kSentinel);
                EXPECT_EQ(curve[curve.size() - 1 - g], kSentinel);
                EXPECT_EQ(wave[g], kSentinel);
                EXPECT_EQ(wave[wave.size() - 1 - g], kSentinel);
            }
        }
    }

    // The curve display counts in 16 bits: 70000 points are held to 65535.
    std::vector<double> many(70000, kSentinel);
    // Cutting the count to its low 16 bits would instead draw 70000 - 65536 = 4464 points. The
    // cell at index 65535 is the first that must stay unwritten.
    unit->updateDistoGuiData(many.data(), 70000, nullptr, 0);
    std::size_t changed = 0;
    for (double x : many)
        changed += x != kSentinel;
    EXPECT_EQ(changed, 65535u);
    EXPECT_EQ(many[65535], kSentinel);
}

TEST(DistoFxUnit, AddNoiseIsDrawnOnceAndCopied)
{
    auto unit = makeUnit();
    unit->setParameter(Synth::kDistortionType, 29 / 42.0);
    Distortion& shown = unit->getDisplayChain().getDistortion();
    Distortion& audio = unit->getAudioChain().getDistortion();

    std::vector<double> firstDelta;
    for (int call = 0; call < 2; ++call) {
        const CurveCopy before(shown);
        unit->applyCurveAction(Types::kDistoCurveAddNoise);
        const CurveCopy after(shown);
        // Two separate random draws would leave the chains with different curves, so equality of
        // all three arrays shows that one draw was shared.
        EXPECT_TRUE(after == CurveCopy(audio)) << call;
        std::vector<double> delta;
        for (std::size_t k = 0; k < after.primary.size(); ++k) {
            const double moved = after.primary[k] - before.primary[k];
            // A point moves by at most 0.0777 and stays within -1 to 1. From a start value of
            // 0.99, for example, the upper limit allows a rise of only 0.01.
            ASSERT_LE(std::fabs(moved), 0.0777) << k;
            ASSERT_TRUE(after.primary[k] >= -1.0 && after.primary[k] <= 1.0) << k;
            delta.push_back(moved);
        }
        if (call == 0)
            firstDelta = delta;
        else
            EXPECT_NE(delta, firstDelta);
    }
}

TEST(DistoFxUnit, CurveActionsEqualTheActionOnALoneDistortion)
{
    for (Types::eDistoCurveAction action :
         {Types::kDistoCurveRestore, Types::kDistoCurveNormalize, Types::kDistoCurveSmooth,
          Types::kDistoCurveSmoothZeroCrossing, Types::kDistoCurveQuantize, Types::kDistoCurveReset}) {
        auto unit = makeUnit();
        unit->setParameter(Synth::kDistortionType, 29 / 42.0);
        Distortion& shown = unit->getDisplayChain().getDistortion();
        Distortion& audio = unit->getAudioChain().getDistortion();
        Distortion lone(unit->getDataProvider());
        lone.init();
        lone.setType(29 / 42.0);
        editPoints({&shown, &audio, &lone});
        const CurveCopy edited(shown);

        unit->applyCurveAction(action);
        lone.dataAction(action);
        const CurveCopy result(shown);
        // Without a visible change, the equalities below would also hold for an action that does
        // nothing.
        EXPECT_FALSE(sameBits(result.primary, edited.primary)) << action;
        EXPECT_TRUE(sameBits(result.primary, CurveCopy(lone).primary)) << action;
        EXPECT_TRUE(result == CurveCopy(audio)) << action;
    }

    // No action: neither curve changes.
    for (int action : {int(Types::kDistoCurveNone), 6, -1, 99}) {
        auto unit = makeUnit();
        Distortion& shown = unit->getDisplayChain().getDistortion();
        Distortion& audio = unit->getAudioChain().getDistortion();
        // Only the display curve is edited, so the two chains differ on purpose. A call that
        // skipped the action but still copied the display curve across would show up as a change
        // in the audio curve.
        editPoints({&shown});
        const CurveCopy before(shown), audioBefore(audio);
        unit->applyCurveAction(action);
        EXPECT_TRUE(CurveCopy(shown) == before) << action;
        EXPECT_TRUE(CurveCopy(audio) == audioBefore) << action;
    }
}

TEST(DistoFxUnit, AudioPathAllocatesNothing)
{
    auto unit = makeUnit();
    setAllActive(*unit);
    unit->setBlockSize(512);
    StereoBlock b(512, 47);
    const std::vector<double> sideA = ramp(512), sideB = ramp(512);
    // Counting starts only after the unit, the block and the ramps have taken their memory. The
    // actions are counted as well because they also rewrite the audio chain's curve.
    AllocCounter::Scope scope;
    unit->getAudioChain().process(b.left.data(), b.right.data(), sideA.data(), sideB.data(), 512);
    for (int action = 0; action <= Types::kDistoCurveNone; ++action)
        unit->applyCurveAction(action);
    EXPECT_EQ(scope.stop(), 0u);
}

TEST(DistoFxUnit, UnitLevelSettersReachBothChains)
{
    auto unit = makeUnit();
    unit->setSampleRate(48000.0);
    unit->setBlockSize(2048);
    unit->setBypass(true);
    for (DistortionFx* fx : {&unit->getDisplayChain(), &unit->getAudioChain()}) {
        EXPECT_EQ(fx->getDynShaper().getSampleRate(), 48000.0);
        EXPECT_EQ(fx->getSmpRateConverter().getSampleRate(), 48000.0);
        // 2048 is above the buffer length of 1024 that the chain tests find after
        // setBlockSize(256), so it shows the length growing with the block size.
        EXPECT_EQ(fx->getSmpRateConverter().getBufferLength(), 2048);
        EXPECT_TRUE(fx->getDistortion().getBypass());
        EXPECT_TRUE(fx->getBitCrasher().getBypass());
        EXPECT_TRUE(fx->getDynShaper().isBypassed());
        EXPECT_TRUE(fx->getSmpRateConverter().isBypassed());
    }
}
