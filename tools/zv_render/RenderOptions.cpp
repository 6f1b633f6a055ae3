/*
 * Turns the command line into checked render settings and refuses unusable input with a line of
 * text, where an empty string means acceptance. A small table of numeric options gives
 * parseOptions its flags, ranges and messages, and readNumber applies one entry to one argument.
 * run calls parseOptions first, then outputProblem, and lengthProblem only after the MIDI file is
 * read, because that check needs the frame of the last event.
 */
#include "RenderOptions.h"

#include "FileReplace.h"
#include "MidiFileReader.h"
#include "ZorbVexor.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace RenderTool {
namespace {

// Rates the engine is built for.
constexpr double kMinRate = 8000.0;
constexpr double kMaxRate = 384000.0;
constexpr double kMaxBlock = 8192.0;
constexpr double kMaxTailSeconds = 3600.0;
// Wide enough for any slot; the restore refuses a number that is no slot.
constexpr double kMaxProgramArg = 1e9;

// The same frames as a 32-bit float stereo WAVE file stay within the
// format's 4 GiB.
static_assert(kMaxRenderFrames * 2 * 4 + 44 < (int64_t{1} << 32));

// One numeric option: its name in messages, its range and whether it takes
// whole numbers only.
struct NumberOption {
    const char* flag;
    const char* name;
    // Both bounds are themselves accepted: -b 8192 passes, -b 8193 is refused.
    double low;
    double high;
    bool whole;
};

constexpr NumberOption kRate{"-r", "sample rate", kMinRate, kMaxRate, true};
constexpr NumberOption kBlock{"-b", "block size", 1.0, kMaxBlock, true};
constexpr NumberOption kTail{"-t", "tail", 0.0, kMaxTailSeconds, false};
constexpr NumberOption kProgram{"-p", "program", -kMaxProgramArg, kMaxProgramArg, true};

// Formats twice, first to measure and then to write. Arguments go through C varargs, so each must
// match its conversion exactly, and text must come as const char*, not std::string.
std::string formatted(const char* format, auto... values)
{
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, values...)), '\0');
    // The measured length leaves out the terminator; the extra byte lands on the string's own
    // closing null.
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// The value, or the line that refuses it.
std::string readNumber(const NumberOption& option, const char* text, double& value)
{
    // strtod reports overflow only through errno and never clears it, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // An empty argument leaves end at text, trailing characters as in "48k" leave it before the
    // null, and "inf" or "nan" parse but fail isfinite.
    if (errno == ERANGE || end == text || *end != '\0' || !std::isfinite(v))
        return formatted("%s \"%s\" is not a number", option.name, text);
    if (option.whole && v != std::floor(v))
        return formatted("%s %s is not a whole number", option.name, text);
    // %.15g prints the program limit as 1000000000, where plain %g would give 1e+09.
    if (v < option.low || v > option.high)
        return formatted("%s %s is outside %.15g..%.15g", option.name, text, option.low, option.high);
    // Written only on success; a refusal leaves the caller's value untouched.
    value = v;
    return {};
}

} // namespace

// Works left to right and stops at the first problem, so options may already be partly filled when
// a reason is returned. A repeated option keeps its last value.
std::string parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            // Returns before the check for a MIDI file, so help works alone; run must test this
            // flag before going on.
            options.help = true;
            return {};
        }
        const NumberOption* number = nullptr;
        for (const NumberOption* candidate : {&kRate, &kBlock, &kTail, &kProgram})
            if (arg == candidate->flag)
                number = candidate;
        if (number || arg == "-o") {
            if (i + 1 >= argc)
                return arg + " needs a value";
            // The next argument is taken whatever it looks like, so "-p -1" reads -1 as the value
            // and not as an option.
            const char* text = argv[++i];
            if (!number) {
                if (!*text)
                    return "-o needs a file name";
                options.outPath = text;
                continue;
            }
            double v = 0.0;
            if (std::string problem = readNumber(*number, text, v); !problem.empty())
                return problem;
            // number points into the table itself, so comparing addresses identifies the option.
            // The int casts below are exact: the values are whole and at most 1e9 in size.
            if (number == &kRate)
                options.settings.sampleRate = v;
            else if (number == &kBlock)
                options.settings.blockSize = static_cast<int>(v);
            else if (number == &kTail)
                options.settings.tailSeconds = v;
            else
                options.program = static_cast<int>(v);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (!options.midiPath.empty()) {
            return "one MIDI file only, not also " + arg;
        } else if (arg.empty()) {
            return "the MIDI file name is empty";
        } else {
            options.midiPath = arg;
        }
    }
    if (options.midiPath.empty())
        return "no MIDI file given";
    return {};
}

std::string usageText()
{
    // A default-constructed Settings supplies the printed defaults, so the text follows any change
    // to them.
    const Render::Settings defaults;
    return formatted(
        "usage: zv_render [-r RATE] [-b BLOCK] [-t TAIL_S] [-p PROGRAM] [-o OUT.wav] FILE.mid\n"
        "Plays a Standard MIDI File (at most %zu MiB) through the synthesizer and prints\n"
        "the CPU cost of its block calls, the peak and the RMS of its output.\n"
        "  -r RATE     sample rate in Hz, %.0f..%.0f (default %.0f)\n"
        "  -b BLOCK    block size in frames, 1..%.0f (default %d)\n"
        "  -t TAIL_S   seconds rendered after the last event, 0..%.0f (default %g)\n"
        "  -p PROGRAM  factory program played, 0..%d, counted from 0: the program\n"
        "              menu's 01 is 0 (default 0)\n"
        "  -o OUT.wav  also writes the output as a stereo 32-bit float WAVE file,\n"
        "              unscaled (the application plays it at a quarter of its level),\n"
        "              so its samples may exceed full scale\n"
        "A render holds at most %lld frames (2 GiB of samples).\n"
        "Exit codes: 1 usage or length, 2 unreadable MIDI file, 3 output not writable,\n"
        "or an unexpected error.\n",
        Smf::kMaxFileBytes >> 20, kMinRate, kMaxRate, defaults.sampleRate, kMaxBlock, defaults.blockSize, kMaxTailSeconds,
        defaults.tailSeconds, ZorbVexor::kNumPrograms - 1, static_cast<long long>(kMaxRenderFrames));
}

std::string outputProblem(const std::string& path)
{
    // The writer that will write the file looks at the target and makes its
    // file beside it: the one sure test of the folder, also for root and on
    // a read-only file system. Not committed, it leaves nothing behind.
    errno = 0;
    const OsFile::Writer probe(path);
    if (probe.ok())
        return {};
    if (errno == EISDIR || errno == EINVAL)
        return "not a regular file";
    return std::strerror(errno);
}

std::string lengthProblem(int64_t lastEventFrame, const Render::Settings& settings)
{
    const double rate = settings.sampleRate;
    // Rounds the tail as run does for its progress total. A tail alone can be too long: 3600 s at
    // 48000 Hz is 172800000 frames, above the limit of 134217728.
    const double frames = static_cast<double>(lastEventFrame) + std::round(settings.tailSeconds * rate);
    if (frames <= static_cast<double>(kMaxRenderFrames))
        return {};
    return formatted("a render of %.1f s (%.0f frames at %.0f Hz) is beyond the limit of %lld frames "
                     "(2 GiB of samples, %.1f s at this rate)",
                     frames / rate, frames, rate, static_cast<long long>(kMaxRenderFrames),
                     static_cast<double>(kMaxRenderFrames) / rate);
}

} // namespace RenderTool
