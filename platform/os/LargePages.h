#pragma once

#include <cstddef>

namespace OsMemory {

// Zeroed memory for large tables built once at start-up. Where the system
// offers large pages on request it gets them, so the first touch costs a
// fault per large page instead of one per small page; elsewhere it is
// ordinary anonymous memory. Empty (data() null) when the memory cannot be had.
class LargePageBlock {
public:
    LargePageBlock() = default;
    explicit LargePageBlock(std::size_t bytes);
    ~LargePageBlock();

    LargePageBlock(LargePageBlock&& other) noexcept;
    LargePageBlock& operator=(LargePageBlock&& other) noexcept;
    LargePageBlock(const LargePageBlock&) = delete;
    LargePageBlock& operator=(const LargePageBlock&) = delete;

    void* data() const { return mData; }
    std::size_t size() const { return mSize; }

    // Gives the pages wholly past the first `bytes` back to the system; they
    // read as zeros again, and cost a fault each when next touched.
    void releaseFrom(std::size_t bytes);

private:
    void release();

    void* mMapping = nullptr;
    std::size_t mMappingSize = 0;
    void* mData = nullptr;
    std::size_t mSize = 0;
};

} // namespace OsMemory
