/*
 * Plays notes through a complete voice engine and judges the rendered buses by calculation, with
 * no stored reference audio. renderKick collects one note's stereo output block by block and
 * records when the last voice stops. The pitch test holds that output against the curve in
 * expectedKickFreq, and the length test compares the stopping times at two sample rates. The
 * remaining tests cut one note into unequal blocks and fill the voices until a further key is
 * refused.
 */
#include "ProgramRender.h"
#include "SynthProgram.h"
#include "VoiceEngineRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct KickRender {
    std::vector<double> left, right;
    int idleBlock = -1; // first block after which no voice plays
    bool silentAfterIdle = true;
};

// One kick, key 60 at velocity 127, rendered for `seconds` in blocks of 32.
KickRender renderKick(VoiceEngineRig& rig, double seconds)
{
    KickRender out;
    rig.noteOn(60, 127);
    const int blocks = static_cast<int>(seconds * rig.sampleRate / 32.0);
    for (int b = 0; b < blocks; ++b) {
        rig.renderBlock(32);
        out.left.insert(out.left.end(), rig.left.begin(), rig.left.end());
        out.right.insert(out.right.end(), rig.right.begin(), rig.right.end());
        // The block in which the last voice stops may still carry its tail, so exact silence on
        // all five buses is demanded only from the block after it.
        if (out.idleBlock >= 0 && b > out.idleBlock) {
            for (int i = 0; i < 32; ++i) {
                const double all = std::fabs(rig.left[i]) + std::fabs(rig.right[i]) + std::fabs(rig.bass[i])
                                 + std::fabs(rig.sideA[i]) + std::fabs(rig.sideB[i]);
                out.silentAfterIdle = out.silentAfterIdle && all == 0.0;
            }
        }
        if (out.idleBlock < 0 && rig.voices->getPlayingCount() == 0)
            out.idleBlock = b;
    }
    return out;
}

double expectedKickFreq(double t)
{
    // The curve starts at 5 * 46.25 = 231.25 Hz. At t = 0.015, x is 0.972 and its 15th power about
    // 0.653, which gives 167 Hz. After 0.501 s x is negative and the odd power would pull the
    // result below 46.25, so the term is held at 0.
    const double x = 1.0 - (t - 0.001) / 0.5;
    return 46.25 * (1.0 + 4.0 * (x > 0.0 ? std::pow(x, 15.0) : 0.0));
}

} // namespace

// Factory program 0, applied as the plug-in core applies a program.
TEST(VoiceEngine, KickSoundsWithAFallingPitchAndEnds)
{
    VoiceEngineRig rig;
    Kraxwerke::SynthProgram program;
    program.buildFactoryProgram(0);
    ProgramRender::applyProgramToEngine(program.getSynthProgram(), rig.host, *rig.voices);
    const KickRender k = renderKick(rig, 1.0);

    double peak = 0.0;
    for (double x : k.left)
        peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.3);

    // Frequency from successive zero crossings, compared at the midpoint.
    // Past 0.35 s the filter envelope closes the low-pass towards 0 and its
    // growing lag moves the last few crossings, so the check stops there.
    const double rate = 44100.0;
    double lastCrossing = -1.0;
    int checked = 0;
    bool saw200ms = false;
    // The measured frequency nearest 15 ms and 50 ms: {time, frequency}.
    double at15ms[2] = {1.0, 0.0}, at50ms[2] = {1.0, 0.0};
    for (std::size_t i = 441; i + 1 < k.left.size() && i < 0.35 * rate; ++i) {
        const double a = k.left[i], b = k.left[i + 1];
        if ((a < 0.0) == (b < 0.0) || a == b)
            continue;
        // A straight line between the two samples places the crossing: a = 0.3 and b = -0.1 give i
        // + 0.75.
        const double crossing = i + a / (a - b);
        if (lastCrossing >= 0.0) {
            // Neighbouring crossings lie half a period apart, about 477 samples at 46.25 Hz, so
            // the gap counts twice.
            const double f = rate / (2.0 * (crossing - lastCrossing));
            const double t = 0.5 * (crossing + lastCrossing) / rate;
            const double expected = expectedKickFreq(t);
            EXPECT_NEAR(f, expected, 0.05 * expected) << "t = " << t;
            if (t > 0.2) {
                EXPECT_NEAR(f, 46.25, 0.03 * 46.25) << "t = " << t;
            }
            for (double* near : {at15ms, at50ms}) {
                const double target = near == at15ms ? 0.015 : 0.05;
                if (std::fabs(t - target) < std::fabs(near[0] - target)) {
                    near[0] = t;
                    near[1] = f;
                }
            }
            saw200ms = saw200ms || t > 0.2;
            ++checked;
        }
        lastCrossing = crossing;
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(saw200ms);
    // The sweep's own landmarks, read from the render.
    EXPECT_NEAR(at15ms[0], 0.015, 0.002);
    EXPECT_NEAR(at15ms[1], 167.0, 0.05 * 167.0);
    // Near 86 Hz the midpoints are about 5.8 ms apart, so the nearest one lies within 2.9 ms of
    // the target. At 167 Hz they are 3 ms apart, which allows the tighter 2 ms above.
    EXPECT_NEAR(at50ms[0], 0.05, 0.004);
    EXPECT_NEAR(at50ms[1], 86.0, 0.05 * 86.0);

    ASSERT_GE(k.idleBlock, 0);
    EXPECT_LT((k.idleBlock + 1) * 32, static_cast<int>(0.5 * rate));
    EXPECT_TRUE(k.silentAfterIdle);
}

TEST(VoiceEngine, KickLastsAsLongAt48k)
{
    VoiceEngineRig rig44;
    applyKickSettings(rig44.host, *rig44.voices);
    const KickRender a = renderKick(rig44, 0.6);
    VoiceEngineRig rig48(48000.0, 32);
    applyKickSettings(rig48.host, *rig48.voices);
    const KickRender b = renderKick(rig48, 0.6);
    ASSERT_GE(a.idleBlock, 0);
    ASSERT_GE(b.idleBlock, 0);
    const double secondsA = (a.idleBlock + 1) * 32 / 44100.0;
    const double secondsB = (b.idleBlock + 1) * 32 / 48000.0;
    // A voice's end is seen only at a block boundary, so the two lengths may differ by one block,
    // about 0.7 ms.
    EXPECT_NEAR(secondsA, secondsB, 32 / 44100.0);
}

// The exact path renders the same samples whatever the block sizes; the
// fast one follows filter laws at anchors within each block, so it holds
// to the null test's -100 dB instead.
TEST(VoiceEngine, ShortBlocksRenderTheSameSamples)
{
    for (Kraxwerke::VoicePath path : {Kraxwerke::VoicePath::kExact, Kraxwerke::VoicePath::kFast}) {
        VoiceEngineRig even;
        VoiceEngineRig uneven;
        for (VoiceEngineRig* rig : {&even, &uneven}) {
            rig->voices->setPath(path);
            applyKickSettings(rig->host, *rig->voices);
            rig->noteOn(60);
        }
        std::vector<double> a, b;
        // These add up to 213 frames. The even rig renders seven whole blocks, 224 frames, and
        // only the first 213 are compared.
        const int sizes[] = {32, 17, 32, 32, 5, 32, 31, 32};
        int total = 0;
        for (int n : sizes) {
            uneven.renderBlock(n);
            b.insert(b.end(), uneven.left.begin(), uneven.left.begin() + n);
            total += n;
        }
        while (static_cast<int>(a.size()) < total) {
            even.renderBlock(32);
            a.insert(a.end(), even.left.begin(), even.left.end());
        }
        double peak = 0.0;
        for (int i = 0; i < total; ++i)
            peak = std::max(peak, std::fabs(a[i]));
        // Two silent renders would agree with each other and prove nothing.
        ASSERT_GT(peak, 0.0);
        const double tolerance = path == Kraxwerke::VoicePath::kExact ? 0.0 : 1e-5 * peak;
        for (int i = 0; i < total; ++i)
            ASSERT_LE(std::fabs(a[i] - b[i]), tolerance) << i;
    }
}

TEST(VoiceEngine, SixtyFourVoicesThenNoMore)
{
    VoiceEngineRig rig;
    applyKickSettings(rig.host, *rig.voices);
    rig.host.program.kickTransposeMode = 0.0;
    for (int key = 30; key < 94; ++key)
        rig.noteOn(key);
    rig.renderBlock(32);
    EXPECT_EQ(rig.voices->getPlayingCount(), 64);
    ASSERT_EQ(rig.host.reportCount, 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_GT(rig.host.reports[i].freq, 0.0);
    // With all 64 voices taken the key is still reported, with frequency 0 and its name (100 = 8 *
    // 12 + 4, so E8), but no voice changes its note.
    rig.noteOn(100);
    rig.renderBlock(32);
    ASSERT_EQ(rig.host.reportCount, 65u);
    EXPECT_EQ(rig.host.reports[64].freq, 0.0);
    EXPECT_EQ(std::string(rig.host.reports[64].name), "E8");
    for (int i = 0; i < 64; ++i)
        EXPECT_NE(rig.voices->getVoice(i).getNote(), 100);
}
