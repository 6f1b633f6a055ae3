#pragma once

#include "RenderDriver.h"

#include <cstdint>
#include <string>

// The render tool's command line and the checks made before a render starts,
// each refusal one line for standard error.
namespace RenderTool {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitBadMidi = 2,
    kExitWaveFailed = 3,
};

struct Options {
    Render::Settings settings;
    int program = 0;
    std::string outPath;
    std::string midiPath;
    bool help = false;
};

// Reads the arguments; empty when they are usable, else the reason.
std::string parseOptions(int argc, char** argv, Options& options);

// The usage text, with every default and limit.
std::string usageText();

// Empty when a WAVE file can be written at the path: its folder exists and
// takes a new file, and what stands there now is a regular file. Else the
// reason.
std::string outputProblem(const std::string& path);

// What a render may hold: two channels of doubles within this budget.
inline constexpr int64_t kSampleBudgetBytes = int64_t{2} << 30;
inline constexpr int64_t kMaxRenderFrames = kSampleBudgetBytes / (2 * int64_t{sizeof(double)});

// Empty when a render up to the last event and the tail stays within
// kMaxRenderFrames, else a line with its length and the limit.
std::string lengthProblem(int64_t lastEventFrame, const Render::Settings& settings);

} // namespace RenderTool
