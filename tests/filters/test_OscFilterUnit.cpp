/*
 * Tests a bank of twelve filters picked by a selector from 0 to 1, and a unit that feeds one input
 * to two such filters and blends their outputs. The blend follows a balance that glides towards
 * the mix setting by one percent of the remaining distance per sample. Setting a mix therefore
 * takes effect only through later process calls, and tests of a settled blend run the unit long
 * enough first. The reference is usually a filter built on its own and fed the same samples from
 * the start, since its state must stay in step with the one in the unit.
 */
#include "AllocCounter.h"
#include "FilterTestSupport.h"
#include "OscFilterUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Kraxwerke;
using Types::eOscFilterType;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kTypes = Types::kNumOscFilterTypes;

// Selectors are spaced 1/11 apart, so type 3 gives 3/11 = 0.2727.
double sel(int type)
{
    return OscFilterBank::getFilterTypeSel(static_cast<eOscFilterType>(type));
}

// Each type built on its own, independently of the bank's wiring.
std::unique_ptr<IKxFilter> makeAlone(int type)
{
    // The mode is set while the pointer still has its concrete type. Ownership then passes to the
    // interface pointer that is returned.
    auto withMode = [](auto f, eFilterMode mode) {
        f->setFilterMode(mode);
        return std::unique_ptr<IKxFilter>(std::move(f));
    };
    // The case numbers are the values of eOscFilterType, so a reordered enum needs this switch
    // reordered with it.
    switch (type) {
    case 0: return withMode(std::make_unique<KxFilterPaulKellett>(), kFilterModeLowPass);
    case 1: return withMode(std::make_unique<KxFilterPaulKellett>(), kFilterModeHighPass);
    case 2: return withMode(std::make_unique<KxFilterPaulKellett>(), kFilterModeBandPass);
    case 3: return std::make_unique<BiquadTweakedButterworthHP<double>>();
    case 4: return std::make_unique<BiquadTweakedButterworthLP<double>>();
    case 5: return std::make_unique<StateVariableFilter<kSVLowPass, 1>>();
    case 6: return std::make_unique<StateVariableFilter<kSVHighPass, 1>>();
    case 7: return std::make_unique<StateVariableFilter24dB<kSVLowPass, 1>>();
    case 8: return std::make_unique<StateVariableFilter24dB<kSVHighPass, 1>>();
    case 9: return std::make_unique<SimperTptSvf>();
    case 10: return std::make_unique<NonlinearSallenKey>();
    default: return std::make_unique<KxBypassFilter>();
    }
}

// A unit with one type on both sides and the balance settled on the left.
void setBoth(OscFilterUnit& u, double selector, double mix = 0.0)
{
    // A new unit has balance 0, so the default mix of 0 leaves nothing to glide. With another mix
    // the glide starts at the next process call.
    u.setFilterType1(selector);
    u.setFilterType2(selector);
    u.setFilterMix(mix);
}

} // namespace

TEST(OscFilterBank, SelectorsNamesAndFilters)
{
    struct Row {
        double selector;
        int type; // -1: out of range
        const char* name;
        const char* shortName;
    };
    // Selectors round to the nearest type: 0.04 * 11 = 0.44 gives 0 and 0.05 * 11 = 0.55 gives 1.
    // Just below zero, -0.05 rounds to -1 and is out of range, where cutting off the fraction
    // would have made it type 0.
    const Row rows[] = {
        {0.0, 0, "Paul Kellett LP", "PK LP"},
        {0.04, 0, "Paul Kellett LP", "PK LP"},
        {0.05, 1, "Paul Kellett HP", "PK HP"},
        {3.0 / 11.0, 3, "Butterworth HP", "BW HP"},
        {10.0 / 11.0, 10, "Nonlinear Sallen-Key LP", "NSK LP"},
        {1.0, 11, "OFF (Bypass Filter)", "OFF"},
        {1.1, -1, "Unknown Filter", "Unknown"},
        {-0.05, -1, "Unknown Filter", "Unknown"},
        {kNaN, -1, "Unknown Filter", "Unknown"},
        {std::numeric_limits<double>::infinity(), -1, "Unknown Filter", "Unknown"},
        {-1e300, -1, "Unknown Filter", "Unknown"},
    };
    OscFilterBank bank;
    OscFilterUnit unit;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selector);
        EXPECT_EQ(OscFilterBank::getFilterTypeFromSel(row.selector), row.type);
        // An out-of-range selector still yields a filter, that of type 0, even though its name
        // reads as unknown.
        EXPECT_EQ(bank.getFilter(row.selector), bank.getFilter(sel(row.type < 0 ? 0 : row.type)));
        unit.setFilterType1(row.selector);
        unit.setFilterType2(row.selector);
        EXPECT_EQ(unit.getLeftFilterTypeText(), row.name);
        EXPECT_EQ(unit.getRightFilterTypeText(), row.name);
        EXPECT_EQ(unit.getLeftFilterShortText(), row.shortName);
        EXPECT_EQ(unit.getRightFilterShortText(), row.shortName);
    }
    // The name functions are called directly with values just outside the enum, 12 and -1, which
    // must not be used as an index.
    EXPECT_EQ(OscFilterBank::getFilterName(static_cast<eOscFilterType>(12)), "Unknown Filter");
    EXPECT_EQ(OscFilterBank::getFilterName(static_cast<eOscFilterType>(-1)), "Unknown Filter");
    EXPECT_EQ(OscFilterBank::getFilterShortName(static_cast<eOscFilterType>(-1)), "Unknown");
    EXPECT_EQ(bank.getDefaultFilterLeft(), bank.getFilter(0.0));
    EXPECT_EQ(bank.getDefaultFilterRight(), bank.getFilter(sel(3)));
}

TEST(OscFilterBank, SelectorRoundTripAndDistinctMembers)
{
    EXPECT_EQ(OscFilterBank::getFilterTypeSel(Types::kOscFilterButterworthHP), 0.2727272727272727);
    OscFilterBank bank;
    std::vector<IKxFilter*> seen;
    for (int t = 0; t < kTypes; ++t) {
        EXPECT_EQ(std::floor(11.0 * sel(t) + 0.5), t);
        IKxFilter* f = bank.getFilter(sel(t));
        // Each type needs an instance of its own, as two types sharing one would also share its
        // state.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), f), 0) << t;
        seen.push_back(f);
    }
}

// Settled DC of 0.1 at cutoff 0.5 and resonance 0, through each type.
TEST(OscFilterUnit, EveryTypeIsWiredToItsResponse)
{
    const double lp = 0.1, blocked = 0.0;
    // High-pass and band-pass types block DC. The nonlinear type settles at tanh(0.1) = 0.09967,
    // about 3.3e-4 below 0.1, so the 1e-6 tolerance tells it from a linear low pass.
    const double expected[kTypes] = {lp, blocked, blocked, blocked, lp, lp, blocked, lp, blocked, lp, std::tanh(0.1), lp};
    for (int t = 0; t < kTypes; ++t) {
        OscFilterUnit u;
        setBoth(u, sel(t));
        double y = 0.0;
        for (int i = 0; i < 44100; ++i)
            y = u.process(0.1, 0.5, 0.0);
        // With the balance at 0 only the left filter is heard, so the value below is that filter's
        // own.
        EXPECT_EQ(u.getBalance(), 0.0);
        if (t == Types::kOscFilterOff)
            EXPECT_EQ(y, 0.1);
        else
            EXPECT_NEAR(y, expected[t], 1e-6) << OscFilterBank::getFilterName(static_cast<eOscFilterType>(t));
    }
}

// Two distinct instances: a shared one would step twice per sample.
TEST(OscFilterUnit, SameTypeOnBothSidesEqualsThatFilterAlone)
{
    const auto in = FilterTest::noise(8000);
    for (int t = 0; t < kTypes; ++t) {
        OscFilterUnit u;
        u.init();
        // Comes after init, which puts the default types back.
        setBoth(u, sel(t), 0.5);
        auto alone = makeAlone(t);
        for (size_t i = 0; i < in.size(); ++i) {
            const double c = 0.9 - 0.8 * static_cast<double>(i % 2000) / 2000.0;
            // With equal outputs x on both sides, b * x + (1 - b) * x is x for any balance b, so
            // neither the opening glide nor this new mix may show.
            if (i == 4000)
                u.setFilterMix(0.9);
            ASSERT_NEAR(u.process(in[i], c, 0.5), alone->process(in[i], c, 0.5), 1e-12)
                << OscFilterBank::getFilterName(static_cast<eOscFilterType>(t)) << " sample " << i;
        }
    }
}

TEST(OscFilterUnit, DefaultsBlendTheKellettLowPassIntoTheButterworthHighPass)
{
    OscFilterUnit u;
    EXPECT_EQ(OscFilterUnit::kDefaultFilterCutoff, 1.0);
    EXPECT_EQ(OscFilterUnit::kDefaultFilterResonance, 0.0);
    EXPECT_EQ(u.getLeftFilterTypeText(), "Paul Kellett LP");
    EXPECT_EQ(u.getRightFilterTypeText(), "Butterworth HP");
    EXPECT_EQ(u.getBalance(), 0.0);
    auto left = makeAlone(0), right = makeAlone(3);
    const auto in = FilterTest::noise(200);
    // The balance glides from the left side towards the right, and each
    // sample blends the two sides by where it stands.
    double balance = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double y = u.process(in[i], 0.6, 0.2);
        const double l = left->process(in[i], 0.6, 0.2), r = right->process(in[i], 0.6, 0.2);
        // The balance must rise at every sample, so it is still gliding when the 200 samples end.
        ASSERT_GT(u.getBalance(), balance) << i;
        balance = u.getBalance();
        // The balance is read after process, so this also fixes the order within a sample: the
        // balance moves first and the blend uses the new value.
        ASSERT_NEAR(y, balance * r + (1.0 - balance) * l, 1e-12) << i;
        // One percent a sample is a time constant of 1 / -ln 0.99 = 99.5 samples.
        if (i + 1 == 100) {
            // After 100 samples the glide has covered 1 - 0.99^100 = 0.634, against 0.632 for 1 −
            // 1/e.
            EXPECT_NEAR(balance, 1.0 - std::exp(-1.0), 0.005);
        }
    }
    EXPECT_LT(balance, 1.0);

    // init restores the types but leaves the balance alone.
    u.setFilterType1(sel(9));
    u.setFilterType2(sel(11));
    u.init();
    EXPECT_EQ(u.getLeftFilterTypeText(), "Paul Kellett LP");
    EXPECT_EQ(u.getRightFilterTypeText(), "Butterworth HP");
    EXPECT_EQ(u.getBalance(), balance);
}

TEST(OscFilterUnit, BalanceChoosesAndBlendsTheSides)
{
    const auto in = FilterTest::noise(30000);
    struct Row {
        double mix;
        double wLeft, wRight;
    };
    for (const Row& row : {Row{0.0, 1.0, 0.0}, Row{1.0, 0.0, 1.0}, Row{0.5, 0.5, 0.5}}) {
        OscFilterUnit u;
        u.setFilterType1(sel(Types::kOscFilterPaulKellettLP));
        u.setFilterType2(sel(Types::kOscFilterStateVariableHP12));
        u.setFilterMix(row.mix);
        auto left = makeAlone(Types::kOscFilterPaulKellettLP);
        auto right = makeAlone(Types::kOscFilterStateVariableHP12);
        for (size_t i = 0; i < in.size(); ++i) {
            const double y = u.process(in[i], 0.4, 0.3);
            const double l = left->process(in[i], 0.4, 0.3), r = right->process(in[i], 0.4, 0.3);
            // By sample 20000 the rest of the glide has shrunk by 0.99^20000, around 1e-87, so the
            // fixed weights hold. The reference filters still run from sample 0 to keep their
            // states in step.
            if (i >= 20000) {
                ASSERT_NEAR(y, row.wLeft * l + row.wRight * r, 1e-12) << "mix " << row.mix << " sample " << i;
            }
        }
    }
}

TEST(OscFilterUnit, BalanceGlidesOnePercentPerSample)
{
    OscFilterUnit u;
    u.setFilterMix(0.0);
    for (int i = 0; i < 10000; ++i)
        u.process(0.0, 0.5, 0.0);
    // Reached exactly, not a subnormal crawl towards it.
    EXPECT_EQ(u.getBalance(), 0.0);
    u.setFilterMix(1.0);
    // 0.99^68 = 0.5049 and 0.99^69 = 0.4998, so the balance passes one half exactly at the 69th
    // sample.
    for (int n = 1; n <= 69; ++n) {
        u.process(0.0, 0.5, 0.0);
        if (n < 69) {
            EXPECT_LT(u.getBalance(), 0.5) << n;
        }
    }
    EXPECT_GT(u.getBalance(), 0.5);
}

TEST(OscFilterUnit, BypassOnBothSidesPassesTheInputWhateverTheBalance)
{
    const auto in = FilterTest::noise(2000);
    // Mixes are drawn from -2..2, so settings outside 0..1 are tried as well.
    const auto mixes = FilterTest::noise(2000, 2.0, 3);
    OscFilterUnit u;
    setBoth(u, 1.0);
    for (size_t i = 0; i < in.size(); ++i) {
        if (i % 50 == 0)
            u.setFilterMix(mixes[i]);
        // Rounding in the two weighted products can move the sum by a few units in the last place,
        // which this comparison allows and EXPECT_EQ would not.
        ASSERT_DOUBLE_EQ(u.process(in[i], 0.3, 0.9), in[i]) << i;
    }
}

TEST(OscFilterUnit, ResetAndSampleRateClearTheFiltersButKeepTheBalance)
{
    const auto in = FilterTest::noise(4410);
    for (bool viaRate : {false, true}) {
        for (int t = 0; t < kTypes; ++t) {
            OscFilterUnit played, quiet;
            for (OscFilterUnit* u : {&played, &quiet}) {
                u->setFilterType1(sel(t));
                // The offset of 3 puts different types on the two sides, and over the loop each
                // type appears once on the left and once on the right.
                u->setFilterType2(sel((t + 3) % kTypes));
                u->setFilterMix(0.5);
            }
            for (double x : in) {
                played.process(x, 0.4, 0.6);
                // The quiet unit gets as many samples as the played one, so both balances stand at
                // the same point and only the filter states differ.
                quiet.process(0.0, 0.4, 0.6);
            }
            const double balance = played.getBalance();
            for (OscFilterUnit* u : {&played, &quiet}) {
                if (viaRate)
                    u->setSampleRate(48000.0);
                else
                    u->reset();
            }
            EXPECT_EQ(played.getBalance(), balance);
            // A balance sent back to 0 in both units would leave their outputs equal, so it is
            // checked by value too.
            EXPECT_GT(balance, 0.4);
            for (double x : in)
                ASSERT_EQ(played.process(x, 0.4, 0.6), quiet.process(x, 0.4, 0.6)) << "type " << t;
        }
    }
}

// Subnormal states stall the processor; every type must fall silent cleanly.
TEST(OscFilterUnit, NoSubnormalOutputInSilenceAfterNoise)
{
    const auto in = FilterTest::noise(44100);
    for (int t = 0; t < kTypes; ++t) {
        for (double c : {0.2, 0.9}) {
            OscFilterBank bank;
            bank.init();
            // The filter is taken straight from the bank, so no blending with a second side can
            // hide a subnormal output.
            IKxFilter* f = bank.getFilter(sel(t));
            for (double x : in)
                f->process(x, c, 0.5);
            int subnormal = 0;
            // Ten seconds of silence at 44100 Hz give slowly decaying states time to pass through
            // the subnormal range.
            for (int i = 0; i < 10 * 44100; ++i)
                subnormal += std::fpclassify(f->process(0.0, c, 0.5)) == FP_SUBNORMAL;
            EXPECT_EQ(subnormal, 0) << OscFilterBank::getFilterName(static_cast<eOscFilterType>(t)) << " cutoff " << c;
        }
    }
}

TEST(OscFilterUnit, ProcessingNeverAllocates)
{
    const auto in = FilterTest::noise(44100);
    OscFilterUnit u;
    u.setSampleRate(44100.0);
    u.setFilterMix(0.3);
    // Opened after the noise and the unit exist, so only the loop's own allocations count.
    AllocCounter::Scope scope;
    for (size_t i = 0; i < in.size(); ++i) {
        if (i % 3000 == 0) {
            // The index runs from 0 to 14 over the loop, so all twelve types come up on both sides
            // and the switching itself is covered too.
            const int t = static_cast<int>(i / 3000) % kTypes;
            u.setFilterType1(sel(t));
            u.setFilterType2(sel(kTypes - 1 - t));
            u.setFilterMix(static_cast<double>(t) / kTypes);
        }
        u.process(in[i], 0.2 + 0.6 * static_cast<double>(i % 4096) / 4096.0, 0.5);
    }
    EXPECT_EQ(scope.stop(), 0u);
}
