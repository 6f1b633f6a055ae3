#include "NonlinearSallenKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using Kraxwerke::NonlinearSallenKey;
using Kraxwerke::SallenKeyState;
using Kraxwerke::TptFilterSettings;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// g / (1 + g), g = tan(pi fc / rate), in long double from the cutoff law.
double referenceGain(double cutoff, double rate)
{
    const long double c = std::isnan(cutoff) ? 0.0L : std::clamp<long double>(cutoff, 0.0L, 1.0L);
    const long double hz = std::min({20.0L * std::pow(1000.0L, c), 20000.0L, 0.49L * rate});
    const long double g = std::tan(std::numbers::pi_v<long double> * hz / rate);
    return static_cast<double>(g / (1.0L + g));
}

double fastGain(double cutoff, double rate)
{
    NonlinearSallenKey f;
    f.setSampleRate(rate);
    return TptFilterSettings::integratorGainOf(cutoff, f.halfRadiansPerHz(), f.gainLimitHz());
}

} // namespace

// The per-sample law against the library's tan over the whole cutoff range,
// at rates where the top cutoff is and is not limited to 0.49 * rate, and
// at the ends: outside 0..1 and NaN are held as the exact path holds them.
TEST(SallenKeyFast, GainLawFollowsTheTangent)
{
    for (double rate : {22050.0, 44100.0, 48000.0, 96000.0}) {
        double worst = 0.0;
        for (int i = 0; i <= 4000; ++i) {
            const double c = i / 4000.0;
            const double expected = referenceGain(c, rate);
            worst = std::max(worst, std::fabs(fastGain(c, rate) - expected) / expected);
        }
        EXPECT_LT(worst, 4e-15) << rate;
        for (double c : {-0.5, 1.5, kNaN, 1.0, 0.0})
            EXPECT_NEAR(fastGain(c, rate), referenceGain(c, rate), 4e-15 * referenceGain(c, rate)) << c << " at " << rate;
    }
}

// Each predicted solve lands on the root of y = tanh(m y + d) within the
// filter's tolerance, checked with the library's tanh: from smooth drives
// (where the guess is close) to jumps across saturation (where it is far),
// with weak to the strongest feedback.
TEST(SallenKeyFast, PredictedSolveLandsOnTheRoot)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> jump(-30.0, 30.0);
    struct Drive {
        const char* name;
        double (*at)(int i, std::mt19937_64& rng, std::uniform_real_distribution<double>& jump);
    };
    const Drive drives[] = {
        {"slow sine", [](int i, auto&, auto&) { return 0.8 * std::sin(0.01 * i); }},
        {"loud fast sine", [](int i, auto&, auto&) { return 6.0 * std::sin(0.9 * i); }},
        {"quiet", [](int i, auto&, auto&) { return 1e-9 * std::sin(0.3 * i); }},
        {"random jumps", [](int, auto& r, auto& j) { return j(r); }},
        {"past saturation", [](int i, auto&, auto&) { return i % 2 ? 1e6 : -25.0; }},
    };
    for (double m : {0.0, 0.01, 0.2, 0.45, 0.4999}) {
        for (const Drive& drive : drives) {
            SallenKeyState<double> s;
            double worst = 0.0;
            for (int i = 0; i < 2000; ++i) {
                const double d = drive.at(i, rng, jump);
                const double y = Kraxwerke::SallenKeyCore::predictedSolve(s, d, m);
                worst = std::max(worst, std::fabs(y - std::tanh(m * y + d)));
            }
            // The solve stops just inside the tolerance by its own tanh, a
            // few ulps from the library's.
            EXPECT_LT(worst, Kraxwerke::SallenKeyCore::kRootTolerance + 1e-15) << drive.name << ", m " << m;
        }
    }
}
