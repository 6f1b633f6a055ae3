/*
 * Maps anonymous memory with a large page to spare and hands out an aligned start inside it. The
 * mapping's own address and size are kept apart from the data pointer, because munmap needs the
 * former. Ownership is single: moving empties the source, and an empty block can be released again
 * without effect.
 */
#include "LargePages.h"

#include <cstdint>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace OsMemory {

namespace {

// The large page size of x86-64 and of most other 64-bit systems.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

LargePageBlock::LargePageBlock(std::size_t bytes)
{
    if (bytes == 0)
        return;
    // Room to start on a large-page boundary, so every large page the data
    // covers can be one.
    const std::size_t mappingSize = bytes + kLargePage;
    void* mapping = mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    // Rounds up to the next 2 MiB boundary: a mapping at 0x201000 gives 0x400000. The skipped part
    // is less than kLargePage, so the requested bytes still fit behind it.
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + kLargePage - 1) & ~(kLargePage - 1);
    mMapping = mapping;
    mMappingSize = mappingSize;
    mData = reinterpret_cast<void*>(start);
    mSize = bytes;
#ifdef MADV_HUGEPAGE
    // Only advice: refused, the block keeps small pages.
    madvise(mData, (bytes + kLargePage - 1) & ~(kLargePage - 1), MADV_HUGEPAGE);
#endif
}

void LargePageBlock::releaseFrom(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounded up so that a page partly inside the kept bytes stays: with 4096-byte pages, keeping
    // 5000 bytes releases from 8192. The size reported by the block does not change.
    const std::size_t from = (bytes + page - 1) / page * page;
    const std::size_t end = (mSize + page - 1) / page * page;
    if (mData && from < end)
        madvise(static_cast<char*>(mData) + from, end - from, MADV_DONTNEED);
}

LargePageBlock::~LargePageBlock()
{
    release();
}

LargePageBlock::LargePageBlock(LargePageBlock&& other) noexcept
    : mMapping(std::exchange(other.mMapping, nullptr))
    , mMappingSize(std::exchange(other.mMappingSize, 0))
    , mData(std::exchange(other.mData, nullptr))
    , mSize(std::exchange(other.mSize, 0))
{
}

LargePageBlock& LargePageBlock::operator=(LargePageBlock&& other) noexcept
{
    if (this != &other) {
        // The old mapping must go before its address is overwritten, or it could no longer be
        // unmapped.
        release();
        mMapping = std::exchange(other.mMapping, nullptr);
        mMappingSize = std::exchange(other.mMappingSize, 0);
        mData = std::exchange(other.mData, nullptr);
        mSize = std::exchange(other.mSize, 0);
    }
    return *this;
}

void LargePageBlock::release()
{
    if (mMapping)
        munmap(mMapping, mMappingSize);
    mMapping = nullptr;
    mMappingSize = 0;
    mData = nullptr;
    mSize = 0;
}

} // namespace OsMemory
