#include "AnchoredLaw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace AnchoredLaw = Kraxwerke::AnchoredLaw;

namespace {

constexpr int kFrames = 64;

struct Followed {
    std::vector<std::array<double, 1>> y;
    int calls = 0;
};

Followed follow(const std::vector<double>& x)
{
    Followed f;
    f.y.resize(x.size());
    AnchoredLaw::follow(x.data(), f.y.data(), static_cast<int>(x.size()), [&f](double v) {
        ++f.calls;
        return std::array<double, 1>{std::exp(6.9 * v)};
    });
    return f;
}

} // namespace

// A slow sweep costs a few laws and stays within the tolerance; a jump, a
// kink of the input or a bad value is computed exactly where it happens.
TEST(AnchoredLaw, InterpolatesOnlyWhereTheLawRunsStraight)
{
    struct Case {
        const char* name;
        double (*input)(int i);
        int maxCalls;
    };
    const Case cases[] = {
        {"constant", [](int) { return 0.4; }, 1},
        {"slow sweep", [](int i) { return 0.4 + 1e-6 * i; }, 9},
        {"jump at 37", [](int i) { return i < 37 ? 0.4 : 0.6; }, kFrames},
        {"kink at 21", [](int i) { return 0.4 + (i < 21 ? 0.0 : 1e-3 * (i - 21)); }, kFrames},
        {"NaN at 50", [](int i) { return i == 50 ? NAN : 0.4; }, kFrames},
        {"infinity at 50", [](int i) { return i == 50 ? -INFINITY : 0.4 + 1e-6 * i; }, kFrames},
        {"fast sweep", [](int i) { return 0.4 + 1e-2 * i; }, kFrames},
    };
    for (const Case& c : cases) {
        std::vector<double> x(kFrames);
        for (int i = 0; i < kFrames; ++i)
            x[static_cast<std::size_t>(i)] = c.input(i);
        const Followed f = follow(x);
        EXPECT_LE(f.calls, c.maxCalls) << c.name;
        for (int i = 0; i < kFrames; ++i) {
            const double exact = std::exp(6.9 * x[static_cast<std::size_t>(i)]);
            const double got = f.y[static_cast<std::size_t>(i)][0];
            if (std::isnan(exact)) {
                EXPECT_TRUE(std::isnan(got)) << c.name << " at " << i;
                continue;
            }
            EXPECT_LE(std::fabs(got - exact), 2.0 * AnchoredLaw::kTolerance * exact) << c.name << " at " << i;
        }
    }
    // Jumps land exactly, not on a line across them.
    std::vector<double> x(kFrames, 0.4);
    for (int i = 37; i < kFrames; ++i)
        x[static_cast<std::size_t>(i)] = 0.6;
    const Followed f = follow(x);
    EXPECT_EQ(f.y[36][0], std::exp(6.9 * 0.4));
    EXPECT_EQ(f.y[37][0], std::exp(6.9 * 0.6));
}

// From a known anchor a held input calls no law at all, and one that moves
// on from it is followed as if the anchor were computed in the block.
TEST(AnchoredLaw, FollowsOnFromAnAnchor)
{
    struct Case {
        const char* name;
        double (*input)(int i);
        int maxCalls;
    };
    const Case cases[] = {
        {"held", [](int) { return 0.4; }, 0},
        {"slow sweep", [](int i) { return 0.4 + 1e-6 * i; }, 8},
        {"jump after the anchor", [](int i) { return i == 0 ? 0.4 : 0.6; }, 8},
    };
    for (const Case& c : cases) {
        std::vector<double> x(kFrames);
        std::vector<std::array<double, 1>> y(kFrames);
        for (int i = 0; i < kFrames; ++i)
            x[static_cast<std::size_t>(i)] = c.input(i);
        y[0] = {std::exp(6.9 * x[0])};
        int calls = 0;
        AnchoredLaw::followFromAnchor(x.data(), y.data(), kFrames, [&calls](double v) {
            ++calls;
            return std::array<double, 1>{std::exp(6.9 * v)};
        });
        EXPECT_LE(calls, c.maxCalls) << c.name;
        for (int i = 1; i < kFrames; ++i) {
            const double exact = std::exp(6.9 * x[static_cast<std::size_t>(i)]);
            EXPECT_LE(std::fabs(y[static_cast<std::size_t>(i)][0] - exact), 2.0 * AnchoredLaw::kTolerance * exact)
                << c.name << " at " << i;
        }
    }
}
