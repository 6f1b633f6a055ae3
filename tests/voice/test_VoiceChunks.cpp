// The manager defers each block's synthesis to the block pass, where every
// voice synthesizes its pending samples in one run. Held here against the
// per-sample operation: one rig driven through nextSample, the other
// calling Note::synthesize on every playing voice per sample with the bend
// the first rig's voices saw. Both render the same events; the buses must
// match bit for bit.
#include "VoiceEngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using Kraxwerke::Note;

namespace {

constexpr int kBlock = 32;
constexpr int kKey = 40;

// What happens before sample `sample` of block `block` (the MIDI handlers,
// a record change, a direct look at a voice), on either rig.
using Event = std::function<void(VoiceEngineRig& rig, int block, int sample)>;

struct ChunkCase {
    std::string name;
    std::function<void(VoiceEngineRig&)> setUp;
    Event event;
    int blocks = 12;
    // nextSample calls per block; process always renders kBlock frames.
    int samplesPerBlock = kBlock;
};

void processBlock(VoiceEngineRig& rig)
{
    rig.clear();
    double* out[2] = {rig.left.data(), rig.right.data()};
    rig.voices->process(out, rig.bass.data(), rig.sideA.data(), rig.sideB.data(), rig.scope.data(), kBlock);
}

void seedVoices(VoiceEngineRig& rig)
{
    for (int i = 0; i < VoiceManager::kNumVoices; ++i)
        rig.voices->getVoice(i).random().seed(77u + static_cast<unsigned>(i));
}

// The first sample where two buses differ, or -1.
int firstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return static_cast<int>(i);
    return -1;
}

void expectSameAsPerSample(const ChunkCase& c)
{
    VoiceEngineRig deferred(44100.0, kBlock);
    VoiceEngineRig perSample(44100.0, kBlock);
    for (VoiceEngineRig* rig : {&deferred, &perSample}) {
        c.setUp(*rig);
        seedVoices(*rig);
    }
    for (int b = 0; b < c.blocks; ++b) {
        for (int i = 0; i < c.samplesPerBlock; ++i) {
            c.event(deferred, b, i);
            const double bend = deferred.host.midiParams.pitchBendFactor;
            deferred.voices->nextSample();

            c.event(perSample, b, i);
            perSample.host.midiParams.pitchBendFactor = bend;
            for (int v = 0; v < VoiceManager::kNumVoices; ++v) {
                Note& voice = perSample.voices->getVoice(v);
                if (voice.isPlaying())
                    voice.synthesize();
            }
        }
        processBlock(deferred);
        processBlock(perSample);
        const std::vector<double>* buses[2][5] = {
            {&deferred.left, &deferred.right, &deferred.bass, &deferred.sideA, &deferred.sideB},
            {&perSample.left, &perSample.right, &perSample.bass, &perSample.sideA, &perSample.sideB}};
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(firstDifference(*buses[0][k], *buses[1][k]), -1) << c.name << ", bus " << k << ", block " << b;
    }
    EXPECT_GT(deferred.voices->getPlayingCount(), 0) << c.name << ": the render ended in silence";
}

// Oscillator 1 off but serving as ring modulator of a wavetable
// oscillator 2, pink noise on 3: osc 1 plays only while the ring does.
void applyRingAndNoise(VoiceEngineRig& rig)
{
    Kraxwerke::KXSynthProgram& p = rig.host.program;
    applyAllOnSettings(rig.host, *rig.voices);
    p.osc1params.onOff = 0.0;
    p.osc1params.waveform = 2.0 / 42.0;
    p.osc3params.waveform = 16.0 / 42.0; // "PinkNoize"
    p.fm.rmOsc2 = 0.6;
    p.kickTransposeMode = Note::getNoteModeSel(Kraxwerke::kNoteModeStandard);
    pushRecordToVoices(rig.host, *rig.voices);
}

// Oscillator 1 alone (a bass or kick): two copies fading in over 90
// samples, so the fade ends inside a run, the sub and the click on, and a
// global transpose, so no factor of the pitch is 1.
void applyLoneOscillator(VoiceEngineRig& rig, double waveform)
{
    Kraxwerke::KXSynthProgram& p = rig.host.program;
    applyKickSettings(rig.host, *rig.voices);
    p.osc1params.waveform = waveform;
    p.globalTranspose = 0.6;
    p.unisonVoices = 1.0;
    p.unisonDetune = 0.3;
    p.bassLayerAmount = 0.8;
    p.bassLayerClick = 0.3;
    pushRecordToVoices(rig.host, *rig.voices);
    for (int v = 0; v < VoiceManager::kNumVoices; ++v)
        rig.voices->getVoice(v).setUnisonFadeIn(90.0 / 44100.0);
}

// Notes starting inside blocks, the wheel moving, and oscillator 1
// silenced for two blocks (its increments go stale) and back.
void playLoneOscillator(VoiceEngineRig& r, int b, int i)
{
    if (b == 0 && i == 3)
        r.voices->onNoteOn(kKey, 127, 0);
    if (b == 1 && i == 17)
        r.voices->onNoteOn(kKey + 5, 100, 0);
    if (b == 2 && i == 9)
        r.voices->onPitchWheel(0, 0.4);
    if (i == 0 && b == 5)
        r.host.program.osc1params.volume = 0.0;
    if (i == 0 && b == 7)
        r.host.program.osc1params.volume = 0.7;
}

TEST(VoiceChunks, DeferredSynthesisEqualsPerSampleSynthesis)
{
    const ChunkCase cases[] = {
        {.name = "kick, notes starting and ending inside blocks",
         .setUp = [](VoiceEngineRig& r) { applyKickSettings(r.host, *r.voices); },
         .event =
             [](VoiceEngineRig& r, int b, int i) {
                 if (b == 0 && i == 0)
                     r.voices->onNoteOn(kKey, 127, 0);
                 if (b == 1 && i == 13)
                     r.voices->onNoteOn(kKey + 1, 100, 0);
                 if (b == 2 && i == 20)
                     r.voices->onNoteOff(kKey, 0);
                 if (b == 3 && i == 31)
                     r.voices->onNoteOn(kKey + 2, 90, 0);
             }},
        {.name = "all on, the wheel moving inside blocks",
         .setUp = [](VoiceEngineRig& r) { applyAllOnSettings(r.host, *r.voices); },
         .event =
             [](VoiceEngineRig& r, int b, int i) {
                 if (b == 0 && i == 0) {
                     r.voices->onNoteOn(kKey, 127, 0);
                     r.voices->onNoteOn(kKey + 7, 127, 0);
                 }
                 if (b == 2 && i == 5)
                     r.voices->onPitchWheel(0, 0.7);
                 if (b == 4 && i == 29)
                     r.voices->onPitchWheel(2, -1.0);
             }},
        {.name = "ring leaving and coming back, noise switched to a waveform",
         .setUp = applyRingAndNoise,
         .event =
             [](VoiceEngineRig& r, int b, int i) {
                 if (b == 0 && i == 0)
                     r.voices->onNoteOn(kKey, 127, 0);
                 // Between blocks, as the plug-in changes the record.
                 if (i != 0)
                     return;
                 if (b == 2)
                     r.host.program.fm.rmOsc2 = 0.0;
                 if (b == 150)
                     r.host.program.fm.rmOsc2 = 0.6;
                 if (b == 155)
                     r.voices->setWaveform(3, 7.0 / 42.0);
             },
         .blocks = 160},
        {.name = "more nextSample calls than the block holds, a voice synthesized directly",
         .setUp = [](VoiceEngineRig& r) { applyAllOnSettings(r.host, *r.voices); },
         .event =
             [](VoiceEngineRig& r, int b, int i) {
                 if (b == 0 && i == 0)
                     r.voices->onNoteOn(kKey, 127, 0);
                 if (b == 1 && i == 100)
                     r.voices->onNoteOn(kKey + 3, 127, 0);
                 if (b == 2 && i == 10)
                     r.voices->getVoice(0).synthesize();
             },
         .blocks = 4,
         .samplesPerBlock = 300},
        {.name = "a lone sawtooth fading in its copies, with the sub and the click",
         .setUp = [](VoiceEngineRig& r) { applyLoneOscillator(r, 6.0 / 42.0); },
         .event = playLoneOscillator},
        {.name = "a lone sine fading in its copies, more nextSample calls than the block holds",
         .setUp = [](VoiceEngineRig& r) { applyLoneOscillator(r, 0.0); },
         .event = playLoneOscillator,
         .blocks = 4,
         .samplesPerBlock = 300},
    };
    for (const ChunkCase& c : cases)
        expectSameAsPerSample(c);
}

// A lone oscillator's run goes in passes; the general sample loop, which
// the passes must match bit for bit, renders the same events.
TEST(VoiceChunks, LoneOscillatorPassesEqualTheGeneralLoop)
{
    struct LoneCase {
        const char* name;
        std::function<void(VoiceEngineRig&)> setUp;
        int samplesPerBlock;
    };
    const LoneCase cases[] = {
        {"kick", [](VoiceEngineRig& r) { applyKickSettings(r.host, *r.voices); }, kBlock},
        {"sine, copies fading in, sub and click", [](VoiceEngineRig& r) { applyLoneOscillator(r, 0.0); }, kBlock},
        {"sawtooth, copies fading in, sub and click", [](VoiceEngineRig& r) { applyLoneOscillator(r, 6.0 / 42.0); },
         kBlock},
        {"white noise", [](VoiceEngineRig& r) { applyLoneOscillator(r, 17.0 / 42.0); }, kBlock},
        {"sine past the block's end", [](VoiceEngineRig& r) { applyLoneOscillator(r, 0.0); }, 300},
    };
    for (const LoneCase& c : cases) {
        VoiceEngineRig passes(44100.0, kBlock);
        VoiceEngineRig general(44100.0, kBlock);
        for (VoiceEngineRig* rig : {&passes, &general}) {
            c.setUp(*rig);
            seedVoices(*rig);
        }
        for (int b = 0; b < 12; ++b) {
            for (VoiceEngineRig* rig : {&passes, &general}) {
                Note::setLoneOscillatorPasses(rig == &passes);
                for (int i = 0; i < c.samplesPerBlock; ++i) {
                    playLoneOscillator(*rig, b, i);
                    rig->voices->nextSample();
                }
                processBlock(*rig);
            }
            Note::setLoneOscillatorPasses(true);
            ASSERT_EQ(firstDifference(passes.left, general.left), -1) << c.name << ", block " << b;
            ASSERT_EQ(firstDifference(passes.right, general.right), -1) << c.name << ", block " << b;
            ASSERT_EQ(firstDifference(passes.bass, general.bass), -1) << c.name << ", block " << b;
            ASSERT_EQ(firstDifference(passes.sideB, general.sideB), -1) << c.name << ", block " << b;
        }
        EXPECT_GT(passes.voices->getPlayingCount(), 0) << c.name << ": the render ended in silence";
    }
}

// Whoever looks at a voice between nextSample calls sees every sample so
// far synthesized, not the state the block started with.
TEST(VoiceChunks, AVoiceLookedAtInsideABlockHasItsSamples)
{
    VoiceEngineRig rig(44100.0, kBlock);
    applyKickSettings(rig.host, *rig.voices);
    rig.voices->onNoteOn(kKey, 127, 0);
    for (int i = 0; i < 10; ++i)
        rig.voices->nextSample();
    rig.voices->onNoteOn(kKey + 1, 127, 0);
    for (int i = 0; i < 4; ++i)
        rig.voices->nextSample();
    EXPECT_EQ(rig.voices->getVoice(0).getSamplesSinceStart(), 14u);
    EXPECT_EQ(rig.voices->getVoice(1).getSamplesSinceStart(), 4u);
    const VoiceManager& constView = *rig.voices;
    rig.voices->nextSample();
    EXPECT_EQ(constView.getVoice(1).getSamplesSinceStart(), 5u);
    processBlock(rig);
    EXPECT_EQ(rig.voices->getVoice(0).getSamplesSinceStart(), 15u);
}

} // namespace
