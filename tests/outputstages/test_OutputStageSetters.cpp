/*
 * Drives the four output units through two table-driven suites. The first hands each listed setter
 * a bad argument and compares the getters with expected values, or with a second run that leaves
 * the argument out. The second runs each unit for eight blocks with its settings changed between
 * them and requires an allocation count of zero. Table rows hold functions that build a new unit
 * on each run, so no state passes from one case to the next.
 */
#include "BitCrasher.h"
#include "NoiseGate.h"
#include "Saturator.h"
#include "SoftClipper.h"

#include "AllocCounter.h"
#include "OutputStageFixture.h"
#include "SharedProvider.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

// What a unit shows through its getters after its setter has run.
using Observation = std::vector<double>;

// Every setter starts from a unit that was given kPrior, so a refused
// argument shows as the state kPrior left.
constexpr double kPrior = 0.3;

// run builds its own unit, applies the argument if there is one and returns what the getters show.
// Calling it with nullopt therefore gives the reference state for an argument that must be
// refused.
struct Setter {
    const char* name;
    bool takesDouble;
    std::function<Observation(std::optional<double>)> run;
};

const Setter kSaturatorAmount{"Saturator_setAmount", true, [](std::optional<double> arg) {
    Saturator s(Types::kOutputSaturation);
    s.setAmount(kPrior);
    if (arg)
        s.setAmount(*arg);
    return Observation{s.getAmount()};
}};
const Setter kSaturatorThreshold{"Saturator_setDryWetThreshold", true, [](std::optional<double> arg) {
    Saturator s(Types::kOutputSaturation);
    s.setDryWetThreshold(kPrior);
    if (arg)
        s.setDryWetThreshold(*arg);
    return Observation{s.getDryWetThreshold(), s.getReciprocalThreshold()};
}};
const Setter kSaturatorMode{"Saturator_setMode", true, [](std::optional<double> arg) {
    Saturator s(Types::kOutputSaturation);
    s.setMode(kPrior);
    if (arg)
        s.setMode(*arg);
    return Observation{static_cast<double>(s.getMode()), s.getSaturationFactor()};
}};
const Setter kClipperThreshold{"SoftClipper_setThreshold", true, [](std::optional<double> arg) {
    SoftClipper c;
    c.setThreshold(kPrior);
    if (arg)
        c.setThreshold(*arg);
    return Observation{c.getThreshold()};
}};
// Begins from the clipper's default mode instead of kPrior. The argument is cast to int, which is
// undefined for NaN and infinities, so the non-finite rows leave this setter out.
const Setter kClipperMode{"SoftClipper_setMode", false, [](std::optional<double> arg) {
    SoftClipper c;
    if (arg)
        c.setMode(static_cast<int>(*arg));
    return Observation{static_cast<double>(c.getMode())};
}};
const Setter kGateThreshold{"NoiseGate_setThreshold", true, [](std::optional<double> arg) {
    NoiseGate g;
    g.setThreshold(kPrior);
    if (arg)
        g.setThreshold(*arg);
    return Observation{g.getLevel(), g.getThreshold()};
}};
const Setter kCrusherQuantization{"BitCrasher_setQuantization", true, [](std::optional<double> arg) {
    BitCrasher b;
    // The return value is observed too: it equals the levels, and after a refused argument it must
    // still match what the call with kPrior returned.
    double returned = b.setQuantization(kPrior);
    if (arg)
        returned = b.setQuantization(*arg);
    return Observation{b.getBitDepth(), b.getLevels(), returned};
}};

struct BadArgument {
    std::string name;
    const Setter* setter;
    double argument;
    // nullopt: the argument changes nothing.
    std::optional<Observation> expected;

    friend void PrintTo(const BadArgument& row, std::ostream* os) { *os << row.name << "(" << row.argument << ")"; }
};

std::vector<BadArgument> badArguments()
{
    std::vector<BadArgument> rows = {
        {"below", &kSaturatorAmount, -0.5, Observation{0.0}},
        {"above", &kSaturatorAmount, 1.5, Observation{1.0}},
        // At 0 the reciprocal is 0 rather than infinite, so the blend never applies.
        {"below", &kSaturatorThreshold, -1.0, Observation{0.0, 0.0}},
        {"above", &kSaturatorThreshold, 2.0, Observation{1.0, 1.0}},
        {"below", &kClipperThreshold, -0.1, Observation{0.0}},
        {"above", &kClipperThreshold, 1.5, Observation{1.0}},
        {"below", &kClipperMode, -3.0, Observation{0.0}},
        {"above", &kClipperMode, 7.0, Observation{1.0}},
        // Held before the fourth power: not 0.0625.
        {"below", &kGateThreshold, -0.5, Observation{0.0, 0.0}},
        {"above", &kGateThreshold, 1.2, Observation{1.0, 1.0}},
        {"below", &kCrusherQuantization, -1.0, Observation{1.0, 2.0, 2.0}},
        {"above", &kCrusherQuantization, 2.0, Observation{64.0, 0x1p64, 0x1p64}},
    };
    // Infinities are refused like NaN, not held to the nearest end: 1.5 as an amount gives 1, but
    // infinity leaves 0.3.
    const struct {
        const char* name;
        double value;
    } nonFinite[] = {{"nan", std::numeric_limits<double>::quiet_NaN()},
                     {"inf", std::numeric_limits<double>::infinity()},
                     {"minusinf", -std::numeric_limits<double>::infinity()}};
    for (const Setter* setter : {&kSaturatorAmount, &kSaturatorThreshold, &kSaturatorMode, &kClipperThreshold,
                                 &kGateThreshold, &kCrusherQuantization})
        for (const auto& v : nonFinite)
            rows.push_back({v.name, setter, v.value, std::nullopt});
    // Test names must be unique within the suite and may hold only letters, digits and
    // underscores; "below" and "nan" recur for several setters, so the setter's name goes in
    // front.
    for (BadArgument& row : rows)
        row.name = std::string(row.setter->name) + "_" + row.name;
    return rows;
}

class BadArguments : public testing::TestWithParam<BadArgument> {};

} // namespace

TEST_P(BadArguments, AreHeldToRangeOrIgnored)
{
    const BadArgument& row = GetParam();
    const Observation seen = row.setter->run(row.argument);
    // Computed by the same function rather than written out, so derived values such as the
    // reciprocal match exactly. A stored NaN would fail here, since NaN never equals itself.
    const Observation expected = row.expected ? *row.expected : row.setter->run(std::nullopt);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(OutputStages, BadArguments, testing::ValuesIn(badArguments()),
                         [](const testing::TestParamInfo<BadArgument>& info) { return info.param.name; });

namespace {

constexpr int kBlockFrames = 512;
constexpr int kBlocks = 8;

// Setters of every kind between the blocks, as the main thread would call them.
double settingFor(int block)
{
    // Gives 0, 1/3, 2/3, 1 and then repeats, so eight blocks meet both ends of the range twice.
    return (block % 4) / 3.0;
}

struct Stage {
    const char* name;
    std::function<void(StereoBlock&)> run; // set up, then the armed part

    friend void PrintTo(const Stage& stage, std::ostream* os) { *os << stage.name; }
};

const Stage kStages[] = {
    {"Saturator", [](StereoBlock& b) {
         Saturator s(Types::kOutputSaturation);
         s.init(sharedProvider());
         s.setBlockSize(kBlockFrames);
         // Opened only after construction, init and the first setBlockSize, which are free to
         // allocate; from here on neither setters nor process may.
         AllocCounter::Scope scope;
         for (int k = 0; k < kBlocks; ++k) {
             // The added 0.1 keeps the amount above 0, where process would leave the block alone;
             // the fourth block asks for 1.1 and is held to 1.
             s.setAmount(settingFor(k) + 0.1);
             s.setDryWetThreshold(settingFor(k + 1));
             s.setMode(0.0);
             // Asking again for a size already provided for must not allocate.
             s.setBlockSize(kBlockFrames);
             s.setBypass(k % 2 == 1);
             s.setSampleRate(48000.0);
             s.process(b.data(), kBlockFrames);
         }
         EXPECT_EQ(scope.stop(), 0u);
     }},
    {"SoftClipper", [](StereoBlock& b) {
         SoftClipper c;
         AllocCounter::Scope scope;
         for (int k = 0; k < kBlocks; ++k) {
             c.setThreshold(settingFor(k));
             c.setMode(k == 5 ? 0 : 1);
             c.process(b.data(), b.data(), kBlockFrames);
         }
         EXPECT_EQ(scope.stop(), 0u);
     }},
    {"NoiseGate", [](StereoBlock& b) {
         NoiseGate g;
         AllocCounter::Scope scope;
         for (int k = 0; k < kBlocks; ++k) {
             // Levels run from 0 to 0.5; in blocks 0 and 4 the level is 0 and the gate writes
             // nothing.
             g.setThreshold(settingFor(k) * 0.5);
             g.process(b.data(), b.data(), kBlockFrames);
         }
         EXPECT_EQ(scope.stop(), 0u);
     }},
    {"BitCrasher", [](StereoBlock& b) {
         BitCrasher c;
         AllocCounter::Scope scope;
         for (int k = 0; k < kBlocks; ++k) {
             c.setQuantization(settingFor(k));
             c.setBypass(k == 6);
             c.process(b.data(), kBlockFrames);
         }
         EXPECT_EQ(scope.stop(), 0u);
     }},
};

class NoAllocation : public testing::TestWithParam<Stage> {};

} // namespace

TEST_P(NoAllocation, ProcessWithSettersBetweenBlocks)
{
    // The vectors are allocated here, before the stage opens its count. Blocks are processed in
    // place, so each one works on the output of the one before.
    StereoBlock block = stereoNoise(kBlockFrames, 1.0, 111);
    GetParam().run(block);
}

INSTANTIATE_TEST_SUITE_P(OutputStages, NoAllocation, testing::ValuesIn(kStages),
                         [](const testing::TestParamInfo<Stage>& info) { return std::string(info.param.name); });
