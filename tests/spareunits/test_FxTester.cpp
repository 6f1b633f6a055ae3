/*
 * Checks a generator that writes a sine, a looping kick table or their sum to two channels and
 * gets a null input. Expected samples are worked out beside each call, from a running phase for
 * the sine and straight from the table for the kick. Output buffers start filled with a marker, so
 * samples that process() skipped stand out. process() writes only after a block size is set, which
 * the tester() helper does first.
 */
#include "AllocCounter.h"
#include "FxTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using Kraxwerke::FxTester;
using Kraxwerke::g909Bassdrum;

namespace {

// Sine and kick each stay within 1 in size, so not even their sum can produce this value.
constexpr double kSentinel = -3.5;

struct Out {
    std::vector<double> l, r;
    // Points into this object's own vectors; a copied Out would still point at the source's
    // samples.
    double* ch[2];
    explicit Out(int n)
        : l(n, kSentinel)
        , r(n, kSentinel)
        , ch{l.data(), r.data()}
    {
    }
};

// A tester with room for blocks of n and the given signals.
FxTester tester(int n, bool sine, bool kick)
{
    FxTester t;
    t.setBlockSize(n);
    t.setTestSignal(sine);
    t.setKickSignal(kick);
    return t;
}

} // namespace

TEST(FxTester, WritesNothingWithoutRoomOrSignal)
{
    FxTester t;
    t.setTestSignal(true);
    Out out(64);
    t.process(out.ch, nullptr, 64); // no scratch room yet
    EXPECT_EQ(out.l, std::vector<double>(64, kSentinel));

    FxTester silent = tester(64, false, false);
    silent.process(out.ch, nullptr, 64);
    EXPECT_EQ(out.l, std::vector<double>(64, kSentinel));
    EXPECT_EQ(out.r, std::vector<double>(64, kSentinel));
}

TEST(FxTester, FrequencyLaw)
{
    FxTester t;
    EXPECT_EQ(t.getTestSignalFreqHz(), 44.0);
    t.setTestSignalFreq(0.0);
    EXPECT_EQ(t.getTestSignalFreqHz(), 20.0);
    t.setTestSignalFreq(1.0);
    EXPECT_EQ(t.getTestSignalFreqHz(), 10000.0);
    EXPECT_EQ(FxTester::calcSignalFreq(10000.0), 1.0);
    EXPECT_EQ(FxTester::calcSignalFreq(20.0), 0.0);
    EXPECT_EQ(FxTester::getTestFreqVector(), (std::vector<double>{44, 100, 440, 1000, 2500, 9200}));
}

TEST(FxTester, SineOnBothChannelsAcrossCalls)
{
    FxTester t = tester(100, true, false);
    t.setTestSignalFreqHz(1000.0);
    // Cycles per sample at the default rate, about 0.0227. The phase runs on across the calls, so
    // a generator that restarted with each block would fail at sample 100.
    const double step = 1000.0 / 44100.0;
    double phase = 0.0;
    Out out(100);
    for (int call = 0; call < 3; ++call) {
        t.process(out.ch, nullptr, 100);
        for (int i = 0; i < 100; ++i) {
            ASSERT_NEAR(out.l[i], std::sin(2.0 * std::numbers::pi * phase), 1e-12) << call << " " << i;
            ASSERT_EQ(out.l[i], out.r[i]);
            phase += step;
        }
    }
    EXPECT_EQ(t.getSampleCounter(), 300);
}

TEST(FxTester, KickLoopsEvery21485SamplesAtAnyRate)
{
    for (double rate : {44100.0, 48000.0}) {
        FxTester t = tester(1000, false, true);
        t.setSampleRate(rate);
        t.init();
        t.reset();
        std::vector<double> played;
        Out out(1000);
        // 22000 samples reach 515 past the loop point, which falls inside the last block, at its
        // sample 485.
        for (int call = 0; call < 22; ++call) {
            t.process(out.ch, nullptr, 1000);
            played.insert(played.end(), out.l.begin(), out.l.end());
        }
        // Table entries 0, 1 and 21485 are all 0.0, so a loop one sample too long would show only
        // in later samples.
        for (int i = 0; i < 22000; ++i)
            ASSERT_EQ(played[i], g909Bassdrum[i % 21485]) << rate << " " << i;
        EXPECT_EQ(played[21485], played[0]);
    }
}

TEST(FxTester, BothSignalsSum)
{
    FxTester both = tester(256, true, true), sine = tester(256, true, false);
    Out a(256), b(256);
    both.process(a.ch, nullptr, 256);
    sine.process(b.ch, nullptr, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_DOUBLE_EQ(a.l[i], b.l[i] + g909Bassdrum[i]) << i;
}

TEST(FxTester, BypassFadesTheValueButNotTheOutput)
{
    FxTester t = tester(600, false, true);
    t.setBypass(true);
    Out out(600);
    t.process(out.ch, nullptr, 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(out.l[i], g909Bassdrum[i]) << i;
    // 300 steps of 0.002 take 0.998 to 0.398 while the kick stays at full level; 0 is reached
    // after 499 steps, inside the second block.
    EXPECT_NEAR(t.getFadeValue(), 0.998 - 300 * 0.002, 1e-12);
    t.process(out.ch, nullptr, 300);
    EXPECT_EQ(t.getFadeValue(), 0.0);
    Out after(100);
    t.process(after.ch, nullptr, 100);
    EXPECT_EQ(after.l, std::vector<double>(100, kSentinel));
}

TEST(FxTester, RefusesBadRates)
{
    FxTester t = tester(10, true, false);
    t.setTestSignalFreqHz(441.0);
    t.setSampleRate(0.0);
    t.setSampleRate(std::nan(""));
    EXPECT_EQ(t.getSampleRate(), 44100.0);
    Out out(10);
    t.process(out.ch, nullptr, 10);
    // 441 / 44100 = 0.01 cycles per sample. Sample 0 is 0 at any rate, so sample 1 is the first to
    // show it.
    EXPECT_NEAR(out.l[1], std::sin(2.0 * std::numbers::pi * 0.01), 1e-12);
}

TEST(FxTester, BassdrumTable)
{
    EXPECT_EQ(g909Bassdrum[0], 0.0);
    EXPECT_EQ(g909Bassdrum[1], 0.0);
    double peak = 0.0;
    for (double v : g909Bassdrum) {
        ASSERT_LE(std::fabs(v), 1.0);
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GE(peak, 0.5);
    EXPECT_LT(std::fabs(g909Bassdrum[21484]), 1e-3);
    EXPECT_EQ(g909Bassdrum[21485], 0.0);
}

TEST(FxTester, ProcessDoesNotAllocate)
{
    FxTester t = tester(256, true, true);
    Out out(256);
    // Armed only now, because building the buffers allocates.
    AllocCounter::Scope scope;
    t.process(out.ch, nullptr, 256);
    EXPECT_EQ(scope.stop(), 0u);
}
