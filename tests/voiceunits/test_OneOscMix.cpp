/*
 * Checks mixOneOsc against a plain scalar loop that spells out gain, pan law, envelope and the
 * sums into the output buffers. Buffers owns the arrays and hands out pointers to them, so the
 * same random input can be mixed once by each routine. Results are compared as bit patterns, which
 * makes the order of the floating-point operations part of what is tested.
 */
#include "OneOscMix.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

using Kraxwerke::OneOscMix;

namespace {

// The voice's general mix of one oscillator, sample by sample.
void referenceMix(const OneOscMix& a, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const double y = a.gain[i] * a.filtered[i];
        a.kept[i] = y;
        double left = 0.0;
        double right = 0.0;
        // At 0.5 both sides get the full y; at 0.75 the left falls to half, at 0.25 the right
        // does. A NaN pan fails the comparison and takes the other branch, so only the right side
        // becomes NaN.
        if (a.pans[i] >= 0.5) {
            right += y;
            left += (1.0 - 2.0 * (a.pans[i] - 0.5)) * y;
        } else {
            right += 2.0 * a.pans[i] * y;
            left += y;
        }
        const double g = a.volumeEnv[i] * a.velocityFactor;
        a.outLeft[i] += a.click[i] * g + left * g;
        a.outRight[i] += right * g + a.click[i] * g;
        a.bass[i] += a.sub[i] * g;
    }
}

struct Buffers {
    explicit Buffers(int n)
        : gain(n), filtered(n), pans(n), env(n), click(n), sub(n), kept(n), left(n), right(n), bass(n)
    {
    }
    OneOscMix mix(double velocityFactor)
    {
        // The pointers refer to this object's vectors, so it must outlive the returned mix.
        return {gain.data(), filtered.data(), pans.data(), env.data(),   click.data(), sub.data(),
                velocityFactor, kept.data(), left.data(),  right.data(), bass.data()};
    }
    std::vector<double> gain, filtered, pans, env, click, sub, kept, left, right, bass;
};

std::uint64_t bitsOf(double v)
{
    // Comparing doubles directly would take -0.0 for 0.0 and never match two NaNs.
    return std::bit_cast<std::uint64_t>(v);
}

} // namespace

// Four samples at a time and the rest one by one, with the bits of the
// general mix: both sides of the pan law, its edge, a NaN pan, signed
// zeros, and lengths that leave every remainder.
TEST(OneOscMix, MatchesTheGeneralMixBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double edges[] = {0.0, 0.5, 1.0, nan, -0.0, 0.4999999999999999, 0.5000000000000001};
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly; scaling puts the value in [-1, 1).
        return static_cast<double>(seed >> 11) * 0x1.0p-53 * 2.0 - 1.0;
    };
    for (int frames = 0; frames <= 13; ++frames) {
        Buffers fast(frames), slow(frames);
        for (int i = 0; i < frames; ++i) {
            fast.gain[i] = next();
            fast.filtered[i] = i % 5 == 0 ? -0.0 : next();
            fast.pans[i] = i % 2 ? edges[(i / 2) % std::size(edges)] : 0.5 + 0.5 * next();
            fast.env[i] = next();
            fast.click[i] = next();
            fast.sub[i] = next();
            fast.left[i] = next();
            fast.right[i] = next();
            fast.bass[i] = next();
        }
        // The outputs are added to, so both runs must start from the same contents.
        slow = fast;
        Kraxwerke::mixOneOsc(fast.mix(0.8123), frames);
        referenceMix(slow.mix(0.8123), frames);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(bitsOf(fast.kept[i]), bitsOf(slow.kept[i])) << frames << " frames, sample " << i;
            EXPECT_EQ(bitsOf(fast.left[i]), bitsOf(slow.left[i])) << frames << " frames, sample " << i;
            EXPECT_EQ(bitsOf(fast.right[i]), bitsOf(slow.right[i])) << frames << " frames, sample " << i;
            EXPECT_EQ(bitsOf(fast.bass[i]), bitsOf(slow.bass[i])) << frames << " frames, sample " << i;
        }
    }
}
