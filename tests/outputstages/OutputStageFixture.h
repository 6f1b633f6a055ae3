#pragma once

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

// Two channels and the pointer pair the units take.
struct StereoBlock {
    explicit StereoBlock(int frames, double fill = 0.0)
        : left(static_cast<std::size_t>(frames), fill), right(static_cast<std::size_t>(frames), fill)
    {
    }
    StereoBlock(std::vector<double> l, std::vector<double> r) : left(std::move(l)), right(std::move(r)) {}

    double** data()
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    int frames() const { return static_cast<int>(left.size()); }
    bool operator==(const StereoBlock& other) const
    {
        return left == other.left && right == other.right;
    }

    std::vector<double> left;
    std::vector<double> right;
    double* pointers[2] = {nullptr, nullptr};
};

// The input of the envelope checks: a 997 Hz sine at 44.1 kHz, then a ramp
// of magnitudes 0..rampEnd whose sign alternates from frame to frame.
inline std::vector<double> sineThenAlternatingRamp(double amplitude, double rampEnd, int framesEach)
{
    std::vector<double> x;
    x.reserve(2 * static_cast<std::size_t>(framesEach));
    for (int k = 0; k < framesEach; ++k)
        x.push_back(amplitude * std::sin(2.0 * std::numbers::pi * 997.0 * k / 44100.0));
    for (int k = 0; k < framesEach; ++k) {
        const double magnitude = rampEnd * k / (framesEach - 1);
        x.push_back(k % 2 == 0 ? magnitude : -magnitude);
    }
    return x;
}

// Runs a silent stereo signal through a unit for `frames` frames, in blocks,
// so that its smoothed values settle.
template <class Process>
void runSilence(int frames, Process&& process)
{
    constexpr int kBlock = 500;
    StereoBlock block(kBlock);
    for (int done = 0; done < frames; done += kBlock) {
        block = StereoBlock(kBlock);
        process(block.data(), kBlock);
    }
}

// Noise on both channels, different per channel.
inline StereoBlock stereoNoise(int frames, double amplitude, unsigned seed)
{
    TestSignals::StereoNoise noise = TestSignals::stereoNoise(frames, amplitude, seed);
    return StereoBlock(std::move(noise.left), std::move(noise.right));
}

// For units with an input and an output pair that are off: in place the
// block passes unchanged, out of place the output keeps its old contents.
template <class Unit>
void expectWritesNothing(Unit& unit)
{
    const StereoBlock noise = stereoNoise(200, 1.0, 61);
    StereoBlock block = noise;
    unit.process(block.data(), block.data(), block.frames());
    EXPECT_TRUE(block == noise);

    const StereoBlock stale(200, 7.0);
    StereoBlock out = stale;
    unit.process(block.data(), out.data(), block.frames());
    EXPECT_TRUE(out == stale);
}

// Two units set up alike: out of place the input stays as it was and the
// output equals what the in-place twin makes of the same block.
template <class Unit>
void expectOutOfPlaceMatchesInPlace(Unit& inPlace, Unit& apart, double amplitude)
{
    const StereoBlock noise = stereoNoise(400, amplitude, 71);
    StereoBlock a = noise;
    StereoBlock in = noise;
    StereoBlock out(400, 9.0);
    inPlace.process(a.data(), a.data(), a.frames());
    apart.process(in.data(), out.data(), in.frames());
    EXPECT_TRUE(in == noise);
    EXPECT_TRUE(out == a);
    EXPECT_FALSE(out == noise);
}
