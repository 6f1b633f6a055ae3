#pragma once

#include "KXSynthProgram.h"
#include "Note.h"
#include "PitchEstimate.h"
#include "ProgramRender.h"
#include "SignalLevels.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What every factory program must sound like when played by ProgramRender:
// finite, bounded and audible; kicks land on their kick note, pitched
// programs are in tune, and a few groups show their trait. The sound tests
// assert these results and the review tool writes them into its summary.
namespace ProgramChecks {

using Kraxwerke::KXSynthProgram;
using SignalLevels::Stereo;

// Just under the output stage's final clip (+10 dB).
inline constexpr double kClip = 3.1622777;
inline constexpr double kMinPeak = 0.05;
inline constexpr double kMinLoudestRms = 0.01;
inline constexpr double kPitchTolerance = 0.15;
inline constexpr double kMinKickFall = 1.5;
inline constexpr double kDecayDb = 40.0;
inline constexpr double kSwellDb = 6.0;
inline constexpr double kSwellStartSeconds = 0.05;
inline constexpr double kSwellBodySeconds[2] = {0.5, 1.0};
inline constexpr double kBrightHz = 4000.0;
inline constexpr double kBrightSeconds = 0.3;
inline constexpr double kLowHz = 600.0;
inline constexpr double kMinBandShare = 0.5;

// Fixed notes of the kick modes E1 to A1.
inline constexpr double kKickNoteHz[] = {41.2034, 43.65, 46.25, 49.0, 51.91, 55.0};

// Key range, hold of segment A, and why a program has no single pitch.
struct Expectation {
    int first, last;
    int lowKey, highKey;
    double middleHoldSeconds;
    const char* unpitchedBecause; // null when pitched
};

inline constexpr Expectation kExpectations[] = {
    {0, 53, 36, 84, 1.0, "a kick: its fall is checked on its own"},
    {54, 59, 48, 72, 3.0, "a drum: noise over a short body"},
    {60, 63, 48, 72, 1.0, "an effect: noise and sweeps"},
    {64, 76, 24, 48, 1.0, nullptr},
    {77, 112, 48, 84, 1.0, nullptr},
    {113, 113, 48, 84, 1.0, "rate-reduced noise and steps"},
    {114, 114, 48, 84, 1.0, "a pitch sweep"},
    {115, 117, 48, 84, 1.0, nullptr},
    {118, 122, 48, 72, 1.0, "a chord: three pitches at once"},
    {123, 127, 48, 72, 1.0, "an arpeggio: pitches in quick turn"},
};

enum class Check { Finite, Bounded, Audible, KickPitch, InTune, Bright, Decays, Swells, Low };

struct CheckInfo {
    Check check;
    const char* name;   // in failure messages
    const char* column; // in the review summary
};

inline constexpr CheckInfo kChecks[] = {
    {Check::Finite, "finite", "finite"},          {Check::Bounded, "bounded", "bounded"},
    {Check::Audible, "audible", "audible"},       {Check::KickPitch, "kick pitch", "kick_pitch"},
    {Check::InTune, "in tune", "in_tune"},        {Check::Bright, "bright", "bright"},
    {Check::Decays, "decays by itself", "decays"}, {Check::Swells, "swells", "swells"},
    {Check::Low, "low", "low"},
};

static_assert(
    [] {
        for (int i = 0; i < static_cast<int>(std::size(kChecks)); ++i)
            if (kChecks[i].check != static_cast<Check>(i))
                return false;
        return true;
    }(),
    "kChecks is indexed by Check");

inline const CheckInfo& info(Check c)
{
    return kChecks[static_cast<int>(c)];
}

struct TraitRow {
    int first, last;
    Check trait;
    double seconds; // the decay's time limit
};

inline constexpr TraitRow kTraits[] = {
    {0, 53, Check::KickPitch, 0.0},
    {54, 54, Check::Decays, 1.0},
    {55, 55, Check::Decays, 2.5},
    {56, 56, Check::Decays, 1.0},
    {57, 57, Check::Decays, 2.5},
    {58, 59, Check::Decays, 1.0},
    {55, 57, Check::Bright, 0.0},
    {64, 76, Check::Low, 0.0},
    {88, 95, Check::Swells, 0.0},
};

inline bool hasTrait(int index, Check trait)
{
    for (const TraitRow& row : kTraits)
        if (row.trait == trait && index >= row.first && index <= row.last)
            return true;
    return false;
}

// Programs whose settings are fixed as they stand and that still miss a
// check at one level, in any of its segments. Every other check runs
// on them, and the sound tests fail once a miss is gone so that it leaves
// this list.
struct KnownMiss {
    ProgramRender::Level level;
    int index;
    Check check;
    const char* why;
};

inline constexpr KnownMiss kKnownMisses[] = {
    // Its fixed kick note sounds alike on every key; where its synced LFOs
    // meet decides the segment (3.185 in B and C, 3.011 in A today).
    {ProgramRender::Level::Engine, 24, Check::Bounded,
     "the voices' sum of its three resonant layers, bass layer and full click peaks at 3.185; the program's -3 dB "
     "limiter acts after the voices and keeps its output far under the final clip"},
    {ProgramRender::Level::Engine, 91, Check::Audible,
     "a 0.5 s note at key 84 ends before its slow filter envelope has opened the 100 to 280 Hz low-passes to that "
     "key (peak 0.006; held 2.5 s it reaches 0.11)"},
    {ProgramRender::Level::Plugin, 91, Check::Audible,
     "as at the engine level: a 0.5 s note at key 84 ends before the slow filter envelope has opened (peak 0.0025)"},
};

inline bool knownMiss(ProgramRender::Level level, int index, Check check)
{
    for (const KnownMiss& m : kKnownMisses)
        if (m.level == level && m.index == index && m.check == check)
            return true;
    return false;
}

inline const Expectation* expectation(int index)
{
    for (const Expectation& e : kExpectations)
        if (index >= e.first && index <= e.last)
            return &e;
    return nullptr;
}

inline const char* const kSegmentNames[3] = {"A (key 60)", "B (low key)", "C (high key)"};

// One check on one segment, with what it measured.
struct Outcome {
    Check check;
    int segment;
    bool passed;
    bool known; // a miss of kKnownMisses, reported but not counted
    std::string measured;
    bool failed() const { return !passed && !known; }
};

struct SegmentLevels {
    double peak = 0.0;
    double loudestRms = 0.0;
};

struct Report {
    ProgramRender::Level level = ProgramRender::Level::Engine;
    int index = -1;
    ProgramRender::Takes takes;
    SegmentLevels levels[3];
    std::optional<double> kickEarly, kickLate, inTune;
    std::vector<Outcome> outcomes;
};

inline std::string hzText(const std::optional<double>& f)
{
    return f ? std::to_string(*f) + " Hz" : std::string("no pitch");
}

// Whether f lies within the tolerance of base·2^k for some k in [lowK, highK].
inline bool nearOctaveOf(double f, double base, int lowK, int highK)
{
    for (int k = lowK; k <= highK; ++k)
        if (std::fabs(f / (base * std::pow(2.0, k)) - 1.0) <= kPitchTolerance)
            return true;
    return false;
}

// A kick's pitch in its early or late window, also where its distortion and
// the output limiter have squared it. A square whose period grows by 10 to
// 30 % from one cycle to the next leaves the difference function no dip:
// its edges no longer meet. When the estimator finds no period, it runs
// again on the signal low-passed at kClippedKickLowPassHz, which rounds the
// square back towards its fundamental. The late window's frame spans four
// periods of the landed tail, so that answer stands. In the early window it
// reads half the frame, over which the sweep changes half as much; a frame
// that short can show a dip in low-passed noise too, so the answer must also
// show in the zero crossings of the samples it read: low-passed at twice the
// answer, the signal crosses upwards at least kMinKickPeriods + 1 times, each
// period as long as the one before or longer (a falling or steady pitch,
// within the ratios below), at a mean rate within the pitch tolerance.
enum class KickWindow { Early, Late };

inline constexpr double kClippedKickLowPassHz = 300.0;
inline constexpr int kClippedKickEarlyFrame = PitchEstimate::kKickEarly.frame / 2;
inline constexpr double kCrossingLowPassFactor = 2.0;
inline constexpr int kMinKickPeriods = 3;
inline constexpr double kMinPeriodRatio = 0.97;
inline constexpr double kMaxPeriodRatio = 1.6;

namespace detail {

inline std::vector<double> lowPassed(std::vector<double> x, double rate, double hz)
{
    Dsp::FilterDesign<Dsp::RBJ::Design::LowPass, 1> f;
    f.setParamById(Dsp::idSampleRate, rate);
    f.setParamById(Dsp::idFrequency, hz);
    f.setParamById(Dsp::idQ, SignalLevels::kButterworthQ);
    double* channel[1] = {x.data()};
    f.process(static_cast<int>(x.size()), channel);
    return x;
}

// The mean rate of the periods that start in the frame, from the upward zero
// crossings of all the samples the estimator reads; nothing unless they run
// as a falling or steady pitch.
inline std::optional<double> crossingRate(const std::vector<double>& x, double rate, const PitchEstimate::Window& w)
{
    const auto start = static_cast<std::size_t>(w.startSeconds * rate + 0.5);
    const std::size_t frameEnd = start + static_cast<std::size_t>(w.frame);
    const std::size_t end = std::min(x.size(), frameEnd + static_cast<std::size_t>(rate / w.minHz) + 1);
    std::vector<double> up;
    for (std::size_t i = start + 1; i < end; ++i)
        if (x[i - 1] < 0.0 && x[i] >= 0.0)
            up.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
    if (up.size() < static_cast<std::size_t>(kMinKickPeriods) + 1)
        return std::nullopt;
    double length = 0.0;
    int periods = 0;
    for (std::size_t k = 1; k < up.size(); ++k) {
        const double period = up[k] - up[k - 1];
        if (k > 1) {
            const double growth = period / (up[k - 1] - up[k - 2]);
            if (growth < kMinPeriodRatio || growth > kMaxPeriodRatio)
                return std::nullopt;
        }
        if (up[k - 1] < static_cast<double>(frameEnd)) {
            length += period;
            ++periods;
        }
    }
    if (periods == 0)
        return std::nullopt;
    return rate * periods / length;
}

} // namespace detail

inline std::optional<double> kickPitch(const std::vector<double>& mono, double rate, KickWindow which)
{
    const bool early = which == KickWindow::Early;
    PitchEstimate::Window w = early ? PitchEstimate::kKickEarly : PitchEstimate::kKickLate;
    if (const std::optional<double> f = PitchEstimate::estimate(mono, rate, w))
        return f;
    if (early)
        w.frame = kClippedKickEarlyFrame;
    const std::optional<double> rounded =
        PitchEstimate::estimate(detail::lowPassed(mono, rate, kClippedKickLowPassHz), rate, w);
    if (!rounded || !early)
        return rounded;
    const std::optional<double> crossings =
        detail::crossingRate(detail::lowPassed(mono, rate, kCrossingLowPassFactor * *rounded), rate, w);
    if (!crossings || std::fabs(*crossings / *rounded - 1.0) > kPitchTolerance)
        return std::nullopt;
    return rounded;
}

// Whether a kick with these early and late pitches falls and lands on its
// note (in Hz) or an octave of it.
inline bool landsOnKickNote(const std::optional<double>& early, const std::optional<double>& late, double noteHz)
{
    return early && late && *early >= kMinKickFall * *late && nearOctaveOf(*late, noteHz, -1, 2);
}

namespace detail {

inline void addOutcome(Report& r, Check c, int segment, bool passed, std::string measured)
{
    r.outcomes.push_back({c, segment, passed, knownMiss(r.level, r.index, c), std::move(measured)});
}

inline void checkSegment(Report& r, int s, double rate)
{
    const Stereo& take = r.takes.segment[s];
    r.levels[s] = {SignalLevels::peak(take), SignalLevels::loudestRms(take, rate)};
    const SegmentLevels& l = r.levels[s];
    addOutcome(r, Check::Finite, s, SignalLevels::allFinite(take), "a sample is not finite");
    addOutcome(r, Check::Bounded, s, l.peak < kClip, "peak " + std::to_string(l.peak));
    addOutcome(r, Check::Audible, s, l.peak >= kMinPeak && l.loudestRms >= kMinLoudestRms,
               "peak " + std::to_string(l.peak) + ", loudest 50 ms RMS " + std::to_string(l.loudestRms));
}

// Segment A again without the click, which has no pitch.
inline void checkKick(Report& r, ProgramRender::Player& player, const KXSynthProgram& record)
{
    player.removeClick();
    const std::vector<double> m = ProgramRender::mono(
        ProgramRender::playNote(player, ProgramRender::middleNote(ProgramRender::kMiddleHoldSeconds)));
    r.kickEarly = kickPitch(m, player.sampleRate(), KickWindow::Early);
    r.kickLate = kickPitch(m, player.sampleRate(), KickWindow::Late);
    std::string measured = "early " + hzText(r.kickEarly) + ", late " + hzText(r.kickLate);
    const int mode = Kraxwerke::Note::getNoteModeFromSel(record.kickTransposeMode);
    if (mode < Kraxwerke::kNoteModeKickE1 || mode > Kraxwerke::kNoteModeKickA1) {
        addOutcome(r, Check::KickPitch, 0, false, measured + ", note mode " + std::to_string(mode) + " is no kick note");
        return;
    }
    const double note = kKickNoteHz[mode - Kraxwerke::kNoteModeKickE1];
    addOutcome(r, Check::KickPitch, 0, landsOnKickNote(r.kickEarly, r.kickLate, note),
               measured + " against " + std::to_string(note) + " Hz");
}

inline void checkInTune(Report& r, const KXSynthProgram& record, double rate)
{
    const int mode = Kraxwerke::Note::getNoteModeFromSel(record.kickTransposeMode);
    double key = 880.0 * std::pow(2.0, (ProgramRender::kMiddleKey - 69) / 12.0);
    if (mode == Kraxwerke::kNoteModeOctaveDown)
        key *= 0.5;
    r.inTune = PitchEstimate::estimate(ProgramRender::mono(r.takes.segment[0]), rate, PitchEstimate::kInTune);
    addOutcome(r, Check::InTune, 0, r.inTune && nearOctaveOf(*r.inTune, key, -2, 1),
               hzText(r.inTune) + " against " + std::to_string(key) + " Hz");
}

// Seconds from the loudest sample until the 50 ms RMS lies kDecayDb under its
// loudest value, or nothing when it never does.
inline std::optional<double> fallTime(const Stereo& a, double rate)
{
    std::size_t peakAt = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a.left[i]) + std::fabs(a.right[i]) > std::fabs(a.left[peakAt]) + std::fabs(a.right[peakAt]))
            peakAt = i;
    const std::vector<double> series = SignalLevels::rmsSeries(a, rate);
    const double loudest = SignalLevels::loudestRms(a, rate);
    const double hop = SignalLevels::kRmsHopSeconds * rate;
    const double window = SignalLevels::kRmsWindowSeconds * rate;
    for (std::size_t k = 0; k < series.size(); ++k) {
        const double end = k * hop + window;
        if (end > peakAt && SignalLevels::toDb(series[k]) <= SignalLevels::toDb(loudest) - kDecayDb)
            return (end - peakAt) / rate;
    }
    return std::nullopt;
}

inline void checkTrait(Report& r, const TraitRow& row, double rate)
{
    const Stereo& a = r.takes.segment[0];
    switch (row.trait) {
    case Check::Bright: {
        const double share = SignalLevels::bandShare(a, rate, SignalLevels::Side::Above, kBrightHz,
                                                     static_cast<std::size_t>(kBrightSeconds * rate));
        addOutcome(r, row.trait, 0, share >= kMinBandShare, "share above 4 kHz " + std::to_string(share));
        break;
    }
    case Check::Low: {
        const double share = SignalLevels::bandShare(a, rate, SignalLevels::Side::Below, kLowHz, a.size());
        addOutcome(r, row.trait, 0, share >= kMinBandShare, "share below 600 Hz " + std::to_string(share));
        break;
    }
    case Check::Decays: {
        const std::optional<double> fall = fallTime(a, rate);
        addOutcome(r, row.trait, 0, fall && *fall <= row.seconds,
                   "fell 40 dB after " + (fall ? std::to_string(*fall) + " s" : std::string("never")) + ", limit "
                       + std::to_string(row.seconds) + " s");
        break;
    }
    case Check::Swells: {
        const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };
        const double start = SignalLevels::rms(a, 0, at(kSwellStartSeconds));
        const double body = SignalLevels::rms(a, at(kSwellBodySeconds[0]), at(kSwellBodySeconds[1]));
        const double rise = SignalLevels::toDb(body) - SignalLevels::toDb(start);
        addOutcome(r, row.trait, 0, rise >= kSwellDb, "rise " + std::to_string(rise) + " dB");
        break;
    }
    default:
        break;
    }
}

} // namespace detail

// Plays factory program `index` (its record given) and runs every check that
// applies to it. A program without an expectation fails its first check.
inline Report playAndCheck(ProgramRender::Player& player, int index, const KXSynthProgram& record)
{
    const double rate = player.sampleRate();
    Report r;
    r.level = player.level();
    r.index = index;
    const Expectation* e = expectation(index);
    if (e == nullptr) {
        detail::addOutcome(r, Check::Finite, 0, false, "no expectation for this program");
        return r;
    }
    std::optional<ProgramRender::Takes> takes =
        ProgramRender::playProgram(player, index, record, e->lowKey, e->highKey, e->middleHoldSeconds);
    if (!takes) {
        detail::addOutcome(r, Check::Finite, 0, false, "the program cannot be chosen");
        return r;
    }
    r.takes = std::move(*takes);
    for (int s = 0; s < 3; ++s)
        detail::checkSegment(r, s, rate);
    if (e->unpitchedBecause == nullptr)
        detail::checkInTune(r, record, rate);
    for (const TraitRow& row : kTraits)
        if (index >= row.first && index <= row.last) {
            if (row.trait == Check::KickPitch)
                detail::checkKick(r, player, record);
            else
                detail::checkTrait(r, row, rate);
        }
    return r;
}

} // namespace ProgramChecks
