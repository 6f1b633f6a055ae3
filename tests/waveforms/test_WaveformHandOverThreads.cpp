/*
 * Plays an oscillator over one table set while a second thread keeps loading files into that same
 * set, and checks that each take-over shows the right file. The two threads meet through the
 * provider and two atomic flags. The editor loads when nothing is pending and the audio loop takes
 * over when something is, so the files have to arrive strictly in turn.
 */
#include "WaveformProvider.h"

#include "DspConstants.h"
#include "TempDir.h"
#include "WaveBytes.h"
#include "WorkingFolder.h" // the binary runs in a folder of its own

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace Kraxwerke;

namespace {

constexpr int kN = 4096;
constexpr int kTakeOvers = 200;

std::vector<double> cycle(double h2, double h3)
{
    std::vector<double> v(kN);
    for (int i = 0; i < kN; ++i)
        v[i] = 3.0 * (std::sin(2 * kPi * i / kN) + h2 * std::sin(4 * kPi * i / kN) + h3 * std::sin(6 * kPi * i / kN));
    return v;
}

} // namespace

// An editor thread loads two files alternately; an audio thread takes each
// over between "blocks" and plays set j as a voice would meanwhile.
TEST(WaveformHandOverThreads, EditorLoadsAndAudioTakeOversAlternate)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::vector<double> sources[2] = {cycle(0.3, 0.0), cycle(0.0, -0.5)};
    const std::string paths[2] = {dir.file("a.raw"), dir.file("b.raw")};
    double marks[2]; // point 100 of each file's first table, as built
    for (int k = 0; k < 2; ++k) {
        writeFile(paths[k], WaveBytes::f64(sources[k]));
        WaveformProvider probe;
        probe.loadWaveformAction(1.0, paths[k].c_str());
        probe.updateLoadedWaveform();
        ASSERT_GT(probe.getWaveTable(Types::kWaveUser16).getNumWaveTables(), 0);
        marks[k] = probe.getWaveTable(Types::kWaveUser16).getEntry(0).waveTable[100];
    }
    // If both marks were equal, a stale set would pass the check in the loop below.
    ASSERT_NE(marks[0], marks[1]);

    WaveformProvider p;
    const WaveTable& set = p.getWaveTable(Types::kWaveUser16);
    std::atomic<bool> failed{false};
    std::atomic<bool> editorDone{false};

    std::thread editor([&] {
        for (int i = 0; i < kTakeOvers && !failed.load(); ++i) {
            while (p.isWaveformPending() && !failed.load())
                std::this_thread::yield();
            p.loadWaveformAction(1.0, paths[i % 2].c_str());
        }
        editorDone = true;
    });

    int taken = 0;
    WaveTableOsc osc;
    osc.mWaveTable = &set;
    osc.mPhaseInc = 0.013;
    while (taken < kTakeOvers && !failed.load()) {
        // Read before the pending checks: once it is true the last load call has returned, so "not
        // pending" afterwards is final.
        const bool lastLoadSeen = editorDone.load();
        if (p.isWaveformPending()) {
            p.updateLoadedWaveform();
            // Load i uses paths[i % 2], so take-over 0 must show marks[0], take-over 1 marks[1]; a
            // lost load shifts the parity.
            if (set.getNumWaveTables() == 0 || set.getEntry(0).waveTable[100] != marks[taken % 2])
                failed = true;
            ++taken;
        }
        for (int s = 0; s < 32; ++s) {
            const double v = osc.getAndInc();
            // Negated so that NaN fails as well; the sources peak above 3, so an unscaled set
            // fails too.
            if (!(std::fabs(v) <= 1.0))
                failed = true;
        }
        if (lastLoadSeen && !p.isWaveformPending())
            break; // a load failed: nothing more will come
        std::this_thread::yield();
    }
    failed = failed.load() || taken != kTakeOvers;
    editor.join();
    EXPECT_FALSE(failed.load()) << "take-overs: " << taken;
    EXPECT_FALSE(p.isWaveformPending());
}
