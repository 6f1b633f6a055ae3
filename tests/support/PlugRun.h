#pragma once

// Drives a plug-in object as the application's audio callback does: MIDI
// messages through its MIDI entry, blocks through its block entry.

#include "CleanOutput.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// One MIDI message, at offset frames into the next block.
inline void sendMidi(ZorbVexor& plug, int status, int data1, int data2, int offset = 0)
{
    IMidiMsg msg(offset, static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2));
    plug.ProcessMidiMsg(&msg);
}

// Renders blocks and keeps the last one's output. Its buffers are sized
// once, so rendering allocates nothing.
class PlugRun {
public:
    PlugRun(ZorbVexor& plug, int blockSize) : mPlug(plug), left(blockSize), right(blockSize) {}

    void send(int status, int data1, int data2, int offset = 0) { sendMidi(mPlug, status, data1, data2, offset); }
    void noteOn(int key, int velocity = 127) { send(0x90, key, velocity); }
    void noteOff(int key) { send(0x80, key, 0); }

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

struct Rendered {
    std::vector<double> left;
    std::vector<double> right;
};

// Renders frames samples in blocks of the given size; the whole stereo
// output.
inline Rendered renderFrames(ZorbVexor& plug, int frames, int blockSize)
{
    PlugRun run(plug, blockSize);
    Rendered out;
    out.left.reserve(static_cast<std::size_t>(frames));
    out.right.reserve(static_cast<std::size_t>(frames));
    for (int start = 0; start < frames; start += blockSize) {
        run.block(std::min(blockSize, frames - start));
        out.left.insert(out.left.end(), run.left.begin(), run.left.begin() + run.last);
        out.right.insert(out.right.end(), run.right.begin(), run.right.begin() + run.last);
    }
    return out;
}
