// The display data that the audio thread writes and the editor reads without
// the lock, exercised from three threads as the plug-in uses them. Run under
// ThreadSanitizer by the concurrency build.

#include "EnvFollower.h"
#include "PeakMeter.h"
#include "PlugConfig.h"
#include "ScopeFeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using namespace Kraxwerke;

// One thread processes blocks under the mutex, one reads points and levels without it, and the
// main thread acts as the editor until the blocks are done.
TEST(DisplayDataConcurrency, ReadersSeeFiniteDataWhileBlocksRun)
{
    constexpr int kBlock = 64;
    constexpr int kBlocks = 3000;
    ScopeFeed scope;
    PeakMeter peaks;
    EnvFollower vu;
    PlugConfig config(1, 9, 0, 5985);
    std::recursive_mutex blockMutex;
    scope.initVisBuffer();
    config.setVisibleTab(kScopeTab);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<double> left(kBlock), right(kBlock), env(kBlock, 0.5);
        std::vector<Types::KxSignalSet> modulation(kBlock, Types::KxSignalSet{{0.1, 0.2, 0.3, 0.0, 0.0}});
        for (int b = 0; b < kBlocks; ++b) {
            std::lock_guard<std::recursive_mutex> lock(blockMutex);
            for (int i = 0; i < kBlock; ++i) {
                // An amplitude of 4.0 exceeds the peak meter's limit, so limiting is at work
                // during the run.
                left[i] = std::sin(0.01 * (b * kBlock + i)) * 4.0;
                right[i] = -left[i];
            }
            // Limits the samples in place, so it has to run before the meter and the scope read
            // them.
            peaks.process(left.data(), right.data(), kBlock);
            // Read once per block, so a tab change from the other thread cannot split a block
            // between two consumers.
            const int tab = config.visibleTabIndex();
            if (tab == kAboutTab)
                vu.process(left.data(), right.data(), kBlock);
            else if (tab == kScopeTab)
                scope.process(left.data(), right.data(), modulation.data(), env.data(), env.data(), kBlock, 44100.0);
        }
        done = true;
    });

    std::atomic<long> nonFinite{0};
    std::thread reader([&] {
        while (!done) {
            const uint16_t capacity = scope.points().capacity();
            const uint16_t index = scope.points().writeIndex();
            for (uint16_t i = 0; i < capacity; i += 7) {
                // A point may be overwritten while the walk is under way, so old and new ones can
                // mix. Only finite values are demanded, not a consistent picture.
                const Types::VisSample p = scope.points().at(static_cast<uint16_t>((index + i) % capacity));
                if (!std::isfinite(p.outputLeft) || !std::isfinite(p.outputRight) || !std::isfinite(p.envelope1))
                    ++nonFinite;
            }
            // A NaN or infinity in any term makes the sum non-finite, so one test covers them all.
            if (!std::isfinite(peaks.getMaxSampleValue() + vu.getLeftLevel() + vu.getRightLevel() +
                               scope.getZoomFactor() + config.visibleTab.load()))
                ++nonFinite;
        }
    });

    for (int round = 0; !done; ++round) {
        {
            // Releasing the freeze and clearing both write points, as process does, so they share
            // its mutex. The calls after this block go without it.
            std::lock_guard<std::recursive_mutex> lock(blockMutex);
            scope.setFreeze(round % 2 == 0);
            if (round % 5 == 0)
                scope.clear();
        }
        scope.zoomScope(round % 3 == 0, 1.0);
        peaks.resetMaxLevels(true);
        config.setVisibleTab(static_cast<unsigned>(round % 3));
        std::this_thread::yield();
    }
    // Both threads are joined before the final checks, which therefore read settled values.
    audio.join();
    reader.join();
    EXPECT_EQ(nonFinite.load(), 0);
    EXPECT_LE(peaks.getMaxSampleValue(), PeakMeter::kOutputLimit);
}
