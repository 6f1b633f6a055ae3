/*
 * Runs ZorbVexor block by block and checks what leaves it: the sound, the order of the output
 * stage, the bypass, the MIDI made from button requests and the display feeds. Access reaches into
 * the plug-in to edit its program, set smoothers and read its buses, while PlugRun drives the
 * blocks. Several tests play twins with the same notes and the same number of blocks, so that a
 * difference in output can come only from the one setting that differs. A plug-in must be started
 * before it can sound.
 */
#include "PlugRun.h"
#include "RecordingHandler.h"
#include "SameBits.h"
#include "ZorbVexorControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

constexpr int kBlock = 32;
constexpr double kRate = 44100.0;

std::unique_ptr<ZorbVexor> started(int block = kBlock)
{
    auto plug = Access::make();
    Access::start(*plug, kRate, block);
    return plug;
}

// Every smoother of the output stage at its target, as after a long run.
void settleSmoothers(ZorbVexor& plug)
{
    const KXSynthProgram& p = Access::program(plug);
    Access::bassLayerSmoother(plug).value = p.bassLayerAmount;
    Access::balanceSmoother(plug).value = p.outPan;
    Access::volumeSmoother(plug).value = p.outVolume;
    Access::dryWetSmoother(plug).value = p.dryWet;
    Access::bypassSmoother(plug).value = p.bypassFX;
    // The bypass amount is kept apart from its smoother and decides whether the chain runs, so
    // setting the smoother alone would leave the next block acting on the old amount.
    Access::setBypassAmount(plug, p.bypassFX);
}

double rms(const std::vector<double>& x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / n);
}

} // namespace

TEST(AudioBlock, NoteSoundsCleanlyAndFadesAfterRelease)
{
    auto plug = started();
    PlugRun run(*plug, kBlock);
    run.noteOn(60);
    EXPECT_GT(run.seconds(0.5), 0.01);
    run.noteOff(60);
    // The release gets two seconds to fade; the limit is then a hundredth of the level asked for
    // while the key was held.
    run.seconds(2.0);
    EXPECT_LT(run.blockPeak(), 1e-4);
}

TEST(AudioBlock, BypassSkipsTheChainOnceItsAmountSettles)
{
    auto plug = Access::make();
    // With a block size of 1 every block is one sample, so the loop below counts samples exactly.
    Access::start(*plug, kRate, 1);
    Access::edit(*plug, [](KXSynthProgram& p) { p.bypassFX = 1.0; });
    PlugRun run(*plug, 1);
    int samples = 0;
    // The bound of 5000 ends the loop should the amount never pass the threshold; the count check
    // then fails.
    while (Access::bypassAmount(*plug) <= ZorbVexor::kChainSkipThreshold && samples < 5000) {
        run.block();
        ++samples;
    }
    // 1460 samples at 44100 Hz are about 33 ms. The count is exact, so any change to the speed of
    // the bypass smoother or to the threshold shows here.
    EXPECT_EQ(samples, 1460);
    // The chain ran in that block, so its dry/wet smoother moved; from the
    // next block on it stands still.
    const double dryWet = Access::dryWetSmoother(*plug).value;
    for (int i = 0; i < 10; ++i)
        run.block();
    EXPECT_EQ(Access::dryWetSmoother(*plug).value, dryWet);

    // One sample of bypass 0 lowers the amount, and the next block runs the chain.
    Access::edit(*plug, [](KXSynthProgram& p) { p.bypassFX = 0.0; });
    run.block();
    EXPECT_LT(Access::bypassAmount(*plug), ZorbVexor::kChainSkipThreshold);
    // The choice to skip rests on the amount that the block before left behind. This block
    // therefore still skips the chain, even though it lowers the amount itself.
    EXPECT_EQ(Access::dryWetSmoother(*plug).value, dryWet);
    run.block();
    EXPECT_NE(Access::dryWetSmoother(*plug).value, dryWet);
}

TEST(AudioBlock, OnlyExactlyOneRoutesTheBassLayerThroughItsFilter)
{
    // Twins with the same note; one routes the bass layer at 0.5, the other at 1.0.
    auto half = started();
    auto full = started();
    Access::edit(*half, [](KXSynthProgram& p) { p.bassLayerAmount = 1.0; p.bassLayerToFilter = 0.5; });
    Access::edit(*full, [](KXSynthProgram& p) { p.bassLayerAmount = 1.0; p.bassLayerToFilter = 1.0; });
    PlugRun a(*half, kBlock), b(*full, kBlock);
    a.noteOn(40);
    b.noteOn(40);
    bool heard = false, differs = false;
    for (int i = 0; i < 40; ++i) {
        a.block();
        b.block();
        // The right channel of this bus serves as the working copy when the layer is routed
        // through the filter. At 0.5 it must stay zero, as the routing takes effect only at
        // exactly 1.0.
        const double* rightHalf = Access::bassLayerBus(*half).channel(1);
        const double* leftHalf = Access::bassLayerBus(*half).channel(0);
        const double* leftFull = Access::bassLayerBus(*full).channel(0);
        for (int s = 0; s < kBlock; ++s) {
            ASSERT_EQ(rightHalf[s], 0.0) << "no working copy without the routing";
            heard |= leftHalf[s] != 0.0;
            differs |= leftHalf[s] != leftFull[s];
        }
    }
    // Guards the checks above: a bus of zeros would satisfy the test of the right channel without
    // a bass layer ever having sounded.
    EXPECT_TRUE(heard) << "the voices wrote a bass layer";
    EXPECT_TRUE(differs) << "the filter and dump/expand units processed it";
}

TEST(AudioBlock, BassLayerSoloReplacesOnlyAtExactlyOne)
{
    auto plug = Access::make();
    constexpr int n = 4;
    Access::start(*plug, kRate, n);
    const struct {
        // At solo 1.0 the layer, 0.5 times 0.2, replaces both channels with 0.1. At 0.999 it is
        // added in full: 0.3 becomes 0.4 and -0.2 becomes -0.1.
        double solo;
        double expectLeft, expectRight; // for x = 0.5 · 0.2
    } rows[] = {
        {1.0, 0.1, 0.1},
        {0.999, 0.3 + 0.1, -0.2 + 0.1},
    };
    for (const auto& row : rows) {
        Access::edit(*plug, [&](KXSynthProgram& p) {
            p.bassLayerSolo = row.solo;
            p.bassLayerAmount = 0.5;
        });
        // Puts the smoother on its target, so the amount is 0.5 from the first sample instead of
        // gliding there over a block of just four.
        Access::bassLayerSmoother(*plug).value = 0.5;
        // Takes the place of the voices, which do not run here. Only the left channel is filled,
        // yet the layer has to reach both outputs.
        std::fill_n(Access::bassLayerBus(*plug).channel(0), n, 0.2);
        std::vector<double> left(n, 0.3), right(n, -0.2);
        double* out[2] = {left.data(), right.data()};
        Access::mixBassLayer(*plug, out, n);
        for (int i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(left[i], row.expectLeft) << row.solo;
            EXPECT_DOUBLE_EQ(right[i], row.expectRight) << row.solo;
        }
    }
}

// The bass layer and the limiter belong to the processed side of the bypass
// crossfade, and the bass layer enters before the limiter.
TEST(AudioBlock, OutputStageOrderAroundTheLimiter)
{
    // Static, so that the lambda below can use it without a capture: std::min takes its arguments
    // by reference, which a constexpr local would have to be captured for.
    static constexpr double kThreshold = 0.05;
    constexpr double kVolume = 0.8;
    // The limiter's curve once its threshold has settled at T: ratio 1000,
    // a knee min(0.02, T) wide centred on T.
    auto limiter = [](double x) {
        constexpr double ratio = 1000.0;
        const double width = std::min(0.02, kThreshold);
        const double m = std::fabs(x);
        // With T = 0.05 the knee runs from 0.04 to 0.06. An input of 0.03 passes unchanged, 0.05
        // gives 0.05 - 0.999 * 0.0001 / 0.04 = 0.0475025, and 0.15 gives 0.05 + 0.1 / 1000 =
        // 0.0501.
        double y = kThreshold + (m - kThreshold) / ratio;
        if (m < kThreshold - width / 2)
            y = m;
        else if (m < kThreshold + width / 2)
            y = m + (1.0 / ratio - 1.0) * std::pow(m - kThreshold + width / 2, 2) / (2.0 * width);
        return std::copysign(y, x);
    };
    const struct {
        const char* what;
        double bypass;
        double solo;
    } rows[] = {
        {"bypassed: the dry voice sum, not limited", 1.0, 0.0},
        {"bass layer alone: limited", 0.0, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto plug = started();
        Access::edit(*plug, [&](KXSynthProgram& p) {
            p.bypassFX = row.bypass;
            // The layer is at full amount in the bypassed row as well, so any of it that got past
            // the crossfade would show as a difference from the dry sum.
            p.bassLayerAmount = 1.0;
            p.bassLayerSolo = row.solo;
            p.bassLayerToFilter = 0.0;
            p.outVolume = kVolume;
            p.outPan = 0.5;
        });
        settleSmoothers(*plug);
        SoftClipper& clipper = Access::clipper(*plug);
        clipper.setMode(1);
        clipper.setThreshold(kThreshold);
        // The clipper reaches a new threshold gradually while it processes. These 8192 silent
        // samples, about 0.19 s, bring it there before the note, as the fixed curve above assumes.
        std::vector<double> silence(8192, 0.0);
        double* quiet[2] = {silence.data(), silence.data()};
        clipper.process(quiet, quiet, 8192);

        PlugRun run(*plug, kBlock);
        run.noteOn(40);
        double loudest = 0.0;
        for (int b = 0; b < 20; ++b) {
            run.block();
            const double* dryLeft = Access::mainBus(*plug).channel(0);
            const double* dryRight = Access::mainBus(*plug).channel(1);
            const double* bass = Access::bassLayerBus(*plug).channel(0);
            for (int i = 0; i < kBlock; ++i) {
                // The limiter comes before the volume: a bass sample of 0.15 is limited to 0.0501
                // and leaves as 0.04008 at volume 0.8. The centred balance changes neither
                // channel.
                const double left = row.bypass == 1.0 ? dryLeft[i] : limiter(bass[i]);
                const double right = row.bypass == 1.0 ? dryRight[i] : limiter(bass[i]);
                loudest = std::max(loudest, std::fabs(row.bypass == 1.0 ? dryLeft[i] : bass[i]));
                ASSERT_NEAR(run.left[i], kVolume * left, 1e-12) << "block " << b << " sample " << i;
                ASSERT_NEAR(run.right[i], kVolume * right, 1e-12) << "block " << b << " sample " << i;
            }
        }
        // Below 0.04 the curve returns its input, so a quiet signal could not tell whether the
        // limiter ran. A peak above 0.1 lies well past the knee.
        EXPECT_GT(loudest, 2.0 * kThreshold) << "the signal reaches well into the limiter";
    }
}

TEST(AudioBlock, BalanceActsInTheChainAndInTheOutputStage)
{
    auto centre = started();
    auto panned = started();
    PlugRun a(*centre, kBlock), b(*panned, kBlock);
    a.noteOn(48);
    b.noteOn(48);
    for (int i = 0; i < 20; ++i) {
        a.block();
        b.block();
    }
    const struct {
        double pan;
        double bypass;
        int channel;  // the channel that is lowered
        // Off centre by 0.25 the balance halves one channel. With the chain running it acts twice,
        // 0.5 * 0.5 = 0.25; bypassed, only the output stage applies it, which leaves 0.5.
        double ratio; // to the centred twin's
    } rows[] = {
        {0.25, 0.0, 1, 0.25},
        {0.75, 0.0, 0, 0.25},
        {0.25, 1.0, 1, 0.5},
        {0.75, 1.0, 0, 0.5},
    };
    for (const auto& row : rows) {
        // Both twins get the same edits apart from the balance, which keeps the rest of their
        // signal path equal for the ratios below.
        for (ZorbVexor* p : {centre.get(), panned.get()}) {
            Access::edit(*p, [&](KXSynthProgram& r) {
                r.bypassFX = row.bypass;
                r.outPan = p == centre.get() ? 0.5 : row.pan;
                // Well below the limiter, where the output is linear.
                r.outVolume = 0.25;
            });
            settleSmoothers(*p);
        }
        a.block();
        b.block();
        const std::vector<double>& lowered = row.channel == 0 ? b.left : b.right;
        const std::vector<double>& reference = row.channel == 0 ? a.left : a.right;
        const std::vector<double>& other = row.channel == 0 ? b.right : b.left;
        const std::vector<double>& otherReference = row.channel == 0 ? a.right : a.left;
        // Keeps the ratio below from dividing by near silence.
        ASSERT_GT(rms(reference, kBlock), 1e-3);
        EXPECT_NEAR(rms(lowered, kBlock) / rms(reference, kBlock), row.ratio, 1e-9) << row.pan << " " << row.bypass;
        // The other channel must match the centred twin: the balance lowers one side and does not
        // raise the opposite one.
        EXPECT_NEAR(rms(other, kBlock) / rms(otherReference, kBlock), 1.0, 1e-9) << row.pan << " " << row.bypass;
    }
}

TEST(AudioBlock, PlayButtonRequestsBecomeMidiAtTheBlockStart)
{
    auto plug = started();
    const IBitmap noPicture;
    auto* button = new IKxPlayButton(plug.get(), 0, 0, -1, &noPicture);
    std::unique_ptr<IKxPlayButton> owner(button);
    Access::setPlayButton(*plug, button);
    RecordingHandler rec;
    Access::midi(*plug).addNoteOnHandler(MIDIReceiver::NoteOnHandler(&rec, &RecordingHandler::onNoteOn));
    Access::midi(*plug).addNoteOffHandler(MIDIReceiver::NoteOffHandler(&rec, &RecordingHandler::onNoteOff));
    PlugRun run(*plug, kBlock);

    const struct {
        // The rows run in order on one plug-in and build on each other: the first retrigger leaves
        // key 52 held, so the second one sends a note-off before its note-on. Kind 3 is no known
        // request and gives no event.
        int kind;
        std::vector<MidiEvent> expected;
    } rows[] = {
        // The key is not held yet, so the receiver drops the note-off.
        {IKxPlayButton::kRequestRetrigger, {{MidiEvent::NoteOn, 0, 52, 127, 0, 0.0}}},
        {IKxPlayButton::kRequestRetrigger,
         {{MidiEvent::NoteOff, 0, 52, 0, 0, 0.0}, {MidiEvent::NoteOn, 0, 52, 127, 0, 0.0}}},
        {IKxPlayButton::kRequestNoteOff, {{MidiEvent::NoteOff, 0, 52, 0, 0, 0.0}}},
        {3, {}},
    };
    for (const auto& row : rows) {
        rec.events.clear();
        button->request(52, row.kind);
        run.block();
        EXPECT_EQ(rec.events, row.expected) << "kind " << row.kind;
        // A request is used up by one block, the unknown kind included; otherwise it would be
        // served again in the next.
        EXPECT_EQ(button->pendingNote(), 0) << "kind " << row.kind;
    }
    // The button is destroyed before the plug-in, because owner was declared later. Detaching it
    // here keeps the plug-in from holding a pointer to a deleted button.
    Access::setPlayButton(*plug, nullptr);
}

TEST(AudioBlock, VisibleTabChoosesTheDisplayFeed)
{
    auto plug = started();
    PlugRun run(*plug, kBlock);
    run.noteOn(60);
    run.seconds(0.1);
    const struct {
        // The tab is stored as a double: 1.9 still counts as tab 1. Negative, NaN and huge values
        // select no feed; converting NaN or 1e300 to an integer is undefined in C++.
        double tab;
        bool scope, meters;
    } rows[] = {
        {0.0, false, false},
        {1.0, true, false},
        {1.9, true, false},
        {2.0, false, true},
        {-1.0, false, false},
        {std::numeric_limits<double>::quiet_NaN(), false, false},
        {1e300, false, false},
    };
    const ScopeFeed& scope = Access::scope(*plug);
    const EnvFollower& meters = Access::meterFollower(*plug);
    for (const auto& row : rows) {
        Access::config(*plug).visibleTab.store(row.tab);
        const uint16_t index = scope.points().writeIndex();
        // The follower's level works as evidence only while a note sounds, since under a changing
        // signal it moves whenever the follower is fed.
        const double level = meters.getLeftLevel();
        run.block();
        EXPECT_EQ(scope.points().writeIndex() != index, row.scope) << row.tab;
        EXPECT_EQ(meters.getLeftLevel() != level, row.meters) << row.tab;
    }
}

TEST(AudioBlock, AnEmptyBlockServesTheBoundaryRequests)
{
    auto plug = started();
    PlugRun run(*plug, kBlock);
    run.noteOn(60);
    run.seconds(0.05);
    // The peak has to be above zero first, or the zero after the reset would prove nothing.
    ASSERT_GT(plug->GetMaxSampleValue(), 0.0);
    plug->ResetMaxLevels();
    // An empty block renders no samples. With a full one the held note would raise the maximum
    // again and hide whether the reset was served.
    run.block(0);
    EXPECT_EQ(plug->GetMaxSampleValue(), 0.0);

    // A message queued before an empty block waits for the next block and
    // plays at its offset there.
    RecordingHandler rec;
    Access::midi(*plug).addNoteOnHandler(MIDIReceiver::NoteOnHandler(&rec, &RecordingHandler::onNoteOn));
    run.send(0x90, 64, 100, 5);
    run.block(0);
    EXPECT_TRUE(rec.events.empty());
    run.block();
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].a, 64);
    EXPECT_EQ(rec.events[0].c, 5);
}

TEST(AudioBlock, LongCallsRunAsBlocksOfTheBufferSize)
{
    auto once = started();
    auto twice = started();
    // The first plug-in was started for 32 samples but is called with 64, so it has to split each
    // call into two blocks itself.
    PlugRun a(*once, 2 * kBlock), b(*twice, kBlock);
    a.noteOn(45);
    b.noteOn(45);
    for (int i = 0; i < 8; ++i) {
        a.block(2 * kBlock);
        std::vector<double> left, right;
        for (int half = 0; half < 2; ++half) {
            b.block();
            left.insert(left.end(), b.left.begin(), b.left.end());
            right.insert(right.end(), b.right.begin(), b.right.end());
        }
        // Compared bit by bit, so state that moved once per call instead of once per 32 samples
        // would show.
        EXPECT_TRUE(sameBits(a.left, left)) << i;
        EXPECT_TRUE(sameBits(a.right, right)) << i;
    }
}

TEST(AudioBlock, ABlockBeforeResetGivesSilence)
{
    auto plug = Access::make();
    // Filled with 1.0, so that output the plug-in left untouched cannot pass for silence.
    std::vector<double> left(5, 1.0), right(5, 1.0);
    double* out[2] = {left.data(), right.data()};
    plug->LockMutexAndProcessDoubleReplacing(nullptr, out, 5);
    EXPECT_EQ(left, std::vector<double>(5, 0.0));
    EXPECT_EQ(right, std::vector<double>(5, 0.0));
}

// An output-only stream gives no input buffers: null channels, or no array.
TEST(AudioBlock, NullInputsRenderAsNoInput)
{
    constexpr int kBlocks = 8;
    auto render = [](double** inputs) {
        // Every render starts a fresh plug-in with the same note, so the runs can be compared bit
        // by bit.
        auto plug = started();
        sendMidi(*plug, 0x90, 60, 127);
        Rendered out{std::vector<double>(kBlocks * kBlock), std::vector<double>(kBlocks * kBlock)};
        for (int b = 0; b < kBlocks; ++b) {
            double* channels[2] = {out.left.data() + b * kBlock, out.right.data() + b * kBlock};
            plug->LockMutexAndProcessDoubleReplacing(inputs, channels, kBlock);
        }
        return out;
    };
    const Rendered reference = render(nullptr);
    EXPECT_TRUE(isCleanOutput(reference.left.data(), reference.right.data(), kBlocks * kBlock));
    EXPECT_GT(rms(reference.left, kBlocks * kBlock), 0.0);

    std::vector<double> in(kBlock, 0.5);
    // The second channel carries a constant 0.5, which must not be heard: the output has to equal
    // the run without inputs exactly.
    double* oneOfTwo[2] = {nullptr, in.data()};
    double* none[2] = {nullptr, nullptr};
    for (double** inputs : {oneOfTwo, none}) {
        const Rendered got = render(inputs);
        EXPECT_TRUE(sameBits(got.left, reference.left)) << (inputs == none ? "none" : "one of two");
        EXPECT_TRUE(sameBits(got.right, reference.right)) << (inputs == none ? "none" : "one of two");
    }
    EXPECT_EQ(in, std::vector<double>(kBlock, 0.0)) << "a given input channel is cleared";
}
