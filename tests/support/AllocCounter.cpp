/*
 * Replaces the global operator new and delete so that allocations pass through one function, which
 * counts them while the calling thread is armed. arm() starts a new count, and disarm() stops it
 * and hands it back.
 */
#include "AllocCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so other threads' allocations stay out of the count and no lock is needed.
thread_local bool tArmed = false;
thread_local std::size_t tCount = 0;

void* allocate(std::size_t size, std::size_t align)
{
    if (tArmed)
        ++tCount;
    // malloc(0) may return null, which would be mistaken for running out of memory below.
    if (size == 0)
        size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 128. The plain forms pass 0 and use malloc.
    void* p = align > alignof(std::max_align_t)
        ? std::aligned_alloc(align, (size + align - 1) / align * align)
        : std::malloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

namespace AllocCounter {
void arm()
{
    tCount = 0;
    tArmed = true;
}

std::size_t disarm()
{
    tArmed = false;
    return tCount;
}
} // namespace AllocCounter

void* operator new(std::size_t size) { return allocate(size, 0); }
void* operator new[](std::size_t size) { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate(size, static_cast<std::size_t>(align)); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate(size, static_cast<std::size_t>(align)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form must report failure as null, so the exception stops here.
    try { return allocate(size, 0); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size, 0); } catch (...) { return nullptr; }
}
// free() takes memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
