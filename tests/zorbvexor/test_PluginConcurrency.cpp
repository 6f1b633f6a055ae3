/*
 * Calls into the plug-in from other threads while blocks are being rendered. One test holds a
 * block open and checks that deactivation returns only after it has ended. The other runs an audio
 * thread, a display reader and the main thread's controller calls against one plug-in, with the
 * audio thread deciding when the other two stop.
 */
#include "PlugRun.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

namespace {

constexpr int kBlock = 64;

// Holds every block for a while, so the main thread can call in meanwhile.
class SlowBlockPlug : public ZorbVexor {
public:
    using ZorbVexor::ZorbVexor;
    // inBlock is raised before the pause and blockEnded after the real processing, so a caller
    // that sees the first without the second is inside the block.
    void ProcessDoubleReplacing(double** inputs, double** outputs, int n) override
    {
        inBlock.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ZorbVexor::ProcessDoubleReplacing(inputs, outputs, n);
        blockEnded.store(true);
    }
    std::atomic<bool> inBlock{false};
    std::atomic<bool> blockEnded{false};
};

} // namespace

TEST(OnActivateOrdering, DeactivationWaitsForTheRunningBlock)
{
    IPlugInstanceInfo info;
    info.mHeadless = true;
    SlowBlockPlug plug(info);
    Access::start(plug, 44100.0, kBlock);
    PlugRun run(plug, kBlock);
    std::thread audio([&] { run.block(); });
    // Deactivating before the block has begun would find nothing to wait for, and blockEnded would
    // still be false.
    while (!plug.inBlock.load())
        std::this_thread::yield();
    plug.OnActivate(false);
    // Must be read before join, which waits for the block anyway and would hide an early return.
    // An ASSERT here could leave the test with the thread still joinable, and its destructor would
    // end the process.
    EXPECT_TRUE(plug.blockEnded.load()) << "returned before the block ended";
    EXPECT_FALSE(plug.isPlaying());
    audio.join();
}

TEST(PluginDisplayConcurrency, DisplayDataIsSharedSafelyWhileBlocksRun)
{
    auto plug = Access::make();
    Access::start(*plug, 44100.0, kBlock);
    plug->onScopeTab();
    std::atomic<bool> stop{false};

    std::thread audio([&] {
        PlugRun run(*plug, kBlock);
        for (int b = 0; b < 400; ++b) {
            // Eight notes, 40 to 47, at blocks 0, 50 and so on up to 350.
            if (b % 50 == 0)
                run.noteOn(40 + b / 50, 120);
            run.block();
        }
        stop.store(true);
    });

    std::atomic<long> nonFinite{0};
    std::thread reader([&] {
        const ScopeFeed& scope = Access::scope(*plug);
        while (!stop.load()) {
            // One sum is enough for the check: a NaN or an infinity in one term keeps the total
            // from being finite.
            double sum = plug->GetMaxSampleValue() + Access::peaks(*plug).getPeakLeft() +
                         Access::meterFollower(*plug).getLeftLevel() + Access::meterFollower(*plug).getRightLevel() +
                         scope.getZoomFactor() + Access::config(*plug).visibleTab.load(std::memory_order_relaxed);
            const uint16_t capacity = scope.points().capacity();
            // The index is read once and the walk starts there, wrapping at the capacity. Blocks
            // go on writing meanwhile, so the points needn't belong to one moment; only their
            // being finite is checked.
            const uint16_t index = scope.points().writeIndex();
            for (uint16_t i = 0; i < capacity; ++i) {
                const Types::VisSample p = scope.points().at(static_cast<uint16_t>((index + i) % capacity));
                sum += p.outputLeft + p.outputRight + p.modulation1 + p.envelope1 + p.envelope2;
            }
            if (!std::isfinite(sum))
                nonFinite.fetch_add(1);
        }
    });

    int step = 0;
    while (!stop.load()) {
        switch (step++ % 6) {
        case 0: plug->setFreeze(true); break;
        case 1: plug->setFreeze(false); break;
        // step has already been incremented here: 2 has become 3 and passes true, 8 has become 9
        // and passes false. The zoom thus alternates in direction.
        case 2: plug->zoomScope(step % 12 < 6, 1.0); break;
        case 3: plug->onScopeTab(); break;
        case 4: plug->onAboutTab(); break;
        case 5: plug->ResetMaxLevels(); break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    audio.join();
    reader.join();
    EXPECT_EQ(nonFinite.load(), 0);
    EXPECT_TRUE(plug->isPlaying());
}
