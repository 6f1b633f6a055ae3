// State, program files and curve edits on the main thread while the audio
// thread renders and the editor reads the displays.

#include "CleanOutput.h"
#include "TempDir.h"
#include "ZorbVexorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Kraxwerke;
using Access = ZorbVexorTestAccess;

TEST(StateChurnConcurrency, MainAudioAndEditorThreads)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const auto plug = Access::make();
    ASSERT_TRUE(plug->RestorePreset(0));
    IKxDistortionCurveEditor editor(nullptr, 128);
    IKxDistortionCurveEditor preview(nullptr, 120);
    Access::setDistoCurveControls(*plug, &editor, &preview);
    Access::start(*plug, 44100, 32);

    std::atomic<bool> done{false};
    // Failures in the two threads are only recorded there and are checked after the joins.
    std::atomic<int> dirtyBlocks{0};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        std::vector<double> left(32), right(32);
        double* out[2] = {left.data(), right.data()};
        int n = 0;
        while (!done.load()) {
            // Sends a note at the first block and then every 200 blocks. `n` has already moved on
            // when the note is chosen: 1 gives note 41, 201 gives note 49.
            if (n++ % 200 == 0) {
                IMidiMsg on(0, 0x90, 40 + n % 12, 100);
                plug->ProcessMidiMsg(&on);
            }
            plug->LockMutexAndProcessDoubleReplacing(nullptr, out, 32);
            if (!isCleanOutput(left.data(), right.data(), 32))
                dirtyBlocks.fetch_add(1);
            blocks.fetch_add(1);
        }
    });
    std::atomic<bool> readerOk{true};
    std::thread reader([&] {
        const double* curve = Access::distoCurveGuiData(*plug);
        const double* previewData = Access::distoPreviewGuiData(*plug);
        while (!done.load()) {
            for (int i = 0; i < 128; ++i) {
                // The main thread changes the curve meanwhile, so each value is loaded atomically.
                // Relaxed order is enough because every value is judged on its own. The cast is
                // there because std::atomic_ref<double> takes no const object.
                const double shown = std::atomic_ref<double>(const_cast<double&>(curve[i])).load(std::memory_order_relaxed);
                if (!std::isfinite(shown) || !std::isfinite(editor.getPoint(i)))
                    readerOk.store(false);
            }
            for (int i = 0; i < 120; ++i)
                if (!std::isfinite(std::atomic_ref<double>(const_cast<double&>(previewData[i])).load(std::memory_order_relaxed)))
                    readerOk.store(false);
            (void)editor.getFocus();
            (void)preview.IsDirty();
        }
    });

    const std::string fxp = dir.file("churn.fxp");
    const std::string kx = dir.file("churn.kx");
    for (int cycle = 0; cycle < 12; ++cycle) {
        // 37 and 128 have no common factor, so the twelve cycles load twelve different slots: 0,
        // 37, 74, 111, 20 and so on.
        EXPECT_TRUE(plug->RestorePreset((cycle * 37) % 128));
        ByteChunk chunk;
        ASSERT_TRUE(plug->SerializeState(&chunk));
        EXPECT_EQ(plug->UnserializeState(&chunk, 0), 10552);
        EXPECT_TRUE(plug->SaveProgAsFXP(fxp));
        EXPECT_TRUE(plug->LoadProgFromFXP(fxp));
        plug->SaveProgAsKX(kx);
        plug->LoadProgFromKX(kx);
        plug->distoCurveAction(cycle % 2 ? Types::kDistoCurveSmooth : Types::kDistoCurveAddNoise);
        for (int i = 0; i < 128; ++i)
            editor.setCurveValue(i, std::sin(0.05 * i * (cycle + 1)));
        editor.markChanged();
        std::this_thread::yield();
    }
    // Let a last block take what is pending.
    const long seen = blocks.load();
    // Two blocks and not one: the first to finish may have begun before the last edit, the second
    // has begun after it.
    while (blocks.load() < seen + 2)
        std::this_thread::yield();
    done.store(true);
    // Both threads have to be gone before the plug-in is deactivated and before the two curves are
    // compared, which is done with plain reads.
    audio.join();
    reader.join();
    plug->OnActivate(false);

    EXPECT_EQ(dirtyBlocks.load(), 0);
    EXPECT_TRUE(readerOk.load());
    const DistoFxUnit& unit = Access::distoFxUnit(*plug);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(unit.getDisplayChain().getDistortion().getLutValue(i), unit.getAudioChain().getDistortion().getLutValue(i)) << i;
    // `editor` and `preview` are declared after `plug` and so are destroyed before it; the plug-in
    // has to let go of their addresses first.
    Access::setDistoCurveControls(*plug, nullptr, nullptr);
}
