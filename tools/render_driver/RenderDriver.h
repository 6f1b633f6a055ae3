#pragma once

#include "MidiFileReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IPlugStandalone;

namespace Render {

struct Settings {
    double sampleRate = 44100.0;
    int blockSize = 32;
    double tailSeconds = 2.0;
};

// Blocks timed as one reading of the thread CPU clock.
constexpr int kBlocksPerRun = 64;
// What cpuSeconds holds, as the report line names it.
constexpr const char* kTimedText = "block_calls+midi_in_runs_of_64_blocks";

struct Stats {
    int64_t frames = 0;
    double audioSeconds = 0.0;
    // Thread CPU time of the block calls and the MIDI delivered to them,
    // read once per run of kBlocksPerRun blocks; the level figures and the
    // sink are not timed.
    double cpuSeconds = 0.0;
    double peak = 0.0;
    double rms = 0.0;
};

// Sees every rendered block, outside the timed section.
using BlockSink = std::function<void(const double* left, const double* right, int n)>;

// The application's start-up order: block size, sample rate, Reset, then
// activation.
void startUp(IPlugStandalone& plug, const Settings& settings);

// Plays the messages (ordered by frame) block by block, each at its offset in
// the block that holds its frame, through the application's block entry, and
// then the tail. The last block may be shorter.
Stats render(IPlugStandalone& plug, const std::vector<Smf::TimedMessage>& messages, const Settings& settings,
             const BlockSink& sink = {});

// The one-line report: rate, block, audio and CPU seconds, real-time
// fraction, peak, RMS and what the CPU seconds count.
std::string reportLine(const Settings& settings, const Stats& stats);

} // namespace Render
