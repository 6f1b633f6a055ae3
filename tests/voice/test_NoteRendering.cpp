/*
 * Renders single voices through the real note code and compares them with closed-form values or
 * with a second voice that differs in one setting. Settings go into the harness's program or
 * straight into the note, start strikes the key, synthesize fills the note's per-source buffers,
 * and process turns those into the left, right, bass, side and scope outputs. Tests of raw
 * waveforms, ring modulation and the sub stop after synthesize and read the note's buffers, while
 * tests of gain, pan and the buses need process as well. Settings changed after start act on a
 * note that is already sounding, which the click, volume and bass layer tests rely on. Saturation
 * and pan are judged only from sample kSettle on, when the smoothed gains no longer move.
 */
#include "VoiceHarness.h"

#include "AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

using Kraxwerke::Note;

namespace {

constexpr int kSettle = 4096; // the 0.9777 smoothers within 1e-40

// Largest absolute sample from index `from` on. Passing kSettle leaves the smoothers' run-in out,
// and an empty range gives 0, so the callers' checks against a lower limit also catch a render
// that is too short.
double peak(const std::vector<double>& v, std::size_t from = 0)
{
    double p = 0.0;
    for (std::size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// A bare oscillator 1 that can be read through the level path: filters
// off, no click, pan centre; the smoothers settled before comparing.
void plainOsc1(VoiceHarness& h)
{
    // Call this before start and before a test's own settings, since it overwrites volume and
    // saturation.
    h.bypassFilters();
    h.prog().bassLayerClick = 0.0;
    h.prog().osc1params.volume = 1.0;
    h.prog().osc1params.saturation = 0.0;
}

} // namespace

TEST(NoteRendering, StartPhaseOtherThanHalfRampsTheFirst16Samples)
{
    VoiceHarness plain;
    VoiceHarness ramped;
    // Just off 0.5, so the ramp is switched on while the waveform itself moves by only a billionth
    // of a cycle. That shift stays well under the 1e-7 tolerance below, leaving the ramp as the
    // one visible difference.
    ramped.prog().osc1params.startPhase = 0.5 + 1e-9;
    std::vector<double> pl, pr, rl, rr;
    plain.start();
    ramped.start();
    plain.renderInto(2, 32, pl, pr);
    ramped.renderInto(2, 32, rl, rr);
    const double scale = peak(pl);
    ASSERT_GT(scale, 0.0);
    for (int i = 0; i < 64; ++i) {
        // The ramp multiplies samples 0 to 15 by the table and leaves sample 16 onwards at full
        // gain.
        const double r = i < 16 ? Kraxwerke::gKxParabolicInterp16[i] : 1.0;
        EXPECT_NEAR(rl[i], pl[i] * r, 1e-7 * scale) << i;
    }
    // The ramp is not a no-op on this signal.
    EXPECT_GT(std::fabs(pl[3] - rl[3]), 1e-4 * scale);
}

// The settled curve, read as pairs (clean sample, saturated sample) of the
// same oscillator at each setting, both divided by the held envelope level.
TEST(NoteRendering, SaturationCurveOnceSettled)
{
    // 128 blocks to settle plus 16 to compare, so each setting leaves 512 samples.
    constexpr int kBlocks = kSettle / 32 + 16; // over two periods of key 60 after the settle
    // The 0.0 must stay first: its pass supplies the clean signal and the envelope level that the
    // later passes divide by. The rest must rise, because each curve is compared with the one
    // before it.
    const double settings[] = {0.0, 0.05, 0.1, 0.5, 1.0};
    std::vector<double> clean;
    std::vector<std::vector<double>> saturated;
    double level = 0.0;
    for (double setting : settings) {
        VoiceHarness h;
        plainOsc1(h);
        h.prog().osc1params.saturation = setting;
        h.start();
        std::vector<double> l, r;
        h.renderInto(kBlocks, 32, l, r);
        if (setting == 0.0) {
            // Side bus A carries the volume envelope, so its value is the gain held over the
            // settled part. Dividing by it leaves the bare curve, from -1 to 1.
            level = h.sideA[0];
            ASSERT_GT(level, 0.5);
            clean.assign(l.begin() + kSettle, l.end());
            for (double& x : clean)
                x /= level;
        } else {
            std::vector<double> y(l.begin() + kSettle, l.end());
            for (double& v : y)
                v /= level;
            saturated.push_back(std::move(y));
        }
    }
    ASSERT_GT(peak(clean), 0.5);

    for (std::size_t s = 0; s < saturated.size(); ++s) {
        const std::vector<double>& y = saturated[s];
        // The clean pass is not stored in `saturated`, so entry s belongs to setting s + 1: entry
        // 0 is 0.05, entry 3 is 1.0.
        const double setting = settings[s + 1];
        std::vector<std::pair<double, double>> curve;
        for (std::size_t i = 0; i < clean.size(); ++i)
            curve.emplace_back(clean[i], y[i]);
        // Ordering by clean value turns a time series into a transfer curve, so neighbours can be
        // tested for monotonicity and -x can be found by binary search.
        std::sort(curve.begin(), curve.end());
        double largestBoost = 0.0;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const auto [x, v] = curve[i];
            // Three properties at each point: the output never exceeds full scale, keeps the sign
            // of its input, and does not fall as the input rises. The 1e-12 allows for rounding.
            ASSERT_LE(std::fabs(v), 1.0) << setting << " at x = " << x;
            ASSERT_EQ(std::signbit(v), std::signbit(x)) << setting << " at x = " << x;
            if (i > 0) {
                ASSERT_GE(v, curve[i - 1].second - 1e-12) << setting << " not monotonic at x = " << x;
            }
            largestBoost = std::max(largestBoost, std::fabs(v) - std::fabs(x));
            // Odd: a monotonic curve puts -v between its values either side of -x.
            const auto above = std::lower_bound(curve.begin(), curve.end(), std::pair{-x, -2.0});
            // The samples seldom include exactly -x, so the search finds the first pair at or
            // above it; the -2.0 sorts below any output and makes a tie land on the first equal x.
            // Points near zero are skipped, as are those with no neighbour on one side.
            if (x > 0.05 && above != curve.begin() && above != curve.end()) {
                EXPECT_GE(-v, std::prev(above)->second - 1e-12) << setting << " at x = " << x;
                EXPECT_LE(-v, above->second + 1e-12) << setting << " at x = " << x;
            }
        }
        // Without this a curve that passes the input straight through would satisfy all the checks
        // above.
        EXPECT_GT(largestBoost, 0.05) << setting << " leaves the signal as it was";
        // A stronger setting pushes every sample at least as far out.
        if (s > 0) {
            // Index i is the same moment of the same oscillator in every pass, so the settings can
            // be compared sample by sample in time order.
            for (std::size_t i = 0; i < y.size(); ++i)
                ASSERT_GE(std::fabs(y[i]), std::fabs(saturated[s - 1][i]) - 1e-12) << setting << " at " << i;
        }
    }
    // Below its floor the setting no longer softens the curve: 0.05 and 0.1
    // play the same.
    EXPECT_EQ(saturated[0], saturated[1]);
}

TEST(NoteRendering, PanLaw)
{
    // Left gain is min(1, 2 * (1 - pan)) and right gain is min(1, 2 * pan). Pan 0.25 gives min(1,
    // 1.5) = 1 and 0.5. Pan is not clamped: 1.5 gives 2 * (1 - 1.5) = -1, an inverted left
    // channel.
    const struct {
        double pan;
        double left;
        double right;
    } rows[] = {{0.5, 1.0, 1.0}, {1.0, 0.0, 1.0}, {0.0, 1.0, 0.0}, {1.5, -1.0, 1.0}, {0.25, 1.0, 0.5}};
    VoiceHarness ref;
    plainOsc1(ref);
    ref.start();
    std::vector<double> yl, yr;
    ref.renderInto(kSettle / 32 + 2, 32, yl, yr);
    for (const auto& r : rows) {
        VoiceHarness h;
        plainOsc1(h);
        h.prog().osc1params.pan = r.pan;
        h.start();
        std::vector<double> l, rt;
        h.renderInto(kSettle / 32 + 2, 32, l, rt);
        // Both channels are compared with the reference's left one, because at pan centre each
        // side plays at gain 1.
        for (std::size_t i = kSettle; i < l.size(); ++i) {
            ASSERT_NEAR(l[i], r.left * yl[i], 1e-12) << r.pan;
            ASSERT_NEAR(rt[i], r.right * yl[i], 1e-12) << r.pan;
        }
    }
}

TEST(NoteRendering, VelocityEntersSquared)
{
    VoiceHarness full;
    VoiceHarness half;
    plainOsc1(full);
    plainOsc1(half);
    full.start(60, 127);
    half.start(60, 64);
    std::vector<double> fl, fr, hl, hr;
    full.renderInto(kSettle / 32 + 32, 32, fl, fr); // a whole 46.25 Hz cycle settled
    half.renderInto(kSettle / 32 + 32, 32, hl, hr);
    // (64 / 127) squared is about 0.254, so half velocity plays at roughly a quarter of the level.
    // Both voices smooth alike, so the ratio must hold from the first sample and not only after
    // settling.
    const double k = (64.0 / 127.0) * (64.0 / 127.0);
    ASSERT_GT(peak(fl), 0.1);
    for (std::size_t i = 0; i < fl.size(); ++i)
        ASSERT_NEAR(hl[i], k * fl[i], 1e-12) << i;
    // At velocity 127 the gain is the envelope output itself: the held
    // level of 1 leaves the settled oscillator at full scale.
    EXPECT_NEAR(peak(fl, kSettle), 1.0, 1e-3);
}

TEST(NoteRendering, SideBusesSumTheEnvelopeValues)
{
    VoiceHarness a;
    // Declared after the harness and so destroyed before it, while the host it points to still
    // exists. Sharing that host also gives both notes the same envelope amounts.
    auto second = std::make_unique<Note>();
    second->setMasterSynth(a.host.get());
    second->setSampleRate(44100.0);
    second->setBlockSize(32);
    a.prog().volumeEnv.amount = 0.5;
    a.prog().filterEnv.amount = 0.25;
    a.prog().filterEnv.velocity = 0.8;
    for (Note* n : {a.note.get(), second.get()}) {
        n->volumeEnvelope().setDuration(0.2);
        n->volumeEnvelope().setAttack(0.05);
        n->volumeEnvelope().setDecay(0.3);
        n->volumeEnvelope().setSustain(0.4);
        n->filterEnvelope().setDuration(0.2);
        n->filterEnvelope().setAttack(0.1);
        n->filterEnvelope().setDecay(0.2);
        n->filterEnvelope().setSustain(0.6);
    }
    a.start(60, 127);
    second->setNote(64);
    second->keyOn(90);
    for (int b = 0; b < 20; ++b) {
        // Copies taken before synthesize moves the real envelopes on. They are stepped after each
        // comparison, so bus sample i is the envelope output before that sample's step.
        Kraxwerke::ADSR v1 = a.note->getVolumeEnvelope(), f1 = a.note->getFilterEnvelope();
        Kraxwerke::ADSR v2 = second->getVolumeEnvelope(), f2 = second->getFilterEnvelope();
        a.synthesize(32);
        for (int i = 0; i < 32; ++i)
            second->synthesize();
        a.process(32);
        double* out[2] = {a.left.data(), a.right.data()};
        // Runs after the first note's process and adds to the same buffers, so the buses hold the
        // sum of both notes. The scope pointer may be null.
        second->process(out, a.bass.data(), a.sideA.data(), a.sideB.data(), nullptr, 32);
        // Velocity enters the buses once, not squared as in the audio: 90 / 127 is about 0.709.
        // The first note's factor is 1 and drops out. Only bus B is also scaled by the filter
        // envelope's velocity setting of 0.8.
        const double vf2 = 90.0 / 127.0;
        for (int i = 0; i < 32; ++i) {
            ASSERT_DOUBLE_EQ(a.sideA[i], v1.getOutput() * 0.5 + v2.getOutput() * 0.5 * vf2) << b << " " << i;
            ASSERT_DOUBLE_EQ(a.sideB[i], f1.getOutput() * 0.25 * 0.8 + f2.getOutput() * 0.25 * vf2 * 0.8);
            for (Kraxwerke::ADSR* e : {&v1, &f1, &v2, &f2})
                e->step();
        }
    }
}

TEST(NoteRendering, SustainZeroEndsTheVoiceWithoutKeyOff)
{
    VoiceHarness h;
    for (Kraxwerke::ADSR* env : {&h.note->volumeEnvelope(), &h.note->filterEnvelope()}) {
        env->setSustain(0.0);
        env->setDecay(0.1);
    }
    h.start();
    int blocks = 0;
    // No key-off is sent, so the voice has to stop by itself when the decay reaches zero. The cap
    // of 1000 blocks turns a voice that never ends into a failure instead of a hang.
    while (h.note->isPlaying() && blocks < 1000) {
        h.block(32);
        ++blocks;
    }
    EXPECT_FALSE(h.note->isPlaying());
    EXPECT_LT(blocks, 1000);
}

TEST(NoteRendering, ClickSetToZeroStopsAtTheNextSample)
{
    VoiceHarness h;
    // With oscillator 1 off, the click is what the outputs carry.
    h.prog().osc1params.onOff = 0.0;
    h.prog().bassLayerClick = 0.05;
    h.start();
    h.synthesize(10);
    // Changed between two synthesize calls but before the one process call, so the change falls
    // inside the block, at index 10. The click amount must therefore be read for each sample, not
    // once per block.
    h.prog().bassLayerClick = 0.0;
    h.synthesize(22);
    h.process(32);
    double before = 0.0;
    for (int i = 0; i < 10; ++i)
        before += std::fabs(h.left[i]);
    EXPECT_GT(before, 0.0);
    for (int i = 10; i < 32; ++i) {
        EXPECT_EQ(h.left[i], 0.0) << i;
        EXPECT_EQ(h.right[i], 0.0) << i;
    }
}

TEST(NoteRendering, SwitchedOffOscillator1StillRingModulatesOscillator2)
{
    VoiceHarness ring;
    VoiceHarness plain2;
    for (VoiceHarness* h : {&ring, &plain2}) {
        h->prog().osc1params.onOff = 0.0;
        h->prog().osc2params.onOff = 1.0;
        h->note->setWaveform(2, 6.0 / 42); // sawtooth against oscillator 1's sine
        // Moves oscillator 1 away from oscillator 2's pitch, so the product differs clearly from
        // either signal.
        h->note->setPitchFactor(1, 1.5);
    }
    // The only difference between the two voices. At full amount oscillator 2's buffer becomes the
    // plain product of both oscillators, with no dry part left.
    ring.prog().fm.rmOsc2 = 1.0;
    ring.start();
    plain2.start();
    ring.synthesize(32);
    plain2.synthesize(32);
    const double* osc1 = ring.note->getBuffer(0);
    const double* osc2 = ring.note->getBuffer(1);
    const double* raw2 = plain2.note->getBuffer(1);
    double energy = 0.0;
    for (int i = 0; i < 32; ++i) {
        EXPECT_DOUBLE_EQ(osc2[i], raw2[i] * osc1[i]) << i;
        energy += std::fabs(osc1[i]);
    }
    // Rules out a silent oscillator 1, with which the product check would pass on zeros.
    EXPECT_GT(energy, 1.0);
    // Oscillator 1 itself is not heard: the ring voice's output is only
    // oscillator 2's processed product.
    ring.process(32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(ring.note->getBuffer(0)[i], osc1[i]);
}

TEST(NoteRendering, WhiteNoiseStaysInRangeAroundZero)
{
    VoiceHarness h;
    // A waveform setting is the waveform's index divided by 42: 17 is white noise and 16 pink.
    h.note->setWaveform(1, 17.0 / 42);
    h.start();
    double sum = 0.0;
    double lo = 0.0, hi = 0.0;
    const int blocks = 1000;
    for (int b = 0; b < blocks; ++b) {
        h.synthesize(32);
        for (int i = 0; i < 32; ++i) {
            const double x = h.note->getBuffer(0)[i];
            sum += x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    EXPECT_GE(lo, -1.0);
    EXPECT_LE(hi, 1.0);
    // The extremes must nearly be reached. If the 32000 samples are spread evenly over -1 to 1,
    // about 160 of them lie above 0.99, and their mean strays by only about 0.003, far inside the
    // 0.02 allowed.
    EXPECT_LT(lo, -0.99);
    EXPECT_GT(hi, 0.99);
    EXPECT_NEAR(sum / (blocks * 32), 0.0, 0.02);
}

TEST(NoteRendering, PinkNoiseIsFiniteAndCentred)
{
    VoiceHarness h;
    h.note->setWaveform(1, 16.0 / 42);
    h.start();
    double sum = 0.0, sq = 0.0;
    const int n = 44100;
    for (int i = 0; i < n; ++i) {
        h.note->synthesize();
        // Samples are made one at a time with no process in between, so the newest one sits at i %
        // 32, the write position wrapping at the block size.
        const double x = h.note->getBuffer(0)[i % 32];
        ASSERT_TRUE(std::isfinite(x));
        sum += x;
        sq += x * x;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.1);
    // A mean square above this floor shows that the noise is not silent.
    EXPECT_GT(sq / n, 1e-4);
}

TEST(NoteRendering, GlobalTransposeAppliesTwiceToOscillatorsOnceToSub)
{
    VoiceHarness h;
    h.prog().kickTransposeMode = 0.0;
    h.prog().bassLayerAmount = 0.8;
    h.prog().transposeFactor = std::sqrt(2.0); // globalTranspose 0.75
    h.start(69);
    // Key 69 plays 880 Hz in this mode before transposing, so the carrier, transposed once, is
    // about 1244.5 Hz. The oscillator check below expects the factor twice, sqrt(2) * sqrt(2) = 2,
    // hence 1760 Hz.
    EXPECT_DOUBLE_EQ(h.note->getCarrierFreq(), 880.0 * std::sqrt(2.0));
    h.synthesize(5);
    EXPECT_NEAR(h.note->getPolyBlep(0, 0).getFreqInHz(), 2.0 * 880.0, 1e-9);
    // The sub takes the factor once: 1244.5 / 44100 is about 0.0282 cycles per sample.
    const double inc = std::sqrt(2.0) * 880.0 / 44100.0;
    // keyOn's pitch update plus five samples.
    const double expected = std::fmod(6.0 * inc, 1.0);
    EXPECT_NEAR(h.note->getSubPhase(), expected, 1e-12);
    // Buffer 3 is the sub. Since keyOn has already advanced the phase once, sample i is read at (i
    // + 1) increments, so index 1 is at two.
    EXPECT_NEAR(h.note->getBuffer(3)[1], std::sin(2.0 * std::numbers::pi * std::fmod(2.0 * inc, 1.0)), 1e-12);
}

TEST(NoteRendering, ArpeggioStepsEverySixteenthOfABeat)
{
    VoiceHarness h;
    h.prog().kickTransposeMode = Note::getNoteModeSel(Kraxwerke::kNoteModeArpMajorUp);
    h.start(60);
    // A beat of half a second is 22050 samples, and a sixteenth of it is 1378.1, cut to 1378.
    ASSERT_EQ(h.note->getArpStepLength(), 1378);
    const double levels[3] = {1.0, std::pow(2.0, 4.0 / 12.0), std::pow(2.0, 7.0 / 12.0)};
    // A step is a jump out of a settled level.
    std::vector<int> steps;
    double last = h.note->getArpFactor();
    double change = 0.0;
    for (int i = 0; i < 5 * 1378 + 100; ++i) {
        h.note->synthesize();
        const double f = h.note->getArpFactor();
        // The smallest step, from third to fifth, is about 0.24, well above the 0.05 limit. Asking
        // for a still factor just before it counts each change once, at its first sample.
        if (std::fabs(f - last) > 0.05 && change < 1e-6)
            steps.push_back(i);
        change = std::fabs(f - last);
        last = f;
    }
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t k = 1; k < steps.size(); ++k)
        EXPECT_EQ(steps[k] - steps[k - 1], 1378) << k;
    // Settled levels between the steps, in order 1, third, fifth, 1, ...
    VoiceHarness g;
    g.prog().kickTransposeMode = h.prog().kickTransposeMode;
    g.start(60);
    for (int s = 0; s < 5; ++s) {
        // Reads 700 samples after each step, about halfway to the next, where the factor has
        // settled. The first step leaves level 1 for the third, hence the s + 1 in the expected
        // level.
        const int target = steps[0] + s * 1378 + 700;
        while (static_cast<int>(g.note->getSamplesSinceStart()) < target)
            g.note->synthesize();
        EXPECT_NEAR(g.note->getArpFactor(), levels[(s + 1) % 3], 1e-12) << s;
    }
}

TEST(NoteRendering, VolumeTurnedDownAddsExactlyZero)
{
    VoiceHarness h;
    h.bypassFilters();
    h.prog().bassLayerClick = 0.0;
    h.start();
    h.block(32);
    h.block(32);
    ASSERT_GT(peak(h.left), 0.0);
    // Turned down in mid-note: the very next block must already be exactly 0, so a fading tail
    // would fail here.
    h.prog().osc1params.volume = 0.0;
    for (int b = 0; b < 4; ++b) {
        h.block(32);
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(h.left[i], 0.0) << b << " " << i;
            ASSERT_EQ(h.right[i], 0.0) << b << " " << i;
        }
    }
}

TEST(NoteRendering, BassLayerTurnedOffAddsExactlyZero)
{
    VoiceHarness h;
    h.prog().bassLayerAmount = 0.8;
    h.start();
    h.block(32);
    ASSERT_GT(peak(h.bass), 0.0);
    // The same demand on the bass bus: exact zeros from the first block after the change.
    h.prog().bassLayerAmount = 0.0;
    for (int b = 0; b < 4; ++b) {
        h.block(32);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(h.bass[i], 0.0) << b << " " << i;
    }
}

TEST(NoteRendering, ProcessPastTheCapacityTouchesNothingBeyondIt)
{
    VoiceHarness h(32);
    // Enlarges the harness's buffers only; the note keeps its capacity of 32. The 7.0 written
    // below marks samples that process must leave alone, and the buffers not filled must keep
    // their zeros.
    h.resize(48);
    h.start();
    std::fill(h.left.begin(), h.left.end(), 7.0);
    std::fill(h.bass.begin(), h.bass.end(), 7.0);
    h.synthesize(48);
    double* out[2] = {h.left.data(), h.right.data()};
    h.note->process(out, h.bass.data(), h.sideA.data(), h.sideB.data(), h.scope.data(), 48);
    for (int i = 32; i < 48; ++i) {
        EXPECT_EQ(h.left[i], 7.0);
        EXPECT_EQ(h.right[i], 0.0);
        EXPECT_EQ(h.bass[i], 7.0);
        EXPECT_EQ(h.sideA[i], 0.0);
    }
    // Capacity 0 writes and reads nothing.
    VoiceHarness empty(0);
    empty.resize(4);
    empty.start();
    empty.synthesize(4);
    double* out0[2] = {empty.left.data(), empty.right.data()};
    // Null side and scope pointers are accepted here, as a note with no capacity has nothing to
    // write.
    empty.note->process(out0, empty.bass.data(), nullptr, nullptr, nullptr, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(empty.left[i], 0.0);
}

TEST(NoteRendering, ScopeFramesCarryTheLfoValues)
{
    VoiceHarness h;
    h.prog().osc2params.onOff = 1.0;
    h.note->setLfoFrequency(1, 0.5);
    h.note->setLfoFrequency(2, 0.9);
    h.start();
    h.block(32);
    // The LFO rate is 20 Hz times the setting: 0.5 gives 10 Hz and 0.9 gives 18 Hz. Frame i shows
    // the phase after i steps, so frame 0 is sin(0) = 0.
    const double inc1 = 10.0 / 44100.0, inc2 = 18.0 / 44100.0;
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(h.scope[i].values[0], std::sin(2.0 * std::numbers::pi * i * inc1), 1e-12);
        EXPECT_NEAR(h.scope[i].values[1], std::sin(2.0 * std::numbers::pi * i * inc2), 1e-12);
        EXPECT_EQ(h.scope[i].values[2], 0.0); // oscillator 3 off: its LFO not stepped
    }
}

TEST(NoteRendering, AllOnRenderingAllocatesNothing)
{
    VoiceHarness h;
    for (int k = 1; k <= 3; ++k) {
        h.note->setWaveform(k, (k == 1 ? 7.0 : (k == 2 ? 3.0 : 16.0)) / 42);
        h.note->setLfoFrequency(k, 0.3);
    }
    for (Kraxwerke::KXSynthProgram::OscProgram* o : {&h.prog().osc1params, &h.prog().osc2params, &h.prog().osc3params}) {
        o->onOff = 1.0;
        o->saturation = 0.3;
        o->startPhase = 0.2;
        o->lfoWaveWidth = o->lfoToFreq = o->lfoToFilter = o->lfoToPan = o->lfoToVolume = 0.5;
    }
    h.prog().fm.rmOsc2 = 0.5;
    h.prog().bassLayerAmount = 0.5;
    h.prog().bassLayerToFm = 1.0;
    h.prog().bassLayerClick = 0.3;
    h.note->setFmAmount(3, 0.4);
    h.note->setUnisonVoices(1.0);
    h.note->setWaveform(1001, 0.0);
    h.host->pitchEnvelope.setPitchAmount(0.2);
    h.host->pitchEnvelope.setPitchDuration(0.1);
    h.start();
    // Counting starts once the voice is set up and struck, so allocations made by the setup do not
    // count. The release after keyOff is covered too.
    AllocCounter::Scope scope;
    for (int b = 0; b < 200; ++b)
        h.block(32);
    h.note->keyOff();
    for (int b = 0; b < 50; ++b)
        h.block(32);
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_TRUE(std::isfinite(h.left[0]));
}

TEST(NoteRendering, WavetableWaveformPlaysItsTableSet)
{
    VoiceHarness h;
    plainOsc1(h);
    h.prog().kickTransposeMode = 0.0;
    h.note->setWaveform(1, 7.0 / 42); // "Wave-Scape"
    h.start(57);                      // 440 Hz: a cycle of about 100 samples
    h.synthesize(32);
    WaveTableOsc reference;
    // Index 7 matches the 7.0 / 42 set above, so the reference reads the very table the voice
    // should play, at the same increment and from the start of its cycle.
    reference.mWaveTable = &h.host->getWaveformProvider().getWaveTable(7);
    reference.mPhaseInc = 440.0 / 44100.0;
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(h.note->getBuffer(0)[i], reference.getAndInc(), 1e-12) << i;
    // About a fifth of the way into the cycle the table must be clearly non-zero, so two silent
    // oscillators cannot pass as equal.
    EXPECT_GT(std::fabs(h.note->getBuffer(0)[20]), 0.01);
}
