// The waveform pictures while the audio thread fills their arrays: user
// waveform loads, menu choices, knob drags and redraws on the main thread
// during two seconds of blocks.

#include "OscRowFixture.h"

#include "PlugRun.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace osc;

namespace {

// Adds nothing to the row suite; it only gives these tests their own suite name.
class OscDisplayConcurrency : public OscRowSuite { };

std::string writeCycle(const std::string& path, int harmonic)
{
    constexpr int kLength = 512;
    std::vector<double> cycle(kLength);
    // Writes `harmonic` whole periods into the 512 points, so the file joins up with itself when
    // it is repeated as a cycle.
    for (int i = 0; i < kLength; ++i)
        cycle[static_cast<std::size_t>(i)] = std::sin(2.0 * M_PI * harmonic * i / kLength);
    Kraxwerke::WaveFile file(path, 1);
    file.setData(cycle.data(), kLength);
    // A failed save is recorded but does not stop the test, as ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(file.saveData());
    return path;
}

TEST_F(OscDisplayConcurrency, PicturesFollowTheAudioThreadSafely)
{
    constexpr int kBlock = 32;
    constexpr double kRate = 44100.0;
    const std::string first = writeCycle(gOwnWorkingFolder.path() + "/first.wav", 1);
    const std::string second = writeCycle(gOwnWorkingFolder.path() + "/second.wav", 3);

    plug().RestorePreset(0);
    Access::start(plug(), kRate, kBlock);
    // The answers are laid down before the click, because the click is what opens the menu that
    // uses them.
    answerMenu(g(), {"Custom waveforms", "28: User1"});
    clickControl(g(), *control(0, kWaveformMenuPlace));
    ASSERT_TRUE(plug().CanLoadWaveform());
    plug().SetParameterFromGUI(Kraxwerke::Synth::kOsc2OnOff, 1.0);

    // The main thread's turns, so the blocks go on until it has had some,
    // however the machine shares its time between the two.
    constexpr int kMinSteps = 12;
    std::atomic<int> steps{0};
    std::atomic<bool> done{false};
    std::atomic<int> unclean{0};
    std::thread audio([&] {
        PlugRun run(plug(), kBlock);
        // 2 * 44100 / 32 gives 2756 blocks.
        const int blocks = static_cast<int>(2.0 * kRate / kBlock);
        for (int b = 0; b < blocks || steps.load() < kMinSteps; ++b) {
            // A new note every 400 blocks, about 0.29 s, rising by a semitone from 36.
            if (b % 400 == 0)
                run.noteOn(36 + (b / 400) % 12, 110);
            run.block();
            // Counted here and judged after the join, so the thread runs to its end even when a
            // block fails.
            if (!isCleanOutput(run.left.data(), run.right.data(), kBlock))
                unclean.fetch_add(1);
        }
        done.store(true);
    });

    const char* waves[][2] = {{"Basic Waveforms", "07: Sawtooth"}, {"Complex Sines", "08: Wave-Scape"},
        {"Custom waveforms", "29: User2"}, {"Basic Waveforms", "02: Triangle"}};
    // Place 44 is the pitch knob, tag 7, right after the sync caption.
    const IRECT pitchKnob = control(0, 44)->GetRECT();
    int step = 0;
    while (!done.load()) {
        switch (step % 4) {
        case 0:
            plug().LoadWaveform(step % 8 == 0 ? first : second);
            break;
        case 1: {
            // Steps 1, 5, 9 and 13 go to the second and third oscillators in turn, one menu choice
            // each, while the user files are loaded in case 0.
            const int osc = 1 + (step / 4) % 2;
            answerMenu(g(), {waves[(step / 4) % 4][0], waves[(step / 4) % 4][1]});
            clickControl(g(), *control(osc, kWaveformMenuPlace));
            break;
        }
        case 2:
            // Drags by -6 and +6 alternate, so the knob does not drift to the end of its range.
            dragAt(g(), pitchKnob.MW(), pitchKnob.MH(), 0, (step / 4) % 2 ? 6 : -6);
            break;
        case 3:
            g().RenderAll();
            break;
        }
        g().tick();
        steps.store(++step);
    }
    // Joined before the count is read and the preset restored. An ASSERT between the thread's
    // start and this line could leave the function with the thread still joinable, which ends the
    // program.
    audio.join();
    EXPECT_EQ(unclean.load(), 0);
    EXPECT_GE(step, kMinSteps);
    plug().RestorePreset(0);
}

} // namespace
