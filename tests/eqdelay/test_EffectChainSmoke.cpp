/*
 * Pushes two seconds of harsh stereo input through a whole EffectChainRig and checks that the
 * output is finite, differs from the input and was made without heap allocation. Each case pairs a
 * sample rate with a block size: the rig is reset, given its default settings, then works on the
 * buffers in place, block by block. The allocation count is taken before the sample checks run.
 */
#include "AllocCounter.h"
#include "EffectChainRig.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

// 2 s of full-scale stereo input: white noise, a 20 kHz sine burst, then a
// DC step of 1.0.
std::vector<double> hardInput(double rate, unsigned seed)
{
    const int n = int(2.0 * rate);
    const int burst = n / 2;
    const int step = 3 * n / 4;
    std::vector<double> x = TestSignals::whiteNoise(n, 1.0, seed);
    // At 22050 Hz the sine lies above Nyquist and folds down to 22050 − 20000 = 2050 Hz; at the
    // higher rates it stays at 20 kHz.
    for (int i = burst; i < step; ++i)
        x[std::size_t(i)] = std::sin(2.0 * std::numbers::pi * 20000.0 * (i - burst) / rate);
    for (int i = step; i < n; ++i)
        x[std::size_t(i)] = 1.0;
    return x;
}

class EffectChainSmoke : public testing::TestWithParam<std::tuple<double, int>> {};

} // namespace

TEST_P(EffectChainSmoke, EveryUnitActiveStaysFiniteWithoutAllocating)
{
    const auto [rate, block] = GetParam();
    EffectChainRig rig;
    rig.reset(rate, block, 120.0);
    rig.apply(EffectChainRig::Settings{});

    const std::vector<double> input = hardInput(rate, 51);
    std::vector<double> left = input;
    std::vector<double> right = hardInput(rate, 52);
    const int n = int(left.size());
    AllocCounter::Scope allocations;
    for (int start = 0; start < n; start += block) {
        double* ch[2] = {left.data() + start, right.data() + start};
        // The last block may be short: at 22050 Hz the 44100 samples leave 68 after 43 blocks of
        // 1024.
        rig.process(ch, std::min(block, n - start));
    }
    EXPECT_EQ(allocations.stop(), 0u);
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(left[std::size_t(i)])) << "left " << i;
        ASSERT_TRUE(std::isfinite(right[std::size_t(i)])) << "right " << i;
    }
    EXPECT_NE(left, input) << "the chain acted on the signal";
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, EffectChainSmoke,
                         testing::Combine(testing::Values(22050.0, 44100.0, 48000.0, 96000.0),
                                          testing::Values(1, 32, 1024)),
                         [](const testing::TestParamInfo<std::tuple<double, int>>& info) {
                             return std::to_string(int(std::get<0>(info.param))) + "Hz_" +
                                    std::to_string(std::get<1>(info.param));
                         });
