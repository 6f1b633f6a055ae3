#pragma once

// A filter effect unit as the plug-in core sets it up, and the signals and
// measurements its tests share.

#include "FilterUnit.h"
#include "FilterUti.h"
#include "SharedProvider.h"
#include "TestSignals.h"
#include "ToneLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace FilterUnitRig {

using namespace Kraxwerke;

constexpr double kRate = 44100.0;
constexpr int kBlock = 64;
// Longer than the slowest glide, and long enough for the balance to settle.
constexpr int kSettleSamples = 4096;

inline double sel(int type)
{
    return FilterUti::getFilterModeSel(static_cast<Types::eFilterType>(type));
}

inline double paramOf(const Dsp::Filter* f, int id)
{
    const int index = f->findParamId(id);
    return index < 0 ? std::numeric_limits<double>::quiet_NaN() : f->getParams()[index];
}

inline double rezoOf(const Dsp::Filter* f)
{
    return f->getParams()[FilterUti::getDefaultRezoId(f)];
}

// A unit as the core leaves it after start-up, with the drive off.
inline std::unique_ptr<FilterUnit> makeUnit(double rate = kRate)
{
    auto u = std::make_unique<FilterUnit>();
    u->init(sharedProvider());
    u->setSampleRate(rate);
    u->reset();
    u->getInputDrive().setAmount(0.0);
    return u;
}

struct Stereo {
    std::vector<double> left;
    std::vector<double> right;

    static Stereo of(const std::vector<double>& mono) { return {mono, mono}; }
    static Stereo silence(int n) { return {std::vector<double>(n), std::vector<double>(n)}; }
};

inline void run(FilterUnit& u, Stereo& s, int block = kBlock)
{
    const int n = int(s.left.size());
    for (int i = 0; i < n; i += block) {
        double* ch[2] = {s.left.data() + i, s.right.data() + i};
        u.process(ch, std::min(block, n - i));
    }
}

inline void settle(FilterUnit& u)
{
    Stereo s = Stereo::silence(kSettleSamples);
    run(u, s);
}

// Level of one tone in y[from, from + count) relative to a sine of the given
// amplitude; count must hold whole cycles.
inline double toneDb(const std::vector<double>& y, int from, int count, double hz, double rate, double amplitude)
{
    return ToneLevel::db(y.data() + from, count, hz, rate) - 20.0 * std::log10(amplitude);
}

} // namespace FilterUnitRig
