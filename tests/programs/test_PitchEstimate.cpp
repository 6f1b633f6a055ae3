/*
 * Checks the pitch estimator on synthetic signals whose answer is known in advance. Tonal signals
 * must give a frequency close to the expected one in the window under test, while noise, silence
 * and a signal that is too short must give an empty result rather than a wrong number.
 */
#include "PitchEstimate.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kLength = 44100;

std::vector<double> sawtooth(int n, double hz)
{
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double phase = hz * i / kRate;
        // The fractional part of the phase lies in [0, 1), so the samples run from -1 up to just
        // below 1.
        out[static_cast<std::size_t>(i)] = 2.0 * (phase - std::floor(phase)) - 1.0;
    }
    return out;
}

// The length of a decides the result, so b must be at least as long.
std::vector<double> sum(std::vector<double> a, const std::vector<double>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

} // namespace

TEST(PitchEstimate, FindsTonesInEachWindow)
{
    struct Case {
        const char* what;
        std::vector<double> signal;
        PitchEstimate::Window window;
        double hz;
        // Relative, not in Hz: 0.005 at 220 Hz allows about 1.1 Hz either way.
        double tolerance;
    };
    // The 100 and 150 Hz pair repeats every 20 ms, after two and three cycles, hence the expected
    // 50 Hz although no partial lies there.
    const Case cases[] = {
        {"46.25 Hz sine, late kick window", TestSignals::sine(kLength, 46.25, kRate, 0.8), PitchEstimate::kKickLate,
         46.25, 0.005},
        {"220 Hz sawtooth, early kick window", sawtooth(kLength, 220.0), PitchEstimate::kKickEarly, 220.0, 0.005},
        {"100 + 150 Hz sines, their common fundamental",
         sum(TestSignals::sine(kLength, 100.0, kRate, 0.5), TestSignals::sine(kLength, 150.0, kRate, 0.5)),
         PitchEstimate::kInTune, 50.0, 0.01},
        {"quiet 440 Hz sine", TestSignals::sine(kLength, 440.0, kRate, 0.001), PitchEstimate::kInTune, 440.0, 0.005},
    };
    for (const Case& c : cases) {
        const std::optional<double> f0 = PitchEstimate::estimate(c.signal, kRate, c.window);
        // Must stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(f0.has_value()) << c.what;
        EXPECT_NEAR(*f0 / c.hz, 1.0, c.tolerance) << c.what << ": " << *f0 << " Hz";
    }
}

TEST(PitchEstimate, NoiseSilenceAndShortSignalsHaveNoPitch)
{
    const std::vector<double> noise = TestSignals::whiteNoise(kLength, 0.5, 1234u);
    const std::vector<double> silence(kLength, 0.0);
    // 8000 samples last about 0.18 s at this rate.
    const std::vector<double> tooShort = TestSignals::sine(8000, 440.0, kRate, 0.5);
    for (const PitchEstimate::Window& w : {PitchEstimate::kKickEarly, PitchEstimate::kKickLate, PitchEstimate::kInTune}) {
        EXPECT_FALSE(PitchEstimate::estimate(noise, kRate, w).has_value()) << "noise at " << w.startSeconds;
        EXPECT_FALSE(PitchEstimate::estimate(silence, kRate, w).has_value()) << "silence at " << w.startSeconds;
    }
    EXPECT_FALSE(PitchEstimate::estimate(tooShort, kRate, PitchEstimate::kInTune).has_value());
}
