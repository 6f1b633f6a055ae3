// Plays a Standard MIDI File through the plug-in object as the application
// drives it and prints the CPU cost of the block calls, so that the engine's
// performance can be compared on any song.
//
//   zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid
//
// PROGRAM is the factory preset slot restored first (0 by default), as the
// application restores slot 0. Every argument, the MIDI file, the output
// target and the render's length are checked before the render starts.

#include "MidiFileReader.h"
#include "RenderDriver.h"
#include "RenderOptions.h"
#include "WaveFile.h"
#include "ZorbVexor.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace RenderTool;

// Renders longer than this show how far they are, on a terminal only.
constexpr double kProgressAfterSeconds = 10.0;
constexpr std::chrono::milliseconds kProgressInterval{500};

int refuse(ExitCode code, const std::string& line)
{
    std::fprintf(stderr, "zv_render: %s\n", line.c_str());
    return code;
}

// A counter of rendered seconds on standard error, rewritten in place.
class Progress {
public:
    Progress(int64_t totalFrames, double sampleRate)
        : mRate(sampleRate), mTotalSeconds(static_cast<double>(totalFrames) / sampleRate),
          mShown(mTotalSeconds > kProgressAfterSeconds && isatty(STDERR_FILENO))
    {
    }

    void add(int frames)
    {
        mFrames += frames;
        if (!mShown)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (mPrinted && now - mLast < kProgressInterval)
            return;
        mLast = now;
        show();
    }

    // The last count, and the line ended before the report follows it.
    void finish()
    {
        if (!mPrinted)
            return;
        show();
        std::fputc('\n', stderr);
    }

private:
    void show()
    {
        mPrinted = true;
        std::fprintf(stderr, "\rzv_render: %.0f of %.0f s rendered", static_cast<double>(mFrames) / mRate,
                     mTotalSeconds);
    }

    double mRate;
    double mTotalSeconds;
    bool mShown;
    bool mPrinted = false;
    int64_t mFrames = 0;
    std::chrono::steady_clock::time_point mLast;
};

int run(int argc, char** argv)
{
    Options options;
    if (argc < 2) {
        std::fputs(usageText().c_str(), stderr);
        return kExitUsage;
    }
    const std::string problem = parseOptions(argc, argv, options);
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitOk;
    }
    if (!problem.empty())
        return refuse(kExitUsage, problem);
    if (!options.outPath.empty()) {
        const std::string outProblem = outputProblem(options.outPath);
        if (!outProblem.empty())
            return refuse(kExitWaveFailed, "cannot write " + options.outPath + ": " + outProblem);
    }
    const Render::Settings& settings = options.settings;
    const Smf::ReadResult midi = Smf::readMidiFile(options.midiPath, settings.sampleRate);
    if (!midi.ok)
        return refuse(kExitBadMidi, options.midiPath + ": " + midi.error);
    const int64_t lastFrame = midi.messages.empty() ? 0 : midi.messages.back().frame;
    if (const std::string tooLong = lengthProblem(lastFrame, settings); !tooLong.empty())
        return refuse(kExitUsage, tooLong);

    std::unique_ptr<ZorbVexor> plug(MakePlug(nullptr, nullptr, true));
    if (!plug->RestorePreset(options.program))
        return refuse(kExitUsage, "no factory program " + std::to_string(options.program) + " (0.." +
                                      std::to_string(plug->NPresets() - 1) + ")");
    Render::startUp(*plug, settings);

    std::vector<double> left, right;
    const bool keep = !options.outPath.empty();
    Progress progress(lastFrame + std::llround(settings.tailSeconds * settings.sampleRate), settings.sampleRate);
    const Render::BlockSink sink = [&](const double* l, const double* r, int n) {
        if (keep) {
            left.insert(left.end(), l, l + n);
            right.insert(right.end(), r, r + n);
        }
        progress.add(n);
    };
    const Render::Stats stats = Render::render(*plug, midi.messages, settings, sink);
    plug->OnActivate(false);
    progress.finish();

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

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zv_render: unexpected error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "zv_render: unexpected error\n");
    }
    return kExitWaveFailed;
}
