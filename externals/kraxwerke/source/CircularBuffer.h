#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <vector>

namespace Kraxwerke {

// A ring of points that one thread writes and others read without a lock.
// The write index counts every point written and wraps at 65536; the next
// (and oldest) point sits at write index mod capacity. Points are stored and
// loaded through storeShared/loadShared of their type.
template <class T>
class CircularBuffer {
public:
    // Reserves room once, so refilling never reallocates under a reader.
    explicit CircularBuffer(uint16_t room) { mPoints.reserve(room); }

    uint16_t capacity() const { return mCapacity.load(std::memory_order_relaxed); }
    uint16_t writeIndex() const { return mWriteIndex.load(std::memory_order_acquire); }
    uint16_t writePosition() const
    {
        const uint16_t cap = capacity();
        return cap ? static_cast<uint16_t>(writeIndex() % cap) : 0;
    }

    // capacity points of value, write index 0.
    void reset(uint16_t capacity, const T& value)
    {
        assert(capacity <= mPoints.capacity() && "the ring never grows past its room");
        if (capacity > mPoints.capacity())
            capacity = static_cast<uint16_t>(mPoints.capacity());
        mPoints.resize(capacity);
        mCapacity.store(capacity, std::memory_order_relaxed);
        fill(value);
        mWriteIndex.store(0, std::memory_order_release);
    }

    // Every point becomes value; the write index stays.
    void fill(const T& value)
    {
        for (T& point : mPoints)
            storeShared(point, value);
    }

    void push(const T& value)
    {
        const uint16_t cap = capacity();
        if (!cap)
            return;
        const uint16_t index = mWriteIndex.load(std::memory_order_relaxed);
        storeShared(mPoints[index % cap], value);
        mWriteIndex.store(static_cast<uint16_t>(index + 1), std::memory_order_release);
    }

    // The point at a position below the capacity.
    T at(uint16_t position) const { return loadShared(mPoints[position]); }

private:
    std::vector<T> mPoints;
    std::atomic<uint16_t> mCapacity{0};
    std::atomic<uint16_t> mWriteIndex{0};
};

} // namespace Kraxwerke
