/*
 * Sends values through SetParameterFromGUI and checks where they arrive: in the parameter, the
 * program record, the voices, the envelopes and the bound controls. The factor and index laws are
 * first tested as plain functions, then again through rendered sound or the plug-in's state. Tests
 * that play a note call Access::start first, then sendMidi, then renderFrames with the block size
 * given to start. The LFO tests instead put a starting state in place with presetLfos, so that a
 * single handler call is the only thing under test.
 */
#include "ParamLaws.h"
#include "PlugFixture.h"
#include "SameBits.h"
#include "Ulps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The fine-tune law is straight in the factor, not in cents, above the centre and takes the
// reciprocal below it. So 0.75 gives 1 + 0.5 * 0.059463 = 1.029732, and 0.25 gives 1 / 1.029732 =
// 0.971127.
constexpr double kDelta = 0.05946309435929531; // one semitone's step, 2^(1/12) - 1

} // namespace

TEST(SynthParamHandler, FactorsFollowTheirLaws)
{
    // Compared with EXPECT_EQ because a control at its centre must leave the pitch untouched to
    // the last bit.
    EXPECT_EQ(ParamLaws::pitchFactor(0.5), 1.0) << "exact, without a power";
    EXPECT_EQ(ParamLaws::fineTuneFactor(0.5), 1.0);

    // The pitch cases fit 2^(2v - 1), one octave either way: v = 0.25 gives 2^-0.5 = 0.70711.
    struct Case {
        double (*law)(double);
        const char* name;
        double v;
        double expected;
    } cases[] = {
        {ParamLaws::pitchFactor, "P", 0.0, 0.5},
        {ParamLaws::pitchFactor, "P", 1.0, 2.0},
        {ParamLaws::pitchFactor, "P", 0.25, 0.7071067811865474},
        {ParamLaws::fineTuneFactor, "F", 0.0, 0.9438743126816934},
        {ParamLaws::fineTuneFactor, "F", 1.0, 1.0594630943592953},
        {ParamLaws::fineTuneFactor, "F", 0.25, 1.0 / (1.0 + 0.5 * kDelta)},
        {ParamLaws::fineTuneFactor, "F", 0.75, 1.0 + 0.5 * kDelta},
    };
    // Four ulps leave room for the rounding of a power function, which differs between maths
    // libraries.
    for (const Case& c : cases)
        EXPECT_TRUE(withinUlps(c.law(c.v), c.expected, 4)) << c.name << "(" << c.v << ")";
}

TEST(SynthParamHandler, RoundedIndicesTreatNonFiniteValuesAsOff)
{
    // The index is 9v rounded to the nearest whole number, halves away from zero: 0.05 gives 0.45
    // and so 0, 0.0556 gives 0.5004 and so 1, 0.5 gives 4.5 and so 5. Negative values are not
    // clamped: -0.2 gives -1.8 and so -2, which a caller must keep out of its table.
    struct Case {
        double v;
        int index;
    } cases[] = {
        {0.0, 0},          {0.05, 0},          {0.0556, 1},        {0.5, 5},  {8.0 / 9.0, 8}, {1.0, 9},
        {-0.2, -2},        {NAN, 0},           {INFINITY, 0},      {-INFINITY, 0},
        {1e300, -1}, // beyond the int range: an index no table holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamLaws::tempoSyncIndex(c.v), c.index) << c.v;
}

namespace {

// Upward zero crossings of the left channel from `from` on, with the
// crossing instants interpolated: crossings per second.
double crossingRate(const std::vector<double>& x, int from, double rate)
{
    // The start value -1 is not read as an instant: first and last are used only once two
    // crossings have been counted.
    double first = -1.0;
    double last = -1.0;
    int count = 0;
    // Starting one past `from` keeps x[i - 1] at or after `from`.
    for (std::size_t i = static_cast<std::size_t>(from) + 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0 && x[i] >= 0.0) {
            // The condition above makes the divisor strictly negative, so it cannot be zero. With
            // x[i - 1] = -0.2 and x[i] = 0.6 the crossing lies at -0.2 / -0.8 = 0.25 of a sample
            // after i - 1.
            const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (count == 0)
                first = t;
            last = t;
            ++count;
        }
    // A number of crossings spans one period fewer: three crossings over 200 samples at 44100 Hz
    // give 2 * 44100 / 200 = 441 per second. With fewer than two there is no period to measure,
    // and 0.0 tells the caller that there was no tone.
    return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
}

constexpr double kRate = 44100.0;

// A plain sine from oscillator 1 alone, untouched by the effects: note mode
// 0, no pitch envelope, no modulation, the chain bypassed.
void makePlainSine(ZorbVexor& plug)
{
    // Anything left on here could add or shift zero crossings and spoil the count. The cutoff
    // value 1.0 is the top of its range, 20 kHz, and full sustain holds the level while the tone
    // is measured.
    const struct {
        int tag;
        double value;
    } settings[] = {
        {Tags::kOsc1OnOff, 1.0},          {Tags::kOscWaveform1, 0.0},       {Tags::kOscSat1, 0.0},
        {Tags::kOscFilterCutoff1, 1.0},   {Tags::kOscLfoVolumeAmount1, 0.0}, {Tags::kOscFreqModAmount1, 0.0},
        {Tags::kOscFiltModAmount1, 0.0},  {Tags::kOscLfoPanAmount1, 0.0},   {Tags::kOsc2OnOff, 0.0},
        {Tags::kOsc3OnOff, 0.0},          {Tags::kNoteTransposeMode, 0.0},  {Tags::kPitchOnOff, 0.0},
        {Tags::kUnisonVoices, 0.0},       {Tags::kFmAmount, 0.0},           {Tags::kBassLayerAmount, 0.0},
        {Tags::kBassLayerClick, 0.0},     {Tags::kBypassFX, 1.0},           {Tags::kEnvSustain, 1.0},
    };
    for (const auto& s : settings)
        plug.SetParameterFromGUI(s.tag, s.value);
}

// The sine's crossing rate for key 57 after the given parameter changes.
double playedRate(std::initializer_list<std::pair<int, double>> changes)
{
    // A new plug-in for each call keeps phases and voices of an earlier measurement out of this
    // one.
    auto plug = Access::make();
    Access::start(*plug, kRate, 64);
    makePlainSine(*plug);
    // The changes follow makePlainSine so that they win over its settings, and precede the note so
    // that it starts with them.
    for (const auto& [tag, value] : changes)
        plug->SetParameterFromGUI(tag, value);
    sendMidi(*plug, 0x90, 57, 100);
    // Half a second is 22050 frames; counting starts at frame 8820, which leaves 0.3 s of steady
    // tone.
    const Rendered out = renderFrames(*plug, static_cast<int>(0.5 * kRate), 64);
    // Past the envelope's attack and the bypass crossfade.
    return crossingRate(out.left, static_cast<int>(0.2 * kRate), kRate);
}

} // namespace

TEST(SynthParamHandler, PitchBendRangeReachesTheMember)
{
    auto plug = Access::make();
    // The parameter moves in sevenths, so 0.43 * 7 = 3.01 selects index 3, whose range is 6.
    plug->SetParameterFromGUI(Tags::kPitchBendRange, 0.43);
    EXPECT_EQ(Access::pitchBend(*plug).index, 3);
    EXPECT_EQ(Access::pitchBend(*plug).range, 6.0);
    plug->SetParameterFromGUI(Tags::kPitchBendRange, 1.0);
    EXPECT_EQ(Access::pitchBend(*plug).range, 12.0);
}

TEST(SynthParamHandler, FactorsReachTheVoices)
{
    const double base = playedRate({});
    // crossingRate returns 0 for silence, so this stops the test before the ratios below divide by
    // it.
    ASSERT_GT(base, 100.0) << "no tone";
    EXPECT_NEAR(playedRate({{Tags::kOscPitch1, 1.0}}) / base, 2.0, 0.02);
    // The tolerance is tighter here, 0.2 percent, because the whole shift is under 6 percent.
    EXPECT_NEAR(playedRate({{Tags::kOscFreq1, 0.0}}) / base, 0.9438743126816934, 0.002 * 0.94387);
    // The voices apply the transpose factor squared to the oscillators.
    EXPECT_NEAR(playedRate({{Tags::kGlobalTranspose, 0.75}}) / base, 2.0, 0.02);
}

TEST(SynthParamHandler, TransposeMovesTheCarrier)
{
    auto plug = Access::make();
    Access::start(*plug, kRate, 64);
    sendMidi(*plug, 0x90, 57, 100);
    renderFrames(*plug, 64, 64);
    const Kraxwerke::Note& voice = Access::voices(*plug).getVoice(0);
    ASSERT_TRUE(voice.isPlaying());
    // Copied before the change because `voice` refers to the live note. No block is rendered
    // between the two reads, so the handler itself has to update a note that is already sounding.
    const double before = voice.getCarrierFreq();
    plug->SetParameterFromGUI(Tags::kGlobalTranspose, 0.75);
    EXPECT_TRUE(withinUlps(Access::program(*plug).transposeFactor, std::sqrt(2.0), 4));
    // The carrier takes the transpose factor once, unlike the oscillators in
    // FactorsReachTheVoices, so the same 0.75 gives 1.41421 here and not 2.
    EXPECT_NEAR(voice.getCarrierFreq() / before, std::sqrt(2.0), 1e-12);
}

TEST(SynthParamHandler, EveryTagStoresItsParameterValue)
{
    auto plug = Access::make();
    // The fixed seed gives the same values on each run, so a failing tag can be reproduced.
    const std::vector<double> values = randomValues(2024, Tags::kNumUsedParams);
    for (int tag = 0; tag < Tags::kNumUsedParams; ++tag) {
        plug->SetParameterFromGUI(tag, values[static_cast<std::size_t>(tag)]);
        // Checked right after its own change and not in a second loop, because a later tag may
        // rewrite an earlier one: switching on one LFO link clears the others.
        EXPECT_TRUE(recordHoldsParameter(*plug, tag));
    }

    // The oscillator cutoffs run in Hz but their fields hold 0 to 1.
    for (int tag : {Tags::kOscFilterCutoff1, Tags::kOscFilterCutoff2, Tags::kOscFilterCutoff3}) {
        plug->SetParameterFromGUI(tag, 0.0);
        EXPECT_EQ(paramValue(*plug, tag), 20.0);
        EXPECT_EQ(recordField(*plug, tag), 0.0);
        plug->SetParameterFromGUI(tag, 1.0);
        EXPECT_EQ(paramValue(*plug, tag), 20000.0);
        EXPECT_EQ(recordField(*plug, tag), 1.0);
    }
}

TEST(SynthParamHandler, ReservedTagsReachNothing)
{
    auto changed = Access::make();
    // The twin gets the same start and the same note but no reserved tags, and so serves as the
    // reference for the sound.
    auto twin = Access::make();
    for (ZorbVexor* plug : {changed.get(), twin.get()})
        Access::start(*plug, kRate, 32);
    // A copy, not a reference: the comparison below would otherwise set the record against itself.
    const Kraxwerke::KXSynthProgram before = Access::program(*changed);

    // Indexed by tag, so the vector covers the whole range although only its tail is used.
    const std::vector<double> values = randomValues(7, Tags::kNumParams);
    for (int tag = Tags::kReserved00; tag < Tags::kNumParams; ++tag)
        changed->SetParameterFromGUI(tag, values[static_cast<std::size_t>(tag)]);
    EXPECT_EQ(std::memcmp(&before, &Access::program(*changed), sizeof(before)), 0);

    for (ZorbVexor* plug : {changed.get(), twin.get()})
        sendMidi(*plug, 0x90, 48, 110);
    // The record comparison cannot see state kept elsewhere in the engine. If a reserved tag had
    // changed such state in a way that can be heard, these blocks would differ from the twin's.
    const Rendered a = renderFrames(*changed, 4096, 32);
    const Rendered b = renderFrames(*twin, 4096, 32);
    EXPECT_TRUE(sameBits(a.left, b.left) && sameBits(a.right, b.right));
}

TEST(SynthParamHandler, EngineStateFollowsItsTags)
{
    auto plug = Access::make();
    Kraxwerke::PitchEnvelope& pitch = Access::pitchEnvelope(*plug);
    plug->SetParameterFromGUI(Tags::kPitchOnOff, 0.0);
    EXPECT_TRUE(pitch.getBypass());
    // The switch is not rounded: even 0.001 counts as on.
    plug->SetParameterFromGUI(Tags::kPitchOnOff, 0.001);
    EXPECT_FALSE(pitch.getBypass()) << "only exactly 0 bypasses";
    plug->SetParameterFromGUI(Tags::kPitchAmount, 0.3);
    plug->SetParameterFromGUI(Tags::kPitchDown, 0.6);
    EXPECT_EQ(pitch.getPitchAmount(), 0.3);
    EXPECT_EQ(pitch.getPitchDown(), 0.6);

    // The voices hold a whole count and not the 0 to 1 value.
    plug->SetParameterFromGUI(Tags::kUnisonVoices, 0.5);
    EXPECT_EQ(Access::voices(*plug).getUnisonVoices(), 2);
}

TEST(SynthParamHandler, EnvelopeTagsReachTheVoicesAndTheEditorCopies)
{
    // Stage lengths are fractions of the duration, 5 s at full scale.
    constexpr double kDurationValue = 0.4;
    // 5 s * 0.4 = 2 s.
    constexpr double kDurationSeconds = 5.0 * kDurationValue;
    const struct {
        int durationTag;
        int firstTag;
        // The editor's copy is reached through a plain function on the plug-in, the voice's
        // envelope through a pointer to a Note member function, so one loop body can serve both
        // envelopes.
        Kraxwerke::ADSR& (*copy)(ZorbVexor&);
        const Kraxwerke::ADSR& (Kraxwerke::Note::*voice)() const;
    } envelopes[] = {
        {Tags::kEnvDuration, Tags::kEnvAttack, Access::volumeEnvelopeCopy, &Kraxwerke::Note::getVolumeEnvelope},
        {Tags::kFilterDuration, Tags::kFilterAttack, Access::filterEnvelopeCopy,
         &Kraxwerke::Note::getFilterEnvelope},
    };
    auto plug = Access::make();
    for (const auto& env : envelopes) {
        plug->SetParameterFromGUI(env.durationTag, kDurationValue);
        // The offsets rely on the four stage tags being consecutive in this order; moving one of
        // them in the tag list would send a value to the wrong stage.
        plug->SetParameterFromGUI(env.firstTag + 0, 0.25); // attack
        plug->SetParameterFromGUI(env.firstTag + 1, 0.5);  // decay
        plug->SetParameterFromGUI(env.firstTag + 2, 0.35); // sustain
        plug->SetParameterFromGUI(env.firstTag + 3, 0.75); // release
        const Kraxwerke::ADSR& voice = (Access::voices(*plug).getVoice(0).*env.voice)();
        const Kraxwerke::ADSR* copy = &env.copy(*plug);
        for (const Kraxwerke::ADSR* adsr : {copy, &voice}) {
            // Uses the envelope's own sample rate, since the plug-in was not started with a known
            // one. At 44100 Hz the 2 s are 88200 samples, so attack is 22050, decay 44100 and
            // release 66150. The three fractions add up to 1.5: each is taken of the full
            // duration, and they need not share it out. Sustain is a level and is not scaled.
            const double samples = kDurationSeconds * adsr->getSampleRate();
            SCOPED_TRACE(adsr->getName() + " from tag " + std::to_string(env.firstTag));
            EXPECT_DOUBLE_EQ(adsr->getDuration(), kDurationSeconds);
            EXPECT_DOUBLE_EQ(adsr->getAttackLength(), 0.25 * samples);
            EXPECT_DOUBLE_EQ(adsr->getDecayLength(), 0.5 * samples);
            EXPECT_EQ(adsr->getSustain(), 0.35);
            EXPECT_DOUBLE_EQ(adsr->getReleaseLength(), 0.75 * samples);
        }
    }

    // One tag shapes both envelopes. Voice 63 is read to show that the change goes beyond the
    // first voice.
    plug->SetParameterFromGUI(Tags::kAdsrShape, 0.8);
    EXPECT_EQ(Access::volumeEnvelopeCopy(*plug).getShape(), 0.8);
    EXPECT_EQ(Access::filterEnvelopeCopy(*plug).getShape(), 0.8);
    EXPECT_EQ(Access::voices(*plug).getVoice(63).getVolumeEnvelope().getShape(), 0.8);
}

namespace {

// The three tables share one index, the oscillator number less one, which is also the position in
// the arrays of LfoState.
constexpr int kRateTags[3] = {Tags::kOscModFrequency1, Tags::kOscModFrequency2, Tags::kOscModFrequency3};
constexpr int kLinkTags[3] = {Tags::kOsc1LfoLinkAll, Tags::kOsc2LfoLinkAll, Tags::kOsc3LfoLinkAll};
constexpr int kSyncTags[3] = {Tags::kOsc1LfoTempoSync, Tags::kOsc2LfoTempoSync, Tags::kOsc3LfoTempoSync};

// The case tables fill this by position, so the order link, sync, rate must stay.
struct LfoState {
    double link[3];
    double sync[3];
    double rate[3];
};

// Puts the three LFOs' links, syncs and rates in place without running the
// handlers, as a loaded program would leave them.
void presetLfos(ZorbVexor& plug, const LfoState& s)
{
    // Through the handlers some of these states could not be built: setting a second link would
    // clear the first, and a sync or a master's rate would overwrite rates already set.
    for (int k = 0; k < 3; ++k) {
        preset(plug, kLinkTags[k], s.link[k]);
        preset(plug, kSyncTags[k], s.sync[k]);
        preset(plug, kRateTags[k], s.rate[k]);
    }
}

} // namespace

TEST(SynthParamHandler, LfoLinkAndTempoSync)
{
    // 1/16x at 120 bpm: 0.125 Hz on the 20 Hz scale.
    constexpr double kSixteenthAt120 = 0.00625;
    // A master exists when exactly one link is on, and 0.49 does not count as on; its rate or sync
    // then sets all three LFOs. Sync values select an index by rounding 9v: 0.1 gives 1, the 1/16x
    // step. 0.5 gives 5, which is 2 Hz at 120 bpm and 2 / 20 = 0.1 on the scale. 1.0 gives 9, the
    // 16x step, whose 32 Hz exceeds 20 Hz and is held at 1.0. Index 0 is off and leaves the rate
    // alone.
    const struct Case {
        const char* name;
        LfoState before;
        int tag;
        double value;
        // The expected links and rates; the record and the parameter agree.
        double link[3];
        double rate[3];
    } cases[] = {
        {"the master's rate is copied", {{1, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kRateTags[0], 0.3,
         {1, 0, 0}, {0.3, 0.3, 0.3}},
        {"a follower's rate stays its own", {{1, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kRateTags[1], 0.4,
         {1, 0, 0}, {0.2, 0.4, 0.6}},
        {"two links: no master", {{1, 1, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kRateTags[0], 0.3,
         {1, 1, 0}, {0.3, 0.5, 0.6}},
        {"a link half on does not lead", {{0.49, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kRateTags[0], 0.3,
         {0.49, 0, 0}, {0.3, 0.5, 0.6}},
        {"a new link switches the other off", {{1, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kLinkTags[2], 1.0,
         {0, 0, 1}, {0.2, 0.5, 0.6}},
        {"switching a link off leaves the others", {{1, 0, 1}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kLinkTags[1], 0.0,
         {1, 0, 1}, {0.2, 0.5, 0.6}},
        {"sync off keeps the user's rate", {{0, 0, 0}, {0.5, 0, 0}, {0.2, 0.5, 0.6}}, kSyncTags[0], 0.0,
         {0, 0, 0}, {0.2, 0.5, 0.6}},
        {"sync 1/16x at 120 bpm", {{0, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kSyncTags[0], 0.1,
         {0, 0, 0}, {kSixteenthAt120, 0.5, 0.6}},
        {"sync 16x is held to the scale's top", {{0, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kSyncTags[0], 1.0,
         {0, 0, 0}, {1.0, 0.5, 0.6}},
        {"a synced master sets all three", {{1, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kSyncTags[0], 0.5,
         {1, 0, 0}, {0.1, 0.1, 0.1}},
        {"another oscillator's sync", {{0, 0, 0}, {0, 0, 0}, {0.2, 0.5, 0.6}}, kSyncTags[2], 0.5,
         {0, 0, 0}, {0.2, 0.5, 0.1}},
    };
    auto plug = Access::make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plug-in is shared by the cases, so all nine values are written again before each
        // one.
        presetLfos(*plug, c.before);
        plug->SetParameterFromGUI(c.tag, c.value);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(paramValue(*plug, kLinkTags[k]), c.link[k]) << "link " << k + 1;
            EXPECT_EQ(recordField(*plug, kLinkTags[k]), c.link[k]) << "link " << k + 1;
            // Rates may come out of a division, so they are compared within a few ulps, while
            // links must match exactly.
            EXPECT_DOUBLE_EQ(paramValue(*plug, kRateTags[k]), c.rate[k]) << "rate " << k + 1;
            EXPECT_DOUBLE_EQ(recordField(*plug, kRateTags[k]), c.rate[k]) << "rate " << k + 1;
        }
    }
}

TEST(SynthParamHandler, LfoLinkActiveNeedsLinkAndSyncOnOneOscillator)
{
    // Any value above zero tried here counts as on, even 0.01, whereas a link of 0.49 does not
    // make a master in LfoLinkAndTempoSync. Keep the two thresholds apart when changing either.
    const struct {
        double link[3];
        double sync[3];
        bool active;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{1, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0.5, 0.5, 0.5}, false},
        {{1, 0, 0}, {0, 0.5, 0}, false}, // link and sync on different oscillators
        {{0, 0, 0.01}, {0, 0, 0.01}, true},
        {{0, 1, 0}, {0, 0.5, 0}, true},
    };
    auto plug = Access::make();
    for (const auto& c : cases) {
        // The rates are 0 in each row, so only links and syncs vary.
        presetLfos(*plug, {{c.link[0], c.link[1], c.link[2]}, {c.sync[0], c.sync[1], c.sync[2]}, {0, 0, 0}});
        EXPECT_EQ(plug->isLfoLinkActive(), c.active) << c.link[0] << c.link[1] << c.link[2];
    }
}

TEST(SynthParamHandler, BoundControlsFollowEveryChange)
{
    auto plug = Access::make();
    StandInEditor editor(*plug);
    // A synthesis, an effect (in Hz, shown normalised) and a reserved tag.
    for (int tag : {Tags::kOscSat1, Tags::kFilterCutoff, Tags::kReserved10}) {
        // Bound before the change, so the control has to be updated by the handler and not by its
        // own set-up.
        IControl* control = editor.boundTo(*plug, tag);
        plug->SetParameterFromGUI(tag, 0.4);
        EXPECT_DOUBLE_EQ(control->GetValue(), plug->GetParam(tag)->GetNormalized()) << "tag " << tag;
        // Rules out a match in which the control and the parameter both stayed at zero.
        EXPECT_NE(control->GetValue(), 0.0) << "tag " << tag;
        EXPECT_TRUE(control->IsDirty()) << "tag " << tag;
    }
}
