/*
 * Checks the set of filter designs behind the filter unit: which design each type number selects,
 * what the designs hold after init, and how settings spread through the set. The library designs
 * exist only between init and exit, and getFilter gives null outside that span. The state-variable
 * filters are members reached by reference, and their cutoff and resonance setters address all of
 * them at once. The sample rate goes to both kinds.
 */
#include "FilterSet.h"

#include <gtest/gtest.h>

using namespace Kraxwerke;
using Types::eFilterType;

namespace {

// Needs a filter that has the parameter, because the index found is used as it comes.
double paramOf(const Dsp::Filter* f, int id)
{
    return f->getParams()[f->findParamId(id)];
}

TEST(FilterSetDesigns, EachTypeRunsOrSetsUpItsDesign)
{
    FilterSet set;
    set.init();
    struct Row {
        int type;
        const Dsp::Filter* filter;
    };
    // Several types share one design. The state-variable types 4 to 7 answer with the RBJ filter
    // of the same direction, and numbers outside 0..13 fall back to the RBJ low-pass.
    const Row rows[] = {
        {0, set.rbjLowPass()},
        {1, set.rbjHighPass()},
        {2, set.rbjBandPass1()},
        {3, set.rbjBandStop()},
        {4, set.rbjLowPass()}, // the state-variable types' companions
        {5, set.rbjHighPass()},
        {6, set.rbjLowPass()},
        {7, set.rbjHighPass()},
        {8, set.chebyshevHighPass12()},
        {9, set.chebyshevHighPass24()},
        {10, set.chebyshevLowPass12()},
        {11, set.chebyshevLowPass24()},
        {12, set.butterworthBandPass()},
        {13, set.butterworthBandStop()},
        {-1, set.rbjLowPass()},
        {14, set.rbjLowPass()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Two null pointers would compare equal below, so an uninitialised set has to fail here
        // first.
        ASSERT_NE(row.filter, nullptr);
        EXPECT_EQ(set.getFilter(static_cast<eFilterType>(row.type)), row.filter);
    }
}

TEST(FilterSetDesigns, DesignsStartAtTheirDefaultsWithTheirOrders)
{
    FilterSet set;
    set.init();
    struct Row {
        const char* name;
        const Dsp::Filter* filter;
        // Read through each design's own type while the table is built, because the loop holds
        // only a Dsp::Filter pointer.
        int remaining;
        double order; // 0: the design has no order
    };
    // For the Chebyshev rows each order adds 6 dB per octave, so 2 belongs to the 12 dB designs
    // and 4 to the 24 dB ones.
    const Row rows[] = {
        {"RBJ HP", set.rbjHighPass(), set.rbjHighPass()->getRemainingTransitionSamples(), 0},
        {"RBJ LP", set.rbjLowPass(), set.rbjLowPass()->getRemainingTransitionSamples(), 0},
        {"RBJ BP1", set.rbjBandPass1(), set.rbjBandPass1()->getRemainingTransitionSamples(), 0},
        {"RBJ BS", set.rbjBandStop(), set.rbjBandStop()->getRemainingTransitionSamples(), 0},
        {"CH HP12", set.chebyshevHighPass12(), set.chebyshevHighPass12()->getRemainingTransitionSamples(), 2},
        {"CH LP12", set.chebyshevLowPass12(), set.chebyshevLowPass12()->getRemainingTransitionSamples(), 2},
        {"CH HP24", set.chebyshevHighPass24(), set.chebyshevHighPass24()->getRemainingTransitionSamples(), 4},
        {"CH LP24", set.chebyshevLowPass24(), set.chebyshevLowPass24()->getRemainingTransitionSamples(), 4},
        {"BW BP", set.butterworthBandPass(), set.butterworthBandPass()->getRemainingTransitionSamples(), 2},
        {"BW BS", set.butterworthBandStop(), set.butterworthBandStop()->getRemainingTransitionSamples(), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Dsp::Filter* f = row.filter;
        for (int i = 0; i < f->getNumParams(); ++i) {
            const Dsp::ParamInfo info = f->getParamInfo(i);
            // The order is the one parameter that departs from the library's default; the rest
            // must still hold theirs.
            const double expected = info.id == Dsp::idOrder ? row.order : info.defaultValue;
            EXPECT_EQ(f->getParams()[i], expected) << "parameter id " << info.id;
        }
        // The defaults apply at once; only the order set afterwards glides.
        EXPECT_EQ(row.remaining, row.order > 0 ? FilterSet::kInitialTransitionSamples : 0);
    }
    // The RBJ designs have nothing left to glide, but the length for their next change is already
    // in place.
    EXPECT_EQ(set.rbjLowPass()->getTransitionSamples(), FilterSet::kInitialTransitionSamples);
}

TEST(FilterSetDesigns, ExitReleasesEveryDesign)
{
    FilterSet set;
    EXPECT_EQ(set.getFilter(Types::kFilterRbjLowPass), nullptr); // before init
    set.init();
    set.exit();
    // The range reaches one past either end, so the fallback to the low-pass is also shown to give
    // null once the designs are gone.
    for (int t = -1; t <= 14; ++t)
        EXPECT_EQ(set.getFilter(static_cast<eFilterType>(t)), nullptr) << t;
    EXPECT_EQ(set.rbjLowPass(), nullptr);
    EXPECT_EQ(set.butterworthBandStop(), nullptr);
    set.reset(); // safe on an empty set
    set.setSampleRate(48000.0);
}

TEST(FilterSetStateVariable, SettingsReachEverySectionUsedOrNot)
{
    FilterSet set;
    set.init();
    set.setSampleRate(48000.0);
    set.setStateVariableCutoffHz(2500.0);
    set.setStateVariableResonance(0.5);
    // Resonance 0.5 covers 0.5 * 0.5 = 0.25 of the span from 0.7071 to 20, which gives 5.5303.
    const double q = 0.7071067811865476 + 0.25 * (20.0 - 0.7071067811865476);
    EXPECT_EQ(set.lowPass12().getSampleRate(), 48000.0);
    EXPECT_EQ(set.notch12().getSampleRate(), 48000.0);
    EXPECT_EQ(set.highPass24().first().getSampleRate(), 48000.0);
    EXPECT_EQ(set.highPass24().second().getSampleRate(), 48000.0);
    // Both sections of a 24 dB filter have to share the cutoff; with one left behind, the slopes
    // would bend at two different frequencies.
    for (double cutoff : {set.lowPass12().getCutoffFrequency(), set.highPass12().getCutoffFrequency(),
                          set.bandPass12().getCutoffFrequency(), set.notch12().getCutoffFrequency(),
                          set.lowPass24().first().getCutoffFrequency(), set.lowPass24().second().getCutoffFrequency(),
                          set.highPass24().first().getCutoffFrequency(),
                          set.highPass24().second().getCutoffFrequency()})
        EXPECT_EQ(cutoff, 2500.0);
    for (double sectionQ : {set.lowPass12().getQ(), set.highPass12().getQ(), set.bandPass12().getQ(),
                            set.lowPass24().second().getQ(), set.highPass24().second().getQ()})
        EXPECT_DOUBLE_EQ(sectionQ, q);
    // The notch has a lower starting Q, so the same resonance gives 0.3 + 0.25 * 19.7 = 5.225.
    EXPECT_DOUBLE_EQ(set.notch12().getQ(), 0.3 + 0.25 * (20.0 - 0.3));
    // The first section of a 24 dB filter keeps its fixed Q, so the resonance peak comes from the
    // second section alone.
    EXPECT_EQ(set.lowPass24().first().getQ(), 0.7071);
    EXPECT_EQ(set.highPass24().first().getQ(), 0.7071);
    // Unlike the two state-variable setters, the rate reaches the library designs as well,
    // whichever type is in use.
    for (int t = 0; t < Types::kNumFilterTypes; ++t)
        EXPECT_EQ(paramOf(set.getFilter(static_cast<eFilterType>(t)), Dsp::idSampleRate), 48000.0) << t;
}

} // namespace
