#pragma once

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Level measures of a stereo take: peak, short-time RMS and the share of
// the energy on one side of a frequency.
namespace SignalLevels {

struct Stereo {
    std::vector<double> left, right;
    std::size_t size() const { return left.size(); }
};

inline constexpr double kRmsWindowSeconds = 0.050;
inline constexpr double kRmsHopSeconds = 0.005;
inline constexpr double kButterworthQ = 0.7071;

inline double toDb(double amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

inline double peak(const Stereo& s)
{
    double p = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
        p = std::max({p, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return p;
}

inline bool allFinite(const Stereo& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i]))
            return false;
    return true;
}

// RMS of both channels over [begin, end) samples.
inline double rms(const Stereo& s, std::size_t begin, std::size_t end)
{
    end = std::min(end, s.size());
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += s.left[i] * s.left[i] + s.right[i] * s.right[i];
    return std::sqrt(sum / (2.0 * static_cast<double>(end - begin)));
}

// The 50 ms RMS every 5 ms; entry k covers [k·hop, k·hop + window).
inline std::vector<double> rmsSeries(const Stereo& s, double rate)
{
    const auto window = static_cast<std::size_t>(kRmsWindowSeconds * rate);
    const auto hop = static_cast<std::size_t>(kRmsHopSeconds * rate);
    std::vector<double> series;
    for (std::size_t begin = 0; begin + window <= s.size(); begin += hop)
        series.push_back(rms(s, begin, begin + window));
    return series;
}

inline double loudestRms(const Stereo& s, double rate)
{
    const std::vector<double> series = rmsSeries(s, rate);
    return series.empty() ? 0.0 : *std::max_element(series.begin(), series.end());
}

enum class Side { Below, Above };

// Energy after the RBJ low-pass (Below) or high-pass (Above) at hz, over the
// energy before, for the first `length` samples.
inline double bandShare(const Stereo& s, double rate, Side side, double hz, std::size_t length)
{
    length = std::min(length, s.size());
    Stereo filtered{{s.left.begin(), s.left.begin() + static_cast<std::ptrdiff_t>(length)},
                    {s.right.begin(), s.right.begin() + static_cast<std::ptrdiff_t>(length)}};
    double* channels[2] = {filtered.left.data(), filtered.right.data()};
    const auto run = [&](Dsp::Filter& f) {
        f.setParamById(Dsp::idSampleRate, rate);
        f.setParamById(Dsp::idFrequency, hz);
        f.setParamById(Dsp::idQ, kButterworthQ);
        f.process(static_cast<int>(length), channels);
    };
    if (side == Side::Below) {
        Dsp::FilterDesign<Dsp::RBJ::Design::LowPass, 2> f;
        run(f);
    } else {
        Dsp::FilterDesign<Dsp::RBJ::Design::HighPass, 2> f;
        run(f);
    }
    const double before = rms(s, 0, length);
    return before > 0.0 ? std::pow(rms(filtered, 0, length) / before, 2.0) : 0.0;
}

} // namespace SignalLevels
