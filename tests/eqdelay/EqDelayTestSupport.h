#pragma once

#include "TestSignals.h"
#include "ToneLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace EqDelayTest {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Stereo {
    std::vector<double> left, right;

    explicit Stereo(int n = 0, double value = 0.0)
        : left(std::size_t(n), value)
        , right(std::size_t(n), value)
    {
    }
    static Stereo both(const std::vector<double>& x) { return fromChannels(x, x); }
    static Stereo fromChannels(const std::vector<double>& l, const std::vector<double>& r)
    {
        Stereo s;
        s.left = l;
        s.right = r;
        return s;
    }
    int size() const { return int(left.size()); }
};

// Runs the signal through the unit in place, block by block; `beforeBlock`
// gets the index of each block's first sample.
template <class Unit, class BeforeBlock>
void runBlocks(Unit& unit, Stereo& s, int block, BeforeBlock beforeBlock)
{
    for (int start = 0; start < s.size(); start += block) {
        beforeBlock(start);
        double* ch[2] = {s.left.data() + start, s.right.data() + start};
        unit.process(ch, std::min(block, s.size() - start));
    }
}

template <class Unit>
void runBlocks(Unit& unit, Stereo& s, int block = kBlock)
{
    runBlocks(unit, s, block, [](int) {});
}

// The gain at hz between an input and an output over the same window.
inline double gainAt(const std::vector<double>& in, const std::vector<double>& out, int from, int count, double hz,
                     double rate = kRate)
{
    const double db = ToneLevel::db(out.data() + from, count, hz, rate) - ToneLevel::db(in.data() + from, count, hz, rate);
    return std::pow(10.0, db / 20.0);
}

inline double toDb(double gain) { return 20.0 * std::log10(gain); }

inline std::vector<double> sine(int n, double hz, double amplitude = 1.0, double rate = kRate)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate);
    return x;
}

// +a, −a, +a, ...: a full-scale tone at half the rate.
inline std::vector<double> nyquist(int n, double amplitude)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = (i % 2 == 0) ? amplitude : -amplitude;
    return x;
}

// DC, half the rate (alternating signs) or a sine.
inline std::vector<double> tone(int n, double hz, double amplitude = 1.0, double rate = kRate)
{
    if (hz == 0.0)
        return std::vector<double>(std::size_t(n), amplitude);
    if (hz == 0.5 * rate)
        return nyquist(n, amplitude);
    return sine(n, hz, amplitude, rate);
}

// The unit's gain at hz on both channels, measured over one second after
// one second of settling.
template <class Unit>
double settledGain(Unit& unit, double hz, double rate = kRate)
{
    const int second = int(rate);
    const std::vector<double> in = tone(2 * second, hz, 1.0, rate);
    Stereo s = Stereo::both(in);
    runBlocks(unit, s);
    const double left = gainAt(in, s.left, second, second, hz, rate);
    const double right = gainAt(in, s.right, second, second, hz, rate);
    return std::abs(left - right) < 1e-12 ? left : std::numeric_limits<double>::quiet_NaN();
}

inline double peak(const std::vector<double>& x, int from, int to)
{
    double p = 0.0;
    for (int i = from; i < to; ++i)
        p = std::max(p, std::abs(x[std::size_t(i)]));
    return p;
}

inline bool allFinite(const Stereo& s)
{
    const auto finite = [](double v) { return std::isfinite(v); };
    return std::all_of(s.left.begin(), s.left.end(), finite) && std::all_of(s.right.begin(), s.right.end(), finite);
}

} // namespace EqDelayTest
