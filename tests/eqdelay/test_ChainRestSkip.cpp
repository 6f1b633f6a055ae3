// Units of the effect chain skip blocks at rest: the output with skipping
// equals the output without it, bit for bit, through a note, a long
// silence, a setting changed in the silence and a second note.
#include "EffectChainRig.h"
#include "Eq4Band.h"
#include "ParameterTags.h"
#include "PlugRun.h"
#include "SameBits.h"
#include "TestSignals.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr double kNoteSeconds = 0.25;

int blocksOf(double seconds)
{
    return static_cast<int>(seconds * kRate) / kBlock;
}

// The chain's units as the core sets them up, and the four-band equaliser
// nothing in the plug-in builds.
struct Subject {
    EffectChainRig rig;
    Eq4Band eq4;
};

// One unit of a subject: its block, the setting changed in the silence, its
// switch and its count of skipped blocks.
struct UnitRow {
    const char* name;
    // Long enough for the unit to come to rest twice over.
    double silenceSeconds;
    std::function<void(Subject&)> setUp;
    std::function<void(Subject&, double**, int)> process;
    std::function<void(Subject&)> change;
    std::function<void(Subject&, bool)> setSkip;
    std::function<long(Subject&)> restBlocks;
};

std::vector<UnitRow> unitRows()
{
    auto noSetUp = [](Subject&) {};
    return {
        // A library design and a state-variable section, as the chain has them.
        {.name = "FilterUnit",
         .silenceSeconds = 1.5,
         .setUp = noSetUp,
         .process = [](Subject& r, double** b, int n) { r.rig.filterUnit.process(b, n); },
         .change = [](Subject& r) { r.rig.filterUnit.setCutoffHz(500.0); },
         .setSkip = [](Subject& r, bool on) { r.rig.filterUnit.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.filterUnit.getRestBlockCount(); }},
        // Two state-variable sections in series, resonant: the second rests
        // on the constant the first puts out.
        {.name = "FilterUnit, state-variable 24 dB low-pass",
         .silenceSeconds = 1.5,
         .setUp =
             [](Subject& r) {
                 r.rig.filterUnit.setFilterType2(FilterUti::getFilterModeSel(Types::kFilterStateVariableLowPass24));
                 r.rig.filterUnit.setRezo(0.9);
                 r.rig.filterUnit.setCutoffHz(8000.0);
             },
         .process = [](Subject& r, double** b, int n) { r.rig.filterUnit.process(b, n); },
         .change = [](Subject& r) { r.rig.filterUnit.setCutoffHz(3000.0); },
         .setSkip = [](Subject& r, bool on) { r.rig.filterUnit.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.filterUnit.getRestBlockCount(); }},
        {.name = "Equalizer",
         .silenceSeconds = 1.0,
         .setUp = noSetUp,
         .process = [](Subject& r, double** b, int n) { r.rig.equalizer.process(b, n); },
         .change = [](Subject& r) { r.rig.equalizer.setBassAmount(0.2); },
         .setSkip = [](Subject& r, bool on) { r.rig.equalizer.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.equalizer.getRestBlockCount(); }},
        // Its high-pass at 20 Hz rings for about 1.6 s.
        {.name = "Eq4Band",
         .silenceSeconds = 1.0,
         .setUp =
             [](Subject& r) {
                 r.eq4.setSampleRate(kRate);
                 r.eq4.setBlockSize(kBlock);
                 r.eq4.setBassAmount(0.8);
                 r.eq4.setHiMiAmount(0.3);
             },
         .process = [](Subject& r, double** b, int n) { r.eq4.process(b, n); },
         .change = [](Subject& r) { r.eq4.setLoMiAmount(0.7); },
         .setSkip = [](Subject& r, bool on) { r.eq4.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.eq4.getRestBlockCount(); }},
        {.name = "DumpExpand",
         .silenceSeconds = 5.0,
         .setUp = noSetUp,
         .process = [](Subject& r, double** b, int n) { r.rig.dumpExpand.process(b, n); },
         .change = [](Subject& r) { r.rig.dumpExpand.setDumpExpand(0.7); },
         .setSkip = [](Subject& r, bool on) { r.rig.dumpExpand.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.dumpExpand.getRestBlockCount(); }},
        {.name = "Saturator",
         .silenceSeconds = 0.5,
         .setUp = noSetUp,
         .process = [](Subject& r, double** b, int n) { r.rig.saturator.process(b, n); },
         .change = [](Subject& r) { r.rig.saturator.setAmount(0.2); },
         .setSkip = [](Subject& r, bool on) { r.rig.saturator.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.saturator.getRestBlockCount(); }},
        {.name = "Distortion",
         .silenceSeconds = 0.5,
         .setUp = noSetUp,
         .process =
             [](Subject& r, double** b, int n) {
                 r.rig.distortionUnit.getAudioChain().process(b[0], b[1], nullptr, nullptr, n);
             },
         .change = [](Subject& r) { r.rig.distortionUnit.setParameter(Synth::kDistortion, 0.3); },
         .setSkip = [](Subject& r, bool on) { r.rig.distortionUnit.getAudioChain().setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.distortionUnit.getAudioChain().getRestBlockCount(); }},
        // A quick tempo and no feedback, so the repeat dies out within the
        // test; the tempo changes in the silence.
        {.name = "TempoDelay",
         .silenceSeconds = 3.0,
         .setUp =
             [](Subject& r) {
                 r.rig.tempoDelay.setTempo(480.0);
                 r.rig.tempoDelay.setFeedback(0.0);
             },
         .process = [](Subject& r, double** b, int n) { r.rig.tempoDelay.process(b, n); },
         .change = [](Subject& r) { r.rig.tempoDelay.setTempo(400.0); },
         .setSkip = [](Subject& r, bool on) { r.rig.tempoDelay.setSkipAtRest(on); },
         .restBlocks = [](Subject& r) { return r.rig.tempoDelay.getRestBlockCount(); }},
    };
}

struct UnitRun {
    std::vector<double> left, right;
    long restAtChange = 0;
    long restAtEnd = 0;
    long firstRestSample = -1;
};

// Noise, silence with the change half way, noise again, silence again.
UnitRun runUnit(const UnitRow& row, bool skip)
{
    // Held on the heap: the chain's units are large.
    const auto owned = std::make_unique<Subject>();
    Subject& subject = *owned;
    subject.rig.reset(kRate, kBlock, 120.0);
    subject.rig.apply(EffectChainRig::Settings{});
    row.setUp(subject);
    row.setSkip(subject, skip);
    const int noteBlocks = blocksOf(kNoteSeconds);
    const int silenceBlocks = blocksOf(row.silenceSeconds);
    const auto noise = TestSignals::whiteNoise(noteBlocks * kBlock, 0.5, 7);
    std::vector<double> l(kBlock), r(kBlock);
    double* block[2] = {l.data(), r.data()};
    UnitRun run;
    long sample = 0;
    auto play = [&](bool sounding, int blocks) {
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                l[i] = sounding ? noise[static_cast<std::size_t>(b * kBlock + i)] : 0.0;
                r[i] = sounding ? -0.5 * l[i] : 0.0;
            }
            row.process(subject, block, kBlock);
            if (run.firstRestSample < 0 && row.restBlocks(subject) > 0)
                run.firstRestSample = sample - noteBlocks * kBlock;
            run.left.insert(run.left.end(), l.begin(), l.end());
            run.right.insert(run.right.end(), r.begin(), r.end());
            sample += kBlock;
        }
    };
    play(true, noteBlocks);
    play(false, silenceBlocks / 2);
    run.restAtChange = row.restBlocks(subject);
    row.change(subject);
    play(false, silenceBlocks - silenceBlocks / 2);
    const long beforeSecond = row.restBlocks(subject);
    play(true, noteBlocks);
    play(false, silenceBlocks);
    run.restAtEnd = row.restBlocks(subject) - beforeSecond;
    return run;
}

} // namespace

TEST(ChainRestSkip, EachUnitSkipsAtRestBitForBit)
{
    for (const UnitRow& row : unitRows()) {
        SCOPED_TRACE(row.name);
        const UnitRun skipping = runUnit(row, true);
        const UnitRun full = runUnit(row, false);
        EXPECT_TRUE(sameBits(skipping.left, full.left));
        EXPECT_TRUE(sameBits(skipping.right, full.right));
        // Otherwise the comparison proves nothing.
        EXPECT_GT(skipping.restAtChange, 0) << "no rest before the change";
        EXPECT_GT(skipping.restAtEnd, 0) << "no rest after the second note";
        EXPECT_EQ(full.restAtEnd, 0);
        std::printf("%s: at rest %ld samples after the note\n", row.name, skipping.firstRestSample);
    }
}

namespace {

struct PlugRender {
    std::vector<double> left, right;
    long restBlocks = 0;
};

// The whole plug-in with the chain switched on: a chord, a long silence in
// which the equaliser, the cutoff and the delay's tempo-free settings
// change, and a second chord.
PlugRender renderPlug(bool skip)
{
    auto plug = ZorbVexorTestAccess::make();
    plug->RestorePreset(0);
    ZorbVexorTestAccess::start(*plug, kRate, kBlock);
    ZorbVexorTestAccess::setSkipAtRest(*plug, skip);
    namespace Tag = Synth;
    const struct {
        int tag;
        double value;
    } settings[] = {
        {Tag::kFilterOnOff, 1.0},     {Tag::kFilterCutoff, 0.6}, {Tag::kFilterResonance, 0.4},
        {Tag::kDistortionOnOff, 1.0}, {Tag::kDistortion, 0.5},   {Tag::kBassAmount, 0.7},
        {Tag::kDumpExpand, 0.3},      {Tag::kSaturation, 0.5},   {Tag::kTempoDelayAmount, 0.5},
        {Tag::kTempoDelayFeedback, 0.1},
    };
    for (const auto& s : settings)
        plug->SetParameterFromGUI(s.tag, s.value);
    PlugRun run(*plug, kBlock);
    PlugRender out;
    auto play = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            run.block();
            out.left.insert(out.left.end(), run.left.begin(), run.left.end());
            out.right.insert(out.right.end(), run.right.begin(), run.right.end());
        }
    };
    for (int key : {48, 55, 60})
        run.noteOn(key, 100);
    play(blocksOf(0.3));
    for (int key : {48, 55, 60})
        run.noteOff(key);
    play(blocksOf(4.0));
    plug->SetParameterFromGUI(Tag::kBassAmount, 0.3);
    plug->SetParameterFromGUI(Tag::kFilterCutoff, 0.4);
    plug->SetParameterFromGUI(Tag::kDumpExpand, 0.6);
    play(blocksOf(2.0));
    run.noteOn(52, 90);
    play(blocksOf(0.3));
    run.noteOff(52);
    play(blocksOf(1.0));
    ZorbVexor& p = *plug;
    out.restBlocks = ZorbVexorTestAccess::filterUnit(p).getRestBlockCount() +
                     ZorbVexorTestAccess::equalizer(p).getRestBlockCount() +
                     ZorbVexorTestAccess::dumpExpand(p).getRestBlockCount() +
                     ZorbVexorTestAccess::tempoDelay(p).getRestBlockCount();
    return out;
}

} // namespace

TEST(ChainRestSkip, WholePlugInSkipsAtRestBitForBit)
{
    const PlugRender skipping = renderPlug(true);
    const PlugRender full = renderPlug(false);
    EXPECT_TRUE(sameBits(skipping.left, full.left));
    EXPECT_TRUE(sameBits(skipping.right, full.right));
    EXPECT_GT(skipping.restBlocks, 0);
    EXPECT_EQ(full.restBlocks, 0);
}
