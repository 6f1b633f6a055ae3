#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

// Fundamental frequency by the cumulative-mean normalised difference: the
// first lag whose normalised difference dips under an absolute threshold,
// followed down to its minimum and refined by a parabola.
namespace PitchEstimate {

struct Window {
    double startSeconds;
    int frame;
    double minHz;
    double maxHz;
};

// Where a kick's sweep starts, where its tail has landed, and a held note.
inline constexpr Window kKickEarly{0.010, 512, 60.0, 2000.0};
inline constexpr Window kKickLate{0.200, 4096, 20.0, 400.0};
inline constexpr Window kInTune{0.300, 4096, 20.0, 2500.0};

inline constexpr double kDipThreshold = 0.15;
// Without a dip, the deepest lag still counts when it is this periodic.
inline constexpr double kFallbackThreshold = 0.4;

// The pitch of mono[s .. s+frame+lag), or nothing when the frame is not
// periodic or the signal too short.
inline std::optional<double> estimate(const std::vector<double>& mono, double rate, const Window& w)
{
    const int start = static_cast<int>(w.startSeconds * rate + 0.5);
    const int minLag = std::max(1, static_cast<int>(rate / w.maxHz));
    const int maxLag = static_cast<int>(rate / w.minHz) + 1;
    // One lag more than the search, for the parabola at its edge.
    if (start + w.frame + maxLag + 1 > static_cast<int>(mono.size()))
        return std::nullopt;
    const double* x = mono.data() + start;

    std::vector<double> norm(static_cast<std::size_t>(maxLag) + 2, 1.0);
    double running = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double d = 0.0;
        for (int j = 0; j < w.frame; ++j) {
            const double e = x[j] - x[j + lag];
            d += e * e;
        }
        running += d;
        norm[lag] = running > 0.0 ? d * lag / running : 1.0;
    }

    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (norm[lag] < kDipThreshold) {
            while (lag < maxLag && norm[lag + 1] < norm[lag])
                ++lag;
            best = lag;
            break;
        }
    if (best < 0) {
        int deepest = minLag;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (norm[lag] < norm[deepest])
                deepest = lag;
        if (norm[deepest] >= kFallbackThreshold)
            return std::nullopt;
        best = deepest;
    }

    double lag = best;
    if (best > 1) {
        const double a = norm[best - 1], b = norm[best], c = norm[best + 1];
        const double curve = a - 2.0 * b + c;
        if (curve > 0.0)
            lag += 0.5 * (a - c) / curve;
    }
    return rate / lag;
}

} // namespace PitchEstimate
