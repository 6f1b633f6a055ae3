#include "FxTester.h"

#include "DspConstants.h"

#include <cmath>

namespace Kraxwerke {

namespace {

// A sine sweeping from 180 Hz down to 45 Hz under an exponential decay,
// ramped to 0 over its last 10 ms so the loop joins without a click.
std::array<double, kBassdrumLength> makeBassdrum()
{
    constexpr double kRate = 44100.0;
    constexpr double kEndHz = 45.0;
    constexpr double kSweepHz = 135.0; // start 180 Hz
    constexpr double kSweepTime = 0.04;
    constexpr double kDecayTime = 0.12;
    constexpr double kLevel = 0.95;
    constexpr int kLead = 2;
    constexpr int kPlayed = kBassdrumLength - 1;
    constexpr int kRamp = 441;

    std::array<double, kBassdrumLength> d{};
    for (int i = kLead; i < kPlayed; ++i) {
        const double t = (i - kLead) / kRate;
        const double phase =
            kTwoPi * (kEndHz * t + kSweepHz * kSweepTime * (1.0 - std::exp(-t / kSweepTime)));
        d[i] = kLevel * std::exp(-t / kDecayTime) * std::sin(phase);
    }
    // The ramp's last value is 0 at the last played index.
    for (int k = 0; k < kRamp; ++k)
        d[kPlayed - kRamp + k] *= static_cast<double>(kRamp - 1 - k) / (kRamp - 1);
    return d;
}

} // namespace

const std::array<double, kBassdrumLength> g909Bassdrum = makeBassdrum();

} // namespace Kraxwerke
