// Plays a Standard MIDI File through the plug-in object as the application
// drives it and prints the CPU cost of the block calls, so that the engine's
// performance can be compared on any song.
//
//   zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid
//
// PROGRAM is the factory preset slot restored first (0 by default), as the
// application restores slot 0.

#include "MidiFileReader.h"
#include "RenderDriver.h"
#include "WaveFile.h"
#include "ZorbVexor.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitBadMidi = 2,
    kExitWaveFailed = 3,
};

// Rates the engine is built for.
constexpr double kMinRate = 8000.0;
constexpr double kMaxRate = 384000.0;
constexpr long kMaxBlock = 8192;
constexpr double kMaxTailSeconds = 3600.0;
constexpr double kMinProgramArg = -1e9;
constexpr double kMaxProgramArg = 1e9;

struct Options {
    Render::Settings settings;
    int program = 0;
    std::string outPath;
    std::string midiPath;
};

void usage()
{
    std::fprintf(stderr, "usage: zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid\n");
}

bool parseNumber(const char* text, double low, double high, double& value)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(v >= low && v <= high))
        return false;
    value = v;
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double v = 0.0;
        if (arg == "-r" && hasValue) {
            if (!parseNumber(argv[++i], kMinRate, kMaxRate, v))
                return false;
            options.settings.sampleRate = v;
        } else if (arg == "-b" && hasValue) {
            if (!parseNumber(argv[++i], 1.0, static_cast<double>(kMaxBlock), v) || v != std::floor(v))
                return false;
            options.settings.blockSize = static_cast<int>(v);
        } else if (arg == "-t" && hasValue) {
            if (!parseNumber(argv[++i], 0.0, kMaxTailSeconds, v))
                return false;
            options.settings.tailSeconds = v;
        } else if (arg == "-p" && hasValue) {
            // Any whole number; the restore refuses one that is no slot.
            if (!parseNumber(argv[++i], kMinProgramArg, kMaxProgramArg, v) || v != std::floor(v))
                return false;
            options.program = static_cast<int>(v);
        } else if (arg == "-o" && hasValue) {
            options.outPath = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.midiPath.empty()) {
            options.midiPath = arg;
        } else {
            return false;
        }
    }
    return !options.midiPath.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return kExitUsage;
    }
    const Render::Settings& settings = options.settings;
    const Smf::ReadResult midi = Smf::readMidiFile(options.midiPath, settings.sampleRate);
    if (!midi.ok) {
        std::fprintf(stderr, "zv_render: %s: %s\n", options.midiPath.c_str(), midi.error.c_str());
        return kExitBadMidi;
    }

    std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, true));
    if (!plug->RestorePreset(options.program)) {
        std::fprintf(stderr, "zv_render: no factory program %d\n", options.program);
        return kExitUsage;
    }
    Render::startUp(*plug, settings);

    std::vector<double> left, right;
    Render::BlockSink keep;
    if (!options.outPath.empty())
        keep = [&](const double* l, const double* r, int n) {
            left.insert(left.end(), l, l + n);
            right.insert(right.end(), r, r + n);
        };
    const Render::Stats stats = Render::render(*plug, midi.messages, settings, keep);
    plug->OnActivate(false);

    if (!options.outPath.empty()) {
        Kraxwerke::WaveFile wave(options.outPath, 2);
        wave.setSampleRate(settings.sampleRate);
        wave.setData(left.data(), right.data(), static_cast<int>(left.size()));
        if (!wave.saveData()) {
            std::fprintf(stderr, "zv_render: cannot write %s\n", options.outPath.c_str());
            return kExitWaveFailed;
        }
    }
    std::printf("%s\n", Render::reportLine(settings, stats).c_str());
    return kExitOk;
}
