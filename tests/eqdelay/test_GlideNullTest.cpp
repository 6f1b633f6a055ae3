// Glides of the equalisers and dump/expand on their fast path against the
// reference that designs every section anew on every sample: within −100 dB
// of the glide's peak, and the same bits wherever nothing glides.
#include "DumpExpand.h"
#include "Eq4Band.h"
#include "Equalizer.h"
#include "SameBits.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kBlock = 32;
constexpr double kGoalDb = -100.0;

// One glide row: a unit, its settings before, and the changes made at given
// sample positions (block starts) while the glides run.
struct GlideRow {
    const char* name;
    std::function<void(Equalizer&, Eq4Band&, DumpExpand&)> setUp;
    // Changes at sample `at` of the run.
    std::vector<std::pair<int, std::function<void(Equalizer&, Eq4Band&, DumpExpand&)>>> changes;
    enum class Unit { kEqualizer, kEq4Band, kDumpExpand } unit;
};

struct Units {
    Equalizer eq;
    Eq4Band eq4;
    DumpExpand dx;
};

constexpr int kLeadIn = 1024; // steady before the first change
constexpr int kLength = 6144; // the whole run

auto eqAmounts(double bass, double mid, double high)
{
    return [=](Equalizer& eq, Eq4Band&, DumpExpand&) {
        eq.setBassAmount(bass);
        eq.setMidAmount(mid);
        eq.setHighAmount(high);
    };
}

auto eq4Amounts(double bass, double loMi, double hiMi, double high)
{
    return [=](Equalizer&, Eq4Band& eq, DumpExpand&) {
        eq.setBassAmount(bass);
        eq.setLoMiAmount(loMi);
        eq.setHiMiAmount(hiMi);
        eq.setHighAmount(high);
    };
}

auto dumpExpand(double amount)
{
    return [=](Equalizer&, Eq4Band&, DumpExpand& dx) { dx.setDumpExpand(amount); };
}

std::vector<GlideRow> glideRows()
{
    using U = GlideRow::Unit;
    return {
        // The benchmark's row: new amounts every 512 samples, so each glide
        // starts from where the last one stands.
        {.name = "equaliser, amounts every 512 samples",
         .setUp = eqAmounts(1.0, 0.25, 0.75),
         .changes = {{kLeadIn, eqAmounts(0.0, 1.0, 0.5)},
                     {kLeadIn + 512, eqAmounts(0.25, 0.75, 0.625)},
                     {kLeadIn + 1024, eqAmounts(0.5, 0.5, 0.75)},
                     {kLeadIn + 1536, eqAmounts(0.75, 0.25, 0.875)}},
         .unit = U::kEqualizer},
        // Full range both ways, beyond it (+48 dB) and a change mid-glide.
        {.name = "equaliser, full range",
         .setUp = eqAmounts(0.0, 1.0, 0.0),
         .changes = {{kLeadIn, eqAmounts(1.0, 0.0, 1.5)}, {kLeadIn + 160, eqAmounts(0.5, 0.2, 0.0)}},
         .unit = U::kEqualizer},
        {.name = "four-band equaliser",
         .setUp = eq4Amounts(0.2, 0.8, 0.3, 0.9),
         .changes = {{kLeadIn, eq4Amounts(0.9, 0.1, 1.0, 0.0)}},
         .unit = U::kEq4Band},
        // The benchmark's row: 0.1 .. 0.9, each filter in turn and both at once.
        {.name = "dump/expand, amounts every 512 samples",
         .setUp = dumpExpand(0.25),
         .changes = {{kLeadIn, dumpExpand(0.1)},
                     {kLeadIn + 512, dumpExpand(0.3)},
                     {kLeadIn + 1024, dumpExpand(0.5)},
                     {kLeadIn + 1536, dumpExpand(0.7)},
                     {kLeadIn + 2048, dumpExpand(0.9)},
                     {kLeadIn + 2560, dumpExpand(0.1)}},
         .unit = U::kDumpExpand},
        // End to end: the low-pass from 21000 Hz to 20 Hz and back, the
        // high-pass from 20 Hz to 21000 Hz and back.
        {.name = "dump/expand, end to end",
         .setUp = dumpExpand(0.5),
         .changes = {{kLeadIn, dumpExpand(0.0)},
                     {kLeadIn + 1024, dumpExpand(1.0)},
                     {kLeadIn + 2048, dumpExpand(0.5)},
                     {kLeadIn + 2400, dumpExpand(0.0)}},
         .unit = U::kDumpExpand},
    };
}

struct Render {
    std::vector<double> left, right;
    std::vector<Dsp::Biquad> endSections; // every design's, after the run
};

template <class Design>
void appendSections(std::vector<Dsp::Biquad>& out, const Design& d)
{
    const auto& c = d.getCascade();
    for (int i = 0; i < c.getNumStages(); ++i)
        out.push_back(c.getStage(i));
}

Render render(const GlideRow& row, double rate, Dsp::GlidePath path)
{
    auto units = std::make_unique<Units>();
    units->eq.setSampleRate(rate);
    units->eq4.setSampleRate(rate);
    units->dx.setSampleRate(rate);
    units->eq.setBlockSize(kBlock);
    units->eq4.setBlockSize(kBlock);
    units->dx.setBlockSize(kBlock);
    units->eq.setGlidePath(path);
    units->eq4.setGlidePath(path);
    units->dx.setGlidePath(path);
    row.setUp(units->eq, units->eq4, units->dx);
    // The set-up's own glides end before the comparison starts.
    std::vector<double> warm(kBlock, 0.0), warmR(kBlock, 0.0);
    for (int i = 0; i < 4096 / kBlock; ++i) {
        double* ch[2] = {warm.data(), warmR.data()};
        units->eq.process(ch, kBlock);
        units->eq4.process(ch, kBlock);
        units->dx.process(ch, kBlock);
    }
    const TestSignals::StereoNoise noise = TestSignals::stereoNoise(kLength, 0.5, 17);
    Render r{noise.left, noise.right, {}};
    for (int start = 0; start < kLength; start += kBlock) {
        for (const auto& [at, change] : row.changes)
            if (at == start)
                change(units->eq, units->eq4, units->dx);
        double* ch[2] = {r.left.data() + start, r.right.data() + start};
        switch (row.unit) {
        case GlideRow::Unit::kEqualizer:
            units->eq.process(ch, kBlock);
            break;
        case GlideRow::Unit::kEq4Band:
            units->eq4.process(ch, kBlock);
            break;
        case GlideRow::Unit::kDumpExpand:
            units->dx.process(ch, kBlock);
            break;
        }
    }
    appendSections(r.endSections, units->eq.getLowShelf());
    appendSections(r.endSections, units->eq.getBandShelf());
    appendSections(r.endSections, units->eq.getHighShelf());
    appendSections(r.endSections, units->eq4.getBassShelf());
    appendSections(r.endSections, units->eq4.getLoMiShelf());
    appendSections(r.endSections, units->eq4.getHiMiShelf());
    appendSections(r.endSections, units->eq4.getHighShelf());
    appendSections(r.endSections, units->dx.getLowPass());
    appendSections(r.endSections, units->dx.getHighPass());
    return r;
}

double peakOf(const std::vector<double>& x, int from)
{
    double p = 0.0;
    for (std::size_t i = std::size_t(from); i < x.size(); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

double maxDifference(const std::vector<double>& a, const std::vector<double>& b, int from)
{
    double d = 0.0;
    for (std::size_t i = std::size_t(from); i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

} // namespace

TEST(GlideNullTest, FastGlidesNullAgainstTheReferenceAtEachRate)
{
    double worstDb = -400.0;
    std::string worstRow;
    for (const GlideRow& row : glideRows()) {
        for (const double rate : {44100.0, 48000.0, 96000.0}) {
            const std::string name = std::string(row.name) + " at " + std::to_string(int(rate));
            SCOPED_TRACE(name);
            const Render fast = render(row, rate, Dsp::GlidePath::kFast);
            const Render exact = render(row, rate, Dsp::GlidePath::kExact);
            // Nothing glides before the first change: the same bits.
            EXPECT_TRUE(sameBits(fast.left.data(), exact.left.data(), kLeadIn));
            EXPECT_TRUE(sameBits(fast.right.data(), exact.right.data(), kLeadIn));
            const double peak = std::max(peakOf(exact.left, kLeadIn), peakOf(exact.right, kLeadIn));
            ASSERT_GT(peak, 0.0);
            const double diff = std::max(maxDifference(fast.left, exact.left, kLeadIn),
                                         maxDifference(fast.right, exact.right, kLeadIn));
            const double db = diff > 0.0 ? 20.0 * std::log10(diff / peak) : -400.0;
            EXPECT_LE(db, kGoalDb);
            // The paths take different sections during the glide, so the
            // comparison is not of one path with itself.
            EXPECT_GT(diff, 0.0);
            if (db > worstDb) {
                worstDb = db;
                worstRow = name;
            }
            // After the glides the sections are the target's to the bit.
            ASSERT_EQ(fast.endSections.size(), exact.endSections.size());
            for (std::size_t i = 0; i < fast.endSections.size(); ++i)
                EXPECT_EQ(fast.endSections[i], exact.endSections[i]) << "section " << i;
        }
    }
    std::printf("largest difference: %.1f dB re peak (%s)\n", worstDb, worstRow.c_str());
}

namespace {

// Random settings across each parameter's range, frequencies and gains also
// beyond it (edges the designs hold to their limits), at the three rates.
// The gain a section's sums give at DC or Nyquist, where its poles or zeros
// crowd z = 1, is ill-conditioned in the full design as much as here: each
// rounds it differently by up to this much.
constexpr double kGainTolerance = 1e-6;

template <class Design>
void expectPlannedEqualsDesigned(const char* name, int glidingIndex)
{
    SCOPED_TRACE(name);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    double worstGain = 0.0;
    for (int trial = 0; trial < 300; ++trial) {
        Dsp::Params p;
        for (int k = 0; k < Design::kNumParams; ++k) {
            const Dsp::ParamInfo info = Dsp::ParamInfo::forId(Design::kIds[k], Design::kMaxOrder);
            const bool beyond = info.id == Dsp::idFrequency || info.id == Dsp::idGain;
            p[k] = info.toNativeValue(beyond ? -0.1 + 1.2 * unit(rng) : unit(rng));
        }
        const double rates[] = {44100.0, 48000.0, 96000.0};
        p[0] = rates[trial % 3];
        if (Design::kIds[1] == Dsp::idOrder)
            p[1] = 1 + trial % Design::kMaxOrder;
        Dsp::detail::GlidePlan plan;
        // A glide in one parameter from a neighbouring value.
        Dsp::Params from = p;
        from[glidingIndex] *= 1.01;
        ASSERT_TRUE(Design::planGlide(from, p, 1, plan));
        Dsp::Biquad planned[Design::kMaxStages], designed[Design::kMaxStages];
        const int n = Design::designGlide(plan, p, planned);
        ASSERT_EQ(n, Design::design(p, designed));
        for (int s = 0; s < n; ++s) {
            const Dsp::Biquad& x = planned[s];
            const Dsp::Biquad& y = designed[s];
            EXPECT_NEAR(x.a1, y.a1, 1e-11) << "trial " << trial << " section " << s;
            EXPECT_NEAR(x.a2, y.a2, 1e-11) << "trial " << trial << " section " << s;
            EXPECT_NEAR(x.b1 / x.b0, y.b1 / y.b0, 1e-11 * std::max(1.0, std::fabs(y.b1 / y.b0)))
                << "trial " << trial << " section " << s;
            EXPECT_NEAR(x.b2 / x.b0, y.b2 / y.b0, 1e-11 * std::max(1.0, std::fabs(y.b2 / y.b0)))
                << "trial " << trial << " section " << s;
            worstGain = std::max(worstGain, std::fabs(x.b0 / y.b0 - 1.0));
            EXPECT_NEAR(x.b0 / y.b0, 1.0, kGainTolerance) << "trial " << trial << " section " << s;
            ++compared;
        }
    }
    EXPECT_GT(compared, 300);
    std::printf("%s: gains within %.2g\n", name, worstGain);
}

} // namespace

// Every design a glide can plan, including the kinds the effect units do not
// glide today (band pass and stop, Bessel, odd orders with a real root).
TEST(GlideNullTest, PlannedSectionsEqualFullDesigns)
{
    using namespace Dsp;
    expectPlannedEqualsDesigned<ChebyshevI::Design::LowPass<4>>("Chebyshev low-pass", 2);
    expectPlannedEqualsDesigned<ChebyshevI::Design::HighPass<4>>("Chebyshev high-pass", 2);
    expectPlannedEqualsDesigned<Butterworth::Design::HighPass<4>>("Butterworth high-pass", 2);
    expectPlannedEqualsDesigned<Butterworth::Design::BandPass<2>>("Butterworth band pass", 3);
    expectPlannedEqualsDesigned<Butterworth::Design::BandStop<2>>("Butterworth band stop", 2);
    expectPlannedEqualsDesigned<Butterworth::Design::LowShelf<3>>("Butterworth low shelf", 3);
    expectPlannedEqualsDesigned<Butterworth::Design::HighShelf<3>>("Butterworth high shelf", 3);
    expectPlannedEqualsDesigned<Butterworth::Design::BandShelf<3>>("Butterworth band shelf", 4);
    expectPlannedEqualsDesigned<Bessel::Design::LowPass<5>>("Bessel low-pass", 2);
    expectPlannedEqualsDesigned<Bessel::Design::HighPass<5>>("Bessel high-pass", 2);
}

// A glide in the Chebyshev ripple reshapes the prototype: no plan, so that
// glide designs anew on every sample.
TEST(GlideNullTest, RippleGlidesAreNotPlanned)
{
    using Design = Dsp::ChebyshevI::Design::LowPass<4>;
    Dsp::Params from, to;
    from[0] = to[0] = 44100.0;
    from[1] = to[1] = 2;
    from[2] = to[2] = 1000.0;
    from[3] = 0.5;
    to[3] = 3.0;
    Dsp::detail::GlidePlan plan;
    EXPECT_FALSE(Design::planGlide(from, to, 512, plan));
}
