#pragma once

#include <atomic>

namespace Kraxwerke::Types {

// One scope point.
struct VisSample {
    double inputLeft = 0.0; // the synthesizer has no audio input: always 0
    double inputRight = 0.0;
    double outputLeft = 0.0;
    double outputRight = 0.0;
    double modulation1 = 0.0;
    double modulation2 = 0.0;
    double modulation3 = 0.0;
    double envelope1 = 0.0; // the voices' volume-envelope sum
    double envelope2 = 0.0; // the voices' filter-envelope sum
    bool cleared = false;   // emptied rather than captured
};

// The audio thread writes points while the editor reads them without the
// lock; each field travels atomically, so a torn point can only mix fields of
// two samples, never produce garbage.
inline void storeShared(VisSample& dst, const VisSample& src)
{
    constexpr auto order = std::memory_order_relaxed;
    std::atomic_ref<double>(dst.inputLeft).store(src.inputLeft, order);
    std::atomic_ref<double>(dst.inputRight).store(src.inputRight, order);
    std::atomic_ref<double>(dst.outputLeft).store(src.outputLeft, order);
    std::atomic_ref<double>(dst.outputRight).store(src.outputRight, order);
    std::atomic_ref<double>(dst.modulation1).store(src.modulation1, order);
    std::atomic_ref<double>(dst.modulation2).store(src.modulation2, order);
    std::atomic_ref<double>(dst.modulation3).store(src.modulation3, order);
    std::atomic_ref<double>(dst.envelope1).store(src.envelope1, order);
    std::atomic_ref<double>(dst.envelope2).store(src.envelope2, order);
    std::atomic_ref<bool>(dst.cleared).store(src.cleared, order);
}

inline VisSample loadShared(const VisSample& shared)
{
    constexpr auto order = std::memory_order_relaxed;
    auto& src = const_cast<VisSample&>(shared);
    VisSample v;
    v.inputLeft = std::atomic_ref<double>(src.inputLeft).load(order);
    v.inputRight = std::atomic_ref<double>(src.inputRight).load(order);
    v.outputLeft = std::atomic_ref<double>(src.outputLeft).load(order);
    v.outputRight = std::atomic_ref<double>(src.outputRight).load(order);
    v.modulation1 = std::atomic_ref<double>(src.modulation1).load(order);
    v.modulation2 = std::atomic_ref<double>(src.modulation2).load(order);
    v.modulation3 = std::atomic_ref<double>(src.modulation3).load(order);
    v.envelope1 = std::atomic_ref<double>(src.envelope1).load(order);
    v.envelope2 = std::atomic_ref<double>(src.envelope2).load(order);
    v.cleared = std::atomic_ref<bool>(src.cleared).load(order);
    return v;
}

} // namespace Kraxwerke::Types
