#include "PitchEstimate.h"
#include "VoiceHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using Kraxwerke::Note;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr int kKey = 48;
const double kSemitone = std::pow(2.0, 1.0 / 12.0);

// The frequency each copy of oscillator 1 plays, sample by sample, read from
// how far its phase moved: what the render is made of, whatever set it.
struct Played {
    std::vector<double> hz[Note::kMaxUnison];
    std::vector<double> left;
};

double phaseOf(const VoiceHarness& h, int copy)
{
    return h.note->usesPolyBlep(0) ? h.note->getPolyBlep(0, copy).getPhase() : h.note->getWaveTableOsc(copy).getPhase();
}

Played play(const std::function<void(VoiceHarness&)>& setUp, double seconds)
{
    VoiceHarness h(kBlock, kRate);
    h.bypassFilters();
    h.prog().bassLayerClick = 0.0;
    h.prog().kickTransposeMode = Note::getNoteModeSel(Kraxwerke::kNoteModeStandard); // follows the key
    setUp(h);
    h.start(kKey);
    Played out;
    double phase[Note::kMaxUnison];
    for (int c = 0; c < Note::kMaxUnison; ++c)
        phase[c] = phaseOf(h, c);
    const int blocks = static_cast<int>(seconds * kRate / kBlock) + 1; // covers the last window
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            h.synthesize(1);
            for (int c = 0; c < h.note->getUnisonVoices(); ++c) {
                const double now = phaseOf(h, c);
                const double moved = now - phase[c];
                out.hz[c].push_back((moved - std::floor(moved)) * kRate);
                phase[c] = now;
            }
        }
        h.process(kBlock);
        out.left.insert(out.left.end(), h.left.begin(), h.left.begin() + kBlock);
    }
    return out;
}

// Lowest and highest ratio of a copy's frequency to the plain note's over
// [from, to) seconds.
struct Range {
    double low, high;
};

Range ratioRange(const std::vector<double>& hz, const std::vector<double>& plainHz, double from, double to)
{
    Range r{1e9, 0.0};
    for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i) {
        r.low = std::min(r.low, hz[i] / plainHz[i]);
        r.high = std::max(r.high, hz[i] / plainHz[i]);
    }
    return r;
}

} // namespace

// The plain note's phase reading is the pitch that sounds.
TEST(NotePitch, PhaseReadingIsThePitchHeard)
{
    const Played plain = play([](VoiceHarness&) {}, 0.5);
    const auto heard = PitchEstimate::estimate(plain.left, kRate, PitchEstimate::kInTune);
    ASSERT_TRUE(heard.has_value());
    const double read = plain.hz[0][static_cast<std::size_t>(0.3 * kRate)];
    EXPECT_GT(read, 100.0);
    EXPECT_NEAR(*heard, read, 0.002 * read);
}

// Each setting against the plain note, per copy and over a time window:
// {low, high} is the range of the frequency ratio heard there.
TEST(NotePitch, SettingToFrequencyOfEachCopy)
{
    struct Expect {
        int copy;
        double from, to; // seconds
        double low, high;
    };
    struct Row {
        std::string setting;
        std::function<void(VoiceHarness&)> setUp;
        std::vector<Expect> expect;
    };
    const double tone = kSemitone * kSemitone;
    const std::vector<Row> rows = {
        {"pitch bend up a whole tone",
         [&](VoiceHarness& h) { h.host->midiParams.pitchBendFactor = tone; },
         {{0, 0.05, 0.5, tone, tone}}},
        {"fine tune a semitone down", [](VoiceHarness& h) { h.note->setFineTune(1, 1.0 / kSemitone); },
         {{0, 0.05, 0.5, 1.0 / kSemitone, 1.0 / kSemitone}}},
        {"pitch factor an octave up", [](VoiceHarness& h) { h.note->setPitchFactor(1, 2.0); },
         {{0, 0.05, 0.5, 2.0, 2.0}}},
        {"pitch factor and fine tune multiply",
         [](VoiceHarness& h) {
             h.note->setPitchFactor(1, 2.0);
             h.note->setFineTune(1, kSemitone);
         },
         {{0, 0.05, 0.5, 2.0 * kSemitone, 2.0 * kSemitone}}},
        {"LFO to frequency swings a semitone either way",
         [](VoiceHarness& h) {
             h.prog().osc1params.lfoToFreq = 1.0;
             h.note->setLfoFrequency(1, 1.0);
         },
         {{0, 0.0, 2.0, 1.0 / kSemitone, kSemitone}}},
        {"unison detune: the copies a semitone apart either way",
         [](VoiceHarness& h) {
             h.note->setUnisonVoices(1.0);
             h.note->setUnisonDetune(1.0);
         },
         {{0, 0.05, 0.5, 1.0 / kSemitone, 1.0 / kSemitone}, {1, 0.05, 0.5, kSemitone, kSemitone}}},
        {"unison fade-in: detune grows with the square of time",
         [](VoiceHarness& h) {
             h.note->setUnisonVoices(1.0);
             h.note->setUnisonDetune(1.0);
             h.note->setUnisonFadeIn(0.2);
         },
         {{1, 0.0, 0.01, 1.0, 1.0 + 0.0025 * (kSemitone - 1.0)},
          {1, 0.1, 0.1 + 1.0 / kRate, 1.0 + 0.25 * (kSemitone - 1.0), 1.0 + 0.25 * (kSemitone - 1.0)},
          {1, 0.2, 0.5, kSemitone, kSemitone},
          {0, 0.2, 0.5, 1.0 / kSemitone, 1.0 / kSemitone}}},
    };
    const Played plain = play([](VoiceHarness&) {}, 2.0);
    for (const Row& row : rows) {
        const Played p = play(row.setUp, row.expect.back().to + 0.01);
        for (const Expect& e : row.expect) {
            const Range r = ratioRange(p.hz[e.copy], plain.hz[0], e.from, e.to);
            const std::string where =
                row.setting + ", copy " + std::to_string(e.copy) + " at " + std::to_string(e.from) + " s";
            EXPECT_NEAR(r.low, e.low, 2e-4 * e.low) << where;
            EXPECT_NEAR(r.high, e.high, 2e-4 * e.high) << where;
        }
    }
}

// Pitch FM swings each copy around the note, by a depth that follows the
// amount, and its fade-in grows that depth with the square of time.
TEST(NotePitch, FmAmountAndFadeIn)
{
    const Played plain = play([](VoiceHarness&) {}, 0.5);
    const auto swing = [&](double amount, double fadeIn, double from, double to) {
        const Played p = play(
            [&](VoiceHarness& h) {
                h.note->setFmAmount(3, amount);
                h.note->setFmFadeIn(fadeIn);
            },
            0.5);
        return ratioRange(p.hz[0], plain.hz[0], from, to);
    };
    const Range none = swing(0.0, 0.0, 0.05, 0.5);
    EXPECT_EQ(none.low, 1.0);
    EXPECT_EQ(none.high, 1.0);
    const Range half = swing(0.5, 0.0, 0.05, 0.5);
    const Range full = swing(1.0, 0.0, 0.05, 0.5);
    EXPECT_GT(full.high - 1.0, 0.1);
    // Symmetric about the note, and proportional to the amount.
    EXPECT_NEAR(1.0 - full.low, full.high - 1.0, 0.01 * (full.high - 1.0));
    EXPECT_NEAR(full.high - 1.0, 2.0 * (half.high - 1.0), 0.01 * (full.high - 1.0));
    // Half-way through a fade-in the depth is a quarter; after it, all of it.
    const Range fadingNear = swing(1.0, 0.2, 0.095, 0.105);
    EXPECT_NEAR(fadingNear.high - 1.0, 0.25 * (full.high - 1.0), 0.03 * (full.high - 1.0));
    const Range faded = swing(1.0, 0.2, 0.2, 0.5);
    EXPECT_NEAR(faded.high, full.high, 1e-6);
    EXPECT_NEAR(faded.low, full.low, 1e-6);
    const Range fadeStart = swing(1.0, 0.2, 0.0, 0.01);
    EXPECT_LT(fadeStart.high - 1.0, 0.01 * (full.high - 1.0));
}
