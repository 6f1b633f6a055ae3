#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

// Flushes subnormal results and inputs to zero for its lifetime and restores
// the caller's floating-point mode afterwards. Audio blocks run under it, so a
// decaying tail costs no more than a steady signal and no subnormal leaves a
// block.
class ScopedFlushDenormals {
public:
    ScopedFlushDenormals() : mSaved(read()) { write(mSaved | kFlushBits); }
    ~ScopedFlushDenormals() { write(mSaved); }

    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

    // True when the calling thread currently flushes subnormals.
    static bool isActive() { return kFlushBits != 0 && (read() & kFlushBits) == kFlushBits; }

private:
#if defined(__x86_64__) || defined(_M_X64)
    // MXCSR: flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    static constexpr uint64_t kFlushBits = (1u << 15) | (1u << 6);
    static uint64_t read() { return _mm_getcsr(); }
    static void write(uint64_t mode) { _mm_setcsr(static_cast<unsigned int>(mode)); }
#elif defined(__aarch64__)
    // FPCR: flush-to-zero (bit 24), which covers inputs as well.
    static constexpr uint64_t kFlushBits = uint64_t{1} << 24;
    static uint64_t read()
    {
        uint64_t mode;
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(mode));
        return mode;
    }
    static void write(uint64_t mode) { __asm__ __volatile__("msr fpcr, %0" : : "r"(mode)); }
#else
    static constexpr uint64_t kFlushBits = 0;
    static uint64_t read() { return 0; }
    static void write(uint64_t) {}
#endif

    uint64_t mSaved;
};
