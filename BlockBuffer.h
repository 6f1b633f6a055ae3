#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// One of the plug-in's block buffers: a number of channels of T with one size.
// It only grows, and only outside a block, so a block never allocates.
template <class T, std::size_t Channels>
class BlockBuffer {
public:
    int size() const { return mSize; }

    // Replaces a smaller buffer by one of n zeroed frames; a larger one keeps
    // its size and contents.
    void growTo(int n)
    {
        if (n <= mSize)
            return;
        for (std::size_t c = 0; c < Channels; ++c) {
            mChannels[c].assign(static_cast<std::size_t>(n), T{});
            mPointers[c] = mChannels[c].data();
        }
        mSize = n;
    }

    // Every frame of the whole size becomes zero.
    void clear()
    {
        for (std::vector<T>& channel : mChannels)
            std::fill(channel.begin(), channel.end(), T{});
    }

    void release()
    {
        for (std::size_t c = 0; c < Channels; ++c) {
            std::vector<T>().swap(mChannels[c]);
            mPointers[c] = nullptr;
        }
        mSize = 0;
    }

    T* channel(std::size_t c) { return mPointers[c]; }
    const T* channel(std::size_t c) const { return mPointers[c]; }
    // The channel pointers, as the units' process calls take them.
    T** channels() { return mPointers.data(); }

private:
    std::array<std::vector<T>, Channels> mChannels;
    std::array<T*, Channels> mPointers{};
    int mSize = 0;
};
