#pragma once

#include <cstddef>

// Counts heap allocations made on the calling thread while armed. Linked only
// into test executables that ask for it (ALLOC_COUNTER), where it replaces the
// global operator new.
namespace AllocCounter {

void arm();
// Disarms and returns the number of allocations since arm().
std::size_t disarm();

// Arms for its lifetime; stop() disarms and returns the count.
class Scope {
public:
    Scope() { arm(); }
    ~Scope() { if (mArmed) disarm(); }
    std::size_t stop() { mArmed = false; return disarm(); }

private:
    bool mArmed = true;
};

} // namespace AllocCounter
