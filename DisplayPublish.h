#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// The editor draws the display arrays without the plug-in's mutex while a
// handler or a block may write them: every point is stored as one atomic
// value, so a drawing reads each point whole, old or new.
template <std::size_t N>
void publishDisplayPoints(std::array<double, N>& shown, const std::array<double, N>& scratch)
{
    for (std::size_t i = 0; i < N; ++i)
        std::atomic_ref<double>(shown[i]).store(scratch[i], std::memory_order_relaxed);
}
