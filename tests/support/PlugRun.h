#pragma once

#include "CleanOutput.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own
#include "ZorbVexorTestAccess.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Renders blocks through the application's block entry and keeps the output.
class PlugRun {
public:
    PlugRun(ZorbVexor& plug, int blockSize) : mPlug(plug), left(blockSize), right(blockSize) {}

    void send(uint8_t status, uint8_t data1, uint8_t data2, int offset = 0)
    {
        IMidiMsg msg(offset, status, data1, data2);
        mPlug.ProcessMidiMsg(&msg);
    }
    void noteOn(int key, int velocity = 127) { send(0x90, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)); }
    void noteOff(int key) { send(0x80, static_cast<uint8_t>(key), 0); }

    // One block of n samples (at most the block size); the last block's
    // output is in left and right.
    void block(int n)
    {
        double* out[2] = {left.data(), right.data()};
        mPlug.LockMutexAndProcessDoubleReplacing(nullptr, out, n);
        last = n;
    }
    void block() { block(static_cast<int>(left.size())); }

    // Blocks for the given seconds; the largest magnitude seen, failing on
    // unclean output.
    double seconds(double s)
    {
        const int blocks = static_cast<int>(std::ceil(s * mPlug.GetSampleRate() / static_cast<double>(left.size())));
        double peak = 0.0;
        for (int b = 0; b < blocks; ++b) {
            block();
            EXPECT_TRUE(isCleanOutput(left.data(), right.data(), last)) << "block " << b;
            peak = std::max(peak, blockPeak());
        }
        return peak;
    }

    double blockPeak() const
    {
        double peak = 0.0;
        for (int i = 0; i < last; ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak;
    }

private:
    ZorbVexor& mPlug;

public:
    std::vector<double> left;
    std::vector<double> right;
    int last = 0;
};
