// The kick check's pitch measure on kicks that distortion and a limiter have
// squared, built here from a sweep whose pitch is known, and on sounds that
// must not pass as a falling kick.

#include "ProgramChecks.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using ProgramChecks::KickWindow;

constexpr double kRate = 44100.0;
constexpr int kLength = 22050; // past the late window's last sample
constexpr double kNoteHz = 46.25; // the F#1 kick note
// Driven far into a ceiling as the output limiter holds it.
constexpr double kDrive = 20.0;
constexpr double kCeiling = 0.5;

// A pitch falling from startHz onto landHz with time constant tauSeconds:
// f(t) = land + (start - land)·exp(-t/tau); under it, as a resonant layer
// rings, a fixed partial of ringLevel decaying over 50 ms.
struct Sweep {
    double startHz, landHz, tauSeconds;
    double ringHz = 0.0, ringLevel = 0.0;

    double cyclesUntil(double t) const
    {
        return landHz * t + (startHz - landHz) * tauSeconds * (1.0 - std::exp(-t / tauSeconds));
    }
    double meanHz(double from, double to) const { return (cyclesUntil(to) - cyclesUntil(from)) / (to - from); }
};

std::vector<double> hardClipped(const std::function<double(int)>& signal)
{
    std::vector<double> out(kLength);
    for (int i = 0; i < kLength; ++i)
        out[static_cast<std::size_t>(i)] = std::clamp(kDrive * signal(i), -kCeiling, kCeiling);
    return out;
}

std::vector<double> clippedSweep(const Sweep& s)
{
    return hardClipped([&](int i) {
        const double t = i / kRate;
        return std::sin(2.0 * std::numbers::pi * s.cyclesUntil(t))
               + s.ringLevel * std::exp(-t / 0.05) * std::sin(2.0 * std::numbers::pi * s.ringHz * t);
    });
}

// White noise under a 30 ms decay, with a tone under it when toneHz > 0.
std::vector<double> clippedNoiseBurst(unsigned seed, double toneHz)
{
    const std::vector<double> noise = TestSignals::whiteNoise(kLength, 1.0, seed);
    return hardClipped([&](int i) {
        return noise[static_cast<std::size_t>(i)] * std::exp(-i / kRate / 0.03)
               + 0.1 * std::sin(2.0 * std::numbers::pi * toneHz * i / kRate);
    });
}

bool passesAsKick(const std::vector<double>& m)
{
    return ProgramChecks::landsOnKickNote(ProgramChecks::kickPitch(m, kRate, KickWindow::Early),
                                          ProgramChecks::kickPitch(m, kRate, KickWindow::Late), kNoteHz);
}

} // namespace

TEST(FactorySoundKickPitch, FindsTheSweepOfASquaredKick)
{
    const PitchEstimate::Window& early = PitchEstimate::kKickEarly;
    const double frameStart = early.startSeconds;
    const double frameEnd = frameStart + early.frame / kRate;
    const Sweep sweeps[] = {
        {400.0, kNoteHz, 0.02},
        {600.0, kNoteHz, 0.02},
        {800.0, kNoteHz, 0.02},
        {400.0, kNoteHz, 0.02, 1100.0, 0.3},
    };
    for (const Sweep& s : sweeps) {
        const std::string what = "sweep from " + std::to_string(s.startHz) + " Hz, ring at " + std::to_string(s.ringHz);
        const std::vector<double> kick = clippedSweep(s);
        // What the check measured before: a squared sweep has no period.
        EXPECT_FALSE(PitchEstimate::estimate(kick, kRate, early).has_value()) << what;

        const std::optional<double> f0 = ProgramChecks::kickPitch(kick, kRate, KickWindow::Early);
        ASSERT_TRUE(f0.has_value()) << what;
        EXPECT_NEAR(*f0 / s.meanHz(frameStart, frameEnd), 1.0, 0.1) << what << ": " << *f0 << " Hz";
        const std::optional<double> landed = ProgramChecks::kickPitch(kick, kRate, KickWindow::Late);
        ASSERT_TRUE(landed.has_value()) << what;
        EXPECT_NEAR(*landed / kNoteHz, 1.0, 0.01) << what << ": " << *landed << " Hz";
        EXPECT_TRUE(passesAsKick(kick)) << what;
    }
}

TEST(FactorySoundKickPitch, NoiseAndKicksThatDoNotFallOrLandFail)
{
    // Low-passed, a few noise frames in a hundred show a dip; their crossings
    // must not run as a pitch does.
    for (unsigned seed = 1; seed <= 200; ++seed)
        EXPECT_FALSE(ProgramChecks::kickPitch(clippedNoiseBurst(seed, 0.0), kRate, KickWindow::Early).has_value())
            << "noise seed " << seed;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        EXPECT_FALSE(passesAsKick(clippedNoiseBurst(seed, 0.0))) << "noise seed " << seed;
        EXPECT_FALSE(passesAsKick(clippedNoiseBurst(seed, kNoteHz))) << "noise over a steady note, seed " << seed;
    }
    struct Case {
        const char* what;
        std::vector<double> signal;
    };
    const Case cases[] = {
        {"a steady note", clippedSweep({kNoteHz, kNoteHz, 0.02})},
        {"a sweep that falls too little", clippedSweep({1.3 * kNoteHz, kNoteHz, 0.02})},
        {"a sweep landing between kick notes' octaves", clippedSweep({400.0, 1.3 * kNoteHz, 0.02})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(passesAsKick(c.signal)) << c.what;
}
