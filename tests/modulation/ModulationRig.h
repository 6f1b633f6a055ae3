#pragma once

#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

// Stereo signals for the modulation effects, run through a unit in blocks as
// the plug-in core runs them.
namespace ModulationRig {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;

struct Stereo {
    std::vector<double> l, r;

    explicit Stereo(int n, double value = 0.0) : l(static_cast<size_t>(n), value), r(static_cast<size_t>(n), value) {}
    int size() const { return static_cast<int>(l.size()); }
};

// Different noise on each channel.
inline Stereo noise(int n, double amplitude = 1.0, unsigned seed = 11)
{
    TestSignals::StereoNoise noise = TestSignals::stereoNoise(n, amplitude, seed);
    Stereo s(0);
    s.l = std::move(noise.left);
    s.r = std::move(noise.right);
    return s;
}

// The same sine of amplitude 1 on both channels.
inline Stereo sine(int n, double hz, double rate = kRate)
{
    Stereo s(n);
    s.l = TestSignals::sine(n, hz, rate, 1.0);
    s.r = s.l;
    return s;
}

// Samples begin..end of s through the unit in place, in blocks.
template <class Unit>
void run(Unit& unit, Stereo& s, int begin = 0, int end = -1, int block = kBlock)
{
    if (end < 0)
        end = s.size();
    for (int i = begin; i < end; i += block) {
        double* ch[2] = {s.l.data() + i, s.r.data() + i};
        unit.process(ch, std::min(block, end - i));
    }
}

// Bitwise equality from sample `from` on, NaNs included.
inline bool sameBits(const Stereo& a, const Stereo& b, int from = 0)
{
    const size_t bytes = (a.l.size() - static_cast<size_t>(from)) * sizeof(double);
    return a.size() == b.size() && std::memcmp(a.l.data() + from, b.l.data() + from, bytes) == 0
        && std::memcmp(a.r.data() + from, b.r.data() + from, bytes) == 0;
}

// The last `count` samples of a channel.
inline std::vector<double> tail(const std::vector<double>& x, int count)
{
    return std::vector<double>(x.end() - count, x.end());
}

} // namespace ModulationRig
