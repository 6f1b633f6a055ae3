/*
 * Tests the two-filter effect unit from its start-up state through its setters to the guards
 * around its process call. Each side has its own filter set and a current type, and the unit
 * stores cutoff, resonance and transition so that a newly chosen filter can take them over. Cutoff
 * and resonance reach the state-variable sections of both sets, but among the library filters they
 * reach only the current ones. Tests start from makeUnit, which turns the drive off, and call
 * settle where leftover glides would blur the result. Setters take effect without a process call;
 * balance and glides advance only as samples run.
 */
#include "AllocCounter.h"
#include "FilterUnitRig.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Kraxwerke;
using namespace FilterUnitRig;

namespace {

TEST(FilterEffectUnitState, AfterConstructionAndInit)
{
    FilterUnit fresh;
    auto inited = makeUnit();
    // Both units go through the same checks: construction alone must already give the full
    // start-up state, with the filters present. The balance coefficient below is where they
    // differ.
    for (const FilterUnit* u : {&fresh, inited.get()}) {
        EXPECT_EQ(u->getFilterType1(), 0);
        EXPECT_EQ(u->getFilterType2(), 8);
        EXPECT_STREQ(u->getLeftFilterTypeText(), "RBJ LowPass");
        EXPECT_STREQ(u->getRightFilterTypeText(), "Chebyshev HighPass 12dB");
        EXPECT_STREQ(u->getLeftFilterShortText(), "RBJ-LP");
        EXPECT_STREQ(u->getRightFilterShortText(), "CH-HP12");
        EXPECT_EQ(u->getFilterTransition(), 1.0);
        EXPECT_STREQ(u->getFilterTransitionText(), "Fast");
        EXPECT_EQ(u->getTransitionSamples(), 512);
        // The library filters start at 20 Hz while the state-variable sections stay at 1000 Hz, as
        // checked further down, until the first cutoff call brings them together.
        EXPECT_EQ(u->getCutoffFreqHz(), 20.0);
        EXPECT_EQ(u->getCutoff(), FilterUnit::kDefaultFilterCutoff);
        EXPECT_EQ(u->getResonance(), FilterUnit::kDefaultFilterResonance);
        const Dsp::Filter* f1 = u->getSelectedDSPFilterL();
        const Dsp::Filter* f2 = u->getSelectedDSPFilterR();
        EXPECT_EQ(f1, u->getFilterSet1().rbjLowPass());
        EXPECT_EQ(f2, u->getFilterSet2().chebyshevHighPass12());
        // The lowest resonance: the Q range is 1/16 to 16, and the stored resonance starts at its
        // bottom.
        EXPECT_EQ(paramOf(f1, Dsp::idQ), 0.0625);
        EXPECT_EQ(paramOf(f2, Dsp::idFrequency), 20.0);
        EXPECT_EQ(paramOf(f2, Dsp::idRippleDb), 0.001);
        EXPECT_EQ(paramOf(f2, Dsp::idOrder), 2.0);
        EXPECT_EQ(u->getFilterSet1().lowPass12().getCutoffFrequency(), 1000.0);
        EXPECT_EQ(u->getFilterSet2().highPass24().second().getCutoffFrequency(), 1000.0);
        EXPECT_EQ(u->getBalanceTarget(), 1.0);
        EXPECT_EQ(u->getBalance(), 0.0);
        EXPECT_EQ(u->getBlockCapacity(), 1024);
    }
    EXPECT_EQ(fresh.getBalanceCoefficient(), 0.99);
    EXPECT_EQ(inited->getBalanceCoefficient(), 0.9777);

    const Saturator& drive = inited->getInputDrive();
    EXPECT_EQ(drive.getType(), Types::kFuzzyFilterDrive);
    EXPECT_EQ(drive.getDryWetThreshold(), 0.25);
    const DistoData& curve = sharedProvider().FuzzyFilterDrive;
    ASSERT_EQ(drive.getCurve().getPointCount(), curve.length);
    for (int i = 0; i < curve.length; ++i)
        ASSERT_EQ(drive.getCurve().primary()[i], curve.data[i]) << i;
}

// The balance glides from 0 toward its target of 1; 1 − a^k passes one half
// at k = ln 0.5 / ln a.
TEST(FilterEffectUnitState, BalanceGlidesFasterAfterInit)
{
    // Blocks of one sample let the balance be read after every step, so the count is exact. The
    // result is -1 if the balance has not passed one half within 1000 samples.
    auto samplesToHalf = [](FilterUnit& u) {
        for (int k = 1; k <= 1000; ++k) {
            double l = 0.0, r = 0.0;
            double* ch[2] = {&l, &r};
            u.process(ch, 1);
            if (u.getBalance() > 0.5)
                return k;
        }
        return -1;
    };
    FilterUnit fresh;
    fresh.getInputDrive().setAmount(0.0);
    // ln 0.5 / ln 0.99 = 68.97, so sample 69 is the first one past one half.
    EXPECT_EQ(samplesToHalf(fresh), 69);
    auto inited = makeUnit();
    // With 0.9777 the crossing lies at 30.7, so sample 31 is the first one past it.
    EXPECT_EQ(samplesToHalf(*inited), 31);
}

// ---------------------------------------------------------------------------

TEST(FilterEffectUnitCutoff, PositionsAndHzReachEveryFilter)
{
    struct Row {
        double x;
        double libraryHz;
        double sectionHz; // the sections hold 20..20000 Hz themselves
    };
    // Up to 1 the argument is a position with the law 10 * 2204^x, so 0.5 gives 10 * 46.9468 =
    // 469.468 Hz. Above 1 it is taken as Hz. The unit then holds the result to 20..21000 Hz, which
    // is why position 0, 10 Hz by the law, also ends at 20.
    const Row rows[] = {
        {0.5, 469.46778377222023, 469.46778377222023},
        {1.0, 21000.0, 20000.0}, // the law gives 22040
        {0.0, 20.0, 20.0},
        {5.0, 20.0, 20.0}, // above 1: Hz
        {1000.0, 1000.0, 1000.0},
        {30000.0, 21000.0, 20000.0},
        {-1.0, 20.0, 20.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        auto u = makeUnit();
        u->setCutoff(row.x);
        EXPECT_NEAR(u->getCutoffFreqHz(), row.libraryHz, 1e-9);
        EXPECT_NEAR(paramOf(u->getSelectedDSPFilterR(), Dsp::idFrequency), row.libraryHz, 1e-9);
        for (const FilterSet* set : {&u->getFilterSet1(), &u->getFilterSet2()}) {
            for (double hz : {set->lowPass12().getCutoffFrequency(), set->highPass12().getCutoffFrequency(),
                              set->bandPass12().getCutoffFrequency(), set->notch12().getCutoffFrequency(),
                              set->lowPass24().first().getCutoffFrequency(),
                              set->lowPass24().second().getCutoffFrequency(),
                              set->highPass24().first().getCutoffFrequency(),
                              set->highPass24().second().getCutoffFrequency()})
                EXPECT_NEAR(hz, row.sectionHz, 1e-9);
        }
    }
}

TEST(FilterEffectUnitCutoff, OnlyTheCurrentLibraryFiltersFollow)
{
    auto u = makeUnit();
    u->setCutoff(3000.0);
    // A library filter that is not selected keeps its old frequency until a type change brings the
    // stored cutoff to it.
    EXPECT_EQ(paramOf(u->getFilterSet1().rbjHighPass(), Dsp::idFrequency), 2000.0); // its default
    EXPECT_EQ(paramOf(u->getFilterSet2().chebyshevLowPass24(), Dsp::idFrequency), 2000.0);
}

// ---------------------------------------------------------------------------

TEST(FilterEffectUnitRezo, ResonanceControlPerType)
{
    struct Row {
        std::vector<int> types;
        double at0, atHalf, at1;
    };
    // The scales differ per design. Q and octaves follow 0.0625 * 256^v, so the middle is 1.
    // Ripple is linear: 0.001 + 0.5 * 11.999 = 6.0005. The band-stop width follows the cutoff law
    // 10 * 2204^v. The Butterworth band-pass uses the same law at (1 - v) / 2, so v = 0.5 gives 10
    // * 2204^0.25 = 68.518 Hz and a higher setting narrows the band.
    const Row rows[] = {
        {{0, 1, 4, 5, 6, 7}, 0.0625, 1.0, 16.0}, // Q, also of the companions
        {{2, 3}, 0.0625, 1.0, 16.0},             // octaves
        {{8, 9, 10, 11}, 0.001, 6.0005, 12.0},   // ripple in dB
        {{12}, 469.4677837722201, 68.51771915148811, 10.0}, // Hz, narrowing
        {{13}, 10.0, 469.4677837722201, 22040.0},
    };
    for (const Row& row : rows) {
        for (int type : row.types) {
            for (auto [v, expected] : {std::pair{0.0, row.at0}, {0.5, row.atHalf}, {1.0, row.at1}}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " v " << v);
                // A new unit for each value keeps one setting from hiding a failure to apply the
                // next.
                auto u = makeUnit();
                u->setFilterType1(sel(type));
                u->setFilterType2(sel(type));
                u->setRezo(v);
                // The tolerance is relative, because the expected values run from 0.001 to 22040.
                EXPECT_NEAR(rezoOf(u->getSelectedDSPFilterL()), expected, expected * 1e-12);
                EXPECT_NEAR(rezoOf(u->getSelectedDSPFilterR()), expected, expected * 1e-12);
            }
        }
    }
}

TEST(FilterEffectUnitRezo, SectionsTakeTheResonanceExceptTheFirst24dBSections)
{
    auto u = makeUnit();
    u->setRezo(0.5);
    for (const FilterSet* set : {&u->getFilterSet1(), &u->getFilterSet2()}) {
        for (double q : {set->lowPass12().getQ(), set->highPass12().getQ(), set->bandPass12().getQ(),
                         set->lowPass24().second().getQ(), set->highPass24().second().getQ()})
            EXPECT_NEAR(q, 5.530330085889911, 1e-12);
        EXPECT_NEAR(set->notch12().getQ(), 5.225, 1e-12);
        EXPECT_EQ(set->lowPass24().first().getQ(), 0.7071);
        EXPECT_EQ(set->highPass24().first().getQ(), 0.7071);
    }
    // Type 12 turns the control around and halves it: (1 - 0.2) / 2 = 0.4. Type 5 passes it
    // through unchanged.
    EXPECT_DOUBLE_EQ(FilterUnit::calcQValue(0.2, 12), 0.4);
    EXPECT_EQ(FilterUnit::calcQValue(0.2, 5), 0.2);
}

TEST(FilterEffectUnitRezo, HelperLeavesFiltersWithoutAResonanceAlone)
{
    Dsp::FilterDesign<Dsp::Butterworth::Design::HighPass<2>, 1> plain;
    // A plain Butterworth high-pass has no Q, width or ripple, so the helper finds nothing to
    // write. The whole parameter set is compared to catch a write to a wrong slot, such as the
    // cutoff. A null filter has to be accepted as well.
    const Dsp::Params before = plain.getParams();
    FilterUnit::setQHelper(&plain, 0, 0.7);
    EXPECT_EQ(plain.getParams(), before);
    FilterUnit::setQHelper(nullptr, 0, 0.7);
}

// ---------------------------------------------------------------------------

TEST(FilterEffectUnitTransition, SelectorGivesSpeedAndLength)
{
    struct Row {
        double x;
        const char* name;
        int samples;
        double selector;
    };
    // The selector snaps to 0, 0.5 or 1: values below 0.25 become Slow, and 0.75 is already Fast.
    // Medium and Fast share the length 512, so the length alone cannot tell them apart; name and
    // selector are checked too.
    const Row rows[] = {
        {0.2, "Slow", 2048, 0.0},   {-1.0, "Slow", 2048, 0.0},  {0.25, "Medium", 512, 0.5},
        {0.5, "Medium", 512, 0.5},  {0.75, "Fast", 512, 1.0},   {1.0, "Fast", 512, 1.0},
        {5.0, "Fast", 512, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        auto u = makeUnit();
        // Runs off the glides left from start-up, so any count found below was started by the
        // setter.
        settle(*u);
        u->setFilterTransition(0.5); // from a known other length
        u->setFilterTransition(0.0);
        u->setFilterTransition(row.x);
        EXPECT_STREQ(u->getFilterTransitionText(), row.name);
        EXPECT_EQ(u->getTransitionSamples(), row.samples);
        EXPECT_EQ(u->getFilterTransition(), row.selector);
        // Both current filters restart their glide with the new length.
        EXPECT_EQ(u->getFilterSet1().rbjLowPass()->getRemainingTransitionSamples(), row.samples);
        // No samples run between the setter and these checks, so the remaining count still equals
        // the whole length.
        EXPECT_EQ(u->getFilterSet1().rbjLowPass()->getTransitionSamples(), row.samples);
        EXPECT_EQ(u->getFilterSet2().chebyshevHighPass12()->getRemainingTransitionSamples(), row.samples);
    }
}

TEST(FilterEffectUnitTransition, ReachesAFilterOnlyWhenATypeChangeSelectsIt)
{
    auto u = makeUnit();
    u->setFilterTransition(0.0);
    // The new length went only to the current filters; this one keeps its initial length until
    // type 11 selects it.
    EXPECT_EQ(u->getFilterSet1().chebyshevLowPass24()->getTransitionSamples(), 512);
    u->setFilterType1(sel(11));
    EXPECT_EQ(u->getFilterSet1().chebyshevLowPass24()->getTransitionSamples(), 2048);
    EXPECT_EQ(u->getFilterSet1().chebyshevLowPass24()->getRemainingTransitionSamples(), 2048);
}

TEST(FilterEffectUnitTypeChange, ChosenFilterTakesTheStoredSettings)
{
    auto u = makeUnit();
    settle(*u);
    u->setCutoff(500.0);
    u->setRezo(0.3);
    u->setFilterTransition(0.0);
    u->setFilterType1(sel(10));
    const auto* chebyshev = u->getFilterSet1().chebyshevLowPass12();
    EXPECT_EQ(u->getSelectedDSPFilterL(), chebyshev);
    EXPECT_EQ(paramOf(chebyshev, Dsp::idFrequency), 500.0);
    // Resonance 0.3 on the ripple scale is 0.001 + 0.3 * 11.999 = 3.6007 dB.
    EXPECT_NEAR(paramOf(chebyshev, Dsp::idRippleDb), 3.6007, 1e-12);
    EXPECT_EQ(paramOf(chebyshev, Dsp::idOrder), 2.0);
    EXPECT_EQ(chebyshev->getTransitionSamples(), 2048);
    EXPECT_STREQ(u->getLeftFilterTypeText(), "Chebyshev LowPass 12dB");

    // The filter it replaced no longer follows, and its glide stands still.
    const auto* rbj = u->getFilterSet1().rbjLowPass();
    // Settling runs 4096 samples, more than the longest glide of 2048. A filter that was still
    // being processed would reach 0, so an unchanged count shows that it stands still.
    const int leftOver = rbj->getRemainingTransitionSamples();
    settle(*u);
    u->setCutoff(2000.0);
    u->setFilterTransition(0.5);
    EXPECT_EQ(paramOf(rbj, Dsp::idFrequency), 500.0);
    EXPECT_EQ(rbj->getRemainingTransitionSamples(), leftOver);
    EXPECT_EQ(rbj->getTransitionSamples(), 2048);

    // Chosen again, it glides afresh to the stored settings.
    u->setFilterType1(sel(0));
    EXPECT_EQ(paramOf(rbj, Dsp::idFrequency), 2000.0);
    EXPECT_EQ(rbj->getTransitionSamples(), 512);
    EXPECT_EQ(rbj->getRemainingTransitionSamples(), 512);
    // The stored cutoff belongs to the unit, not to a filter, and the type change leaves it as it
    // was.
    EXPECT_EQ(u->getCutoffFreqHz(), 2000.0);
}

TEST(FilterEffectUnitTypeChange, StateVariableTypesKeepTheirCompanionInStep)
{
    auto u = makeUnit();
    u->setFilterType1(sel(4));
    u->setFilterType2(sel(7));
    // A state-variable type has no library filter of its own. The selected one is the RBJ filter
    // of the same direction, and it has to follow cutoff and resonance like any other current
    // filter.
    EXPECT_EQ(u->getSelectedDSPFilterL(), u->getFilterSet1().rbjLowPass());
    EXPECT_EQ(u->getSelectedDSPFilterR(), u->getFilterSet2().rbjHighPass());
    u->setCutoff(3300.0);
    u->setRezo(1.0);
    for (const Dsp::Filter* f : {u->getSelectedDSPFilterL(), u->getSelectedDSPFilterR()}) {
        EXPECT_EQ(paramOf(f, Dsp::idFrequency), 3300.0);
        EXPECT_EQ(paramOf(f, Dsp::idQ), 16.0);
    }
    EXPECT_STREQ(u->getLeftFilterShortText(), "SV LP12");
    EXPECT_STREQ(u->getRightFilterShortText(), "SV HP24");
}

TEST(FilterEffectUnitTypeChange, OutOfRangeSelectorRunsTheLowPassUnnamed)
{
    for (double selector : {1.05, -0.05}) {
        SCOPED_TRACE(selector);
        auto u = makeUnit();
        u->setFilterType1(selector);
        u->setFilterType2(selector);
        EXPECT_EQ(u->getSelectedDSPFilterL(), u->getFilterSet1().rbjLowPass());
        // The second side starts as a Chebyshev high-pass, so finding the low-pass here shows that
        // the selector was acted on and not ignored.
        EXPECT_EQ(u->getSelectedDSPFilterR(), u->getFilterSet2().rbjLowPass());
        EXPECT_STREQ(u->getLeftFilterTypeText(), "");
        EXPECT_STREQ(u->getRightFilterShortText(), "");
        Stereo s = Stereo::of(TestSignals::whiteNoise(1024, 0.5, 3));
        run(*u, s);
        for (double y : s.left)
            ASSERT_TRUE(std::isfinite(y));
    }
}

// ---------------------------------------------------------------------------

// Everything a setter may change, so "unchanged" can be checked at once.
struct Snapshot {
    // The selected types decide which filters the parameter sets below come from, so a changed
    // type shows up twice.
    int type1, type2;
    double cutoff, rezo, target, balance, transition, rate;
    int transitionSamples;
    Dsp::Params filter1, filter2;
    // Read from two fixed designs, not from the current ones. They watch the running filters only
    // while the first type is 11 and the second is 8, as in the test below.
    int remaining1, remaining2;

    static Snapshot of(const FilterUnit& u)
    {
        const FilterSet& s1 = u.getFilterSet1();
        const FilterSet& s2 = u.getFilterSet2();
        // The values are matched to the fields by position, so this list has to keep the order of
        // the declarations.
        return {u.getFilterType1(),
                u.getFilterType2(),
                u.getCutoff(),
                u.getResonance(),
                u.getBalanceTarget(),
                u.getBalance(),
                u.getFilterTransition(),
                u.getSampleRate(),
                u.getTransitionSamples(),
                u.getSelectedDSPFilterL()->getParams(),
                u.getSelectedDSPFilterR()->getParams(),
                s1.chebyshevLowPass24()->getRemainingTransitionSamples(),
                s2.chebyshevHighPass12()->getRemainingTransitionSamples()};
    }
    // Compares field by field. A NaN that got into a field also breaks equality, since NaN does
    // not equal itself.
    bool operator==(const Snapshot&) const = default;
};

TEST(FilterEffectUnitBadArguments, NonFiniteValuesChangeNothing)
{
    using Setter = void (FilterUnit::*)(double);
    const Setter setters[] = {&FilterUnit::setCutoff,      &FilterUnit::setCutoffHz,    &FilterUnit::setRezo,
                              &FilterUnit::setFilterType1, &FilterUnit::setFilterType2, &FilterUnit::setFilterMix,
                              &FilterUnit::setFilterTransition};
    auto u = makeUnit();
    // Settings away from their defaults make a setter that falls back to a default visible. Type
    // 11 also points the first glide count at the current filter.
    u->setFilterType1(sel(11));
    u->setCutoff(700.0);
    u->setRezo(0.2);
    u->setFilterMix(0.4);
    u->setFilterTransition(0.3);
    // After this the glide counts are 0 and the balance rests, so even a setter that only restarts
    // a glide changes the snapshot.
    settle(*u);
    const Snapshot before = Snapshot::of(*u);
    for (Setter set : setters)
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL})
            (u.get()->*set)(bad);
    for (double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), HUGE_VAL})
        u->setSampleRate(rate);
    EXPECT_TRUE(Snapshot::of(*u) == before);
    // The snapshot holds the unit's own rate. These two look at filters that are not in use, where
    // a bad rate could otherwise go unnoticed.
    EXPECT_EQ(paramOf(u->getFilterSet2().butterworthBandStop(), Dsp::idSampleRate), kRate);
    EXPECT_EQ(u->getFilterSet1().notch12().getSampleRate(), kRate);

    u->setSampleRate(48000.0);
    EXPECT_EQ(u->getSampleRate(), 48000.0);
    for (const FilterSet* set : {&u->getFilterSet1(), &u->getFilterSet2()}) {
        // A valid rate goes to every design in both sets, in contrast to the cutoff, which waits
        // for selection.
        for (int t = 0; t < Types::kNumFilterTypes; ++t)
            EXPECT_EQ(paramOf(set->getFilter(static_cast<Types::eFilterType>(t)), Dsp::idSampleRate), 48000.0);
        EXPECT_EQ(set->lowPass24().second().getSampleRate(), 48000.0);
    }
}

// ---------------------------------------------------------------------------

TEST(FilterEffectUnitGuards, BlocksBeyondTheBlockSizeAreLeftAlone)
{
    auto u = makeUnit();
    // With the drive turned up, its smoothed amount would move as soon as a single sample ran, so
    // it shows whether any part of the block was processed.
    u->getInputDrive().setAmount(0.5);
    const std::vector<double> input = TestSignals::whiteNoise(1025, 0.5, 4);
    const double amount = u->getInputDrive().getSmoothedAmount();
    Stereo s = Stereo::of(input);
    double* ch[2] = {s.left.data(), s.right.data()};
    // One sample more than the capacity of 1024. The block is passed over whole, not cut to the
    // part that fits.
    u->process(ch, 1025);
    EXPECT_EQ(s.left, input);
    EXPECT_EQ(s.right, input);
    EXPECT_EQ(u->getInputDrive().getSmoothedAmount(), amount);
    EXPECT_EQ(u->getBalance(), 0.0);

    u->setBlockSize(512); // never shrinks
    EXPECT_EQ(u->getBlockCapacity(), 1024);
    u->setBlockSize(2048);
    EXPECT_EQ(u->getBlockCapacity(), 2048);
    // The same 1025 samples now fit. This also shows that the earlier refusal came from the size
    // alone and left the unit usable.
    u->process(ch, 1025);
    EXPECT_NE(s.left, input);
    EXPECT_NE(u->getInputDrive().getSmoothedAmount(), amount);
}

TEST(FilterEffectUnitGuards, EmptyOrMissingBlocksDoNothing)
{
    auto u = makeUnit();
    double l = 0.25, r = -0.25;
    double* ch[2] = {&l, &r};
    u->process(ch, 0);
    u->process(ch, -5);
    u->process(nullptr, 1);
    // One missing channel stops the whole call: the left sample stays as it was although its
    // pointer is good.
    double* half[2] = {&l, nullptr};
    u->process(half, 1);
    EXPECT_EQ(l, 0.25);
    EXPECT_EQ(r, -0.25);
    EXPECT_EQ(u->getBalance(), 0.0);
}

// ---------------------------------------------------------------------------

TEST(FilterEffectUnitAllocation, ProcessingAndEverySetterAllocateNothing)
{
    auto u = makeUnit();
    Stereo s = Stereo::of(TestSignals::whiteNoise(kBlock, 0.5, 6));
    double* ch[2] = {s.left.data(), s.right.data()};
    // Counting starts once the unit and the buffers exist, so their own allocations stay out.
    // Checks and traces are kept out of the loop, as they could allocate too.
    AllocCounter::Scope scope;
    for (int t = 0; t < Types::kNumFilterTypes; ++t) {
        // The two sides walk the types from opposite ends, so each passes through all of them, and
        // a block runs right after each change while the glides are still under way.
        u->setFilterType1(sel(t));
        u->setFilterType2(sel(Types::kNumFilterTypes - 1 - t));
        u->process(ch, kBlock);
        // Positions and Hz are both used, since they enter through different setters.
        u->setCutoff(0.1 * (t % 10));
        u->setCutoffHz(100.0 * (t + 1));
        u->setRezo(t / 13.0);
        u->setFilterMix(t / 13.0);
        u->setFilterTransition(t / 26.0);
        u->process(ch, kBlock);
        // The rate alternates between two values, so from the second pass on each call is a real
        // change that has to recompute the filters.
        u->setSampleRate(t % 2 ? 48000.0 : 44100.0);
        u->getInputDrive().setAmount(t / 13.0);
        u->process(ch, kBlock);
    }
    // Ten blocks cover the switch into bypass as well as the blocks after it.
    u->setBypass(true);
    for (int i = 0; i < 10; ++i)
        u->process(ch, kBlock);
    u->reset();
    EXPECT_EQ(scope.stop(), 0u);
}

} // namespace
