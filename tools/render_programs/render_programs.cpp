// Renders factory programs for a listening review: per program a WAVE file
// of the three check segments, a spectrogram (and a 0-1 kHz one for the kicks
// and basses), and one summary.csv with the levels, pitches and check
// results of the sound tests. Programs play through the whole plug-in, or
// through the voice engine alone with --voices-only.
//   zv_render_programs [--out DIR] [--only i,j,...] [--voices-only]
#include "FactoryProgramData.h"
#include "PluginPlayer.h"
#include "PresetMenuGroup.h"
#include "ProgramChecks.h"
#include "ReviewSummary.h"
#include "RunProgram.h"
#include "SynthProgram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 32;
constexpr const char* kUsage = "usage: zv_render_programs [--out DIR] [--only i,j,...] [--voices-only]\n";

struct Options {
    std::string out = "program-review";
    std::set<int> only; // empty: every program
    bool voicesOnly = false;
};

// One bad item rejects the whole list. For "3,17" the items start at 0 and 2, and the next start,
// 5, lies past the end. The loop also runs when start equals the size, so an empty list or the
// empty item after a trailing comma is seen and refused.
std::optional<std::set<int>> parseIndices(const std::string& list)
{
    std::set<int> indices;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        // Only digits pass, which rules out signs and spaces, and at most three of them, so stoi
        // cannot overflow.
        if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int index = std::stoi(item);
        if (index >= Kraxwerke::Factory::kNumFactoryPrograms)
            return std::nullopt;
        indices.insert(index);
        start = comma + 1;
    }
    return indices;
}

// An option that lacks its value as the last argument falls through to the final branch and is
// refused like an unknown one. When an option is repeated, the later value replaces the earlier.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            o.out = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            const std::optional<std::set<int>> indices = parseIndices(argv[++i]);
            if (!indices)
                return std::nullopt;
            o.only = *indices;
        } else if (arg == "--voices-only") {
            o.voicesOnly = true;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// The name in lower case with every run of other characters as one "-".
std::string slug(const std::string& name)
{
    // "Kick #1 (Low)" becomes "kick-1-low-": a dash at the end is kept. Bytes outside ASCII count
    // as other characters, so an accented letter turns into a dash.
    std::string s;
    for (char c : name) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9'))
            s += lower;
        else if (s.empty() || s.back() != '-')
            s += '-';
    }
    return s;
}

// 0..127 as three digits, so the files sort in catalogue order.
std::string threeDigits(int index)
{
    // 7 becomes "007". The size test keeps the unsigned subtraction from wrapping round for longer
    // numbers.
    const std::string digits = std::to_string(index);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// The full-range picture and, for fundamentals under 100 Hz, the 0-1 kHz one.
bool drawSpectrograms(const std::string& stem, const std::string& title, const std::string& genre, bool lowView)
{
    // Shared by both pictures. It ends with "-o", so the picture's file name has to be the very
    // next argument pushed.
    const std::vector<std::string> picture = {"spectrogram", "-x", "1200", "-Y", "600", "-z", "100",
                                              "-t",          title, "-c", genre, "-o"};
    // "-n" asks sox for no audio output, and "remix -" mixes the channels down so that the picture
    // has a single panel.
    std::vector<std::string> full = {"sox", stem + ".wav", "-n", "remix", "-"};
    full.insert(full.end(), picture.begin(), picture.end());
    full.push_back(stem + ".png");
    bool ok = runProgram(full);
    if (lowView) {
        // Resampling to 2 kHz leaves nothing above 1 kHz, which makes that the top of the picture.
        std::vector<std::string> low = {"sox", stem + ".wav", "-n", "remix", "-", "rate", "2k"};
        low.insert(low.end(), picture.begin(), picture.end());
        low.push_back(stem + "-low.png");
        // runProgram stands on the left of &&, so the low picture is drawn even when the full one
        // failed.
        ok = runProgram(low) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    // A folder that already exists is no error, and files of the same name in it are written anew.
    std::error_code ec;
    std::filesystem::create_directories(options->out, ec);
    if (ec) {
        std::cerr << "zv_render_programs: cannot create " << options->out << ": " << ec.message() << "\n";
        return 1;
    }

    // The call also fills groups, whose firstIndex and endIndex select a half-open range of the
    // programs.
    std::vector<Kraxwerke::PresetMenuGroup> groups;
    const std::vector<Kraxwerke::SynthProgram> programs = Kraxwerke::SynthProgram::getFreePrograms(&groups);
    std::vector<ReviewRow> rows;
    int failures = 0;
    bool filesOk = true;
    for (const Kraxwerke::PresetMenuGroup& group : groups) {
        // A fresh engine or plug-in per group, as the sound tests play them.
        std::unique_ptr<VoiceEngineRig> rig;
        // Declared after rig so that it is destroyed first: an EnginePlayer is built on the rig,
        // which must outlive it.
        std::unique_ptr<ProgramRender::Player> player;
        for (int index = group.firstIndex; index < group.endIndex; ++index) {
            if (!options->only.empty() && options->only.count(index) == 0)
                continue;
            // Made at the first selected program, so a group with nothing selected sets up no
            // engine. The group's later programs play on the same player, which means --only also
            // changes what was played before a program.
            if (!player && options->voicesOnly) {
                rig = std::make_unique<VoiceEngineRig>(kRate, kBlock);
                player = std::make_unique<ProgramRender::EnginePlayer>(*rig);
            } else if (!player) {
                player = std::make_unique<PluginPlayer>(kRate, kBlock);
            }
            const Kraxwerke::SynthProgram& program = programs[index];
            const ProgramChecks::Report report = ProgramChecks::playAndCheck(*player, index, program.getSynthProgram());

            const std::string number = threeDigits(index);
            const std::string stem = options->out + "/" + number + "-" + slug(program.getProgramName());
            const ProgramRender::Takes& t = report.takes;
            // The spectrograms are drawn from this file, so they are skipped when it cannot be
            // written. Errors are only noted in filesOk, and the remaining programs are still
            // rendered.
            if (!ProgramRender::writeWave(stem + ".wav", kRate, {&t.segment[0], &t.segment[1], &t.segment[2]})) {
                std::cerr << "zv_render_programs: cannot write " << stem << ".wav\n";
                filesOk = false;
            } else {
                // These two traits mark the programs whose fundamentals the full-range picture
                // shows too coarsely.
                const bool lowView = ProgramChecks::hasTrait(index, ProgramChecks::Check::KickPitch)
                                     || ProgramChecks::hasTrait(index, ProgramChecks::Check::Low);
                if (!drawSpectrograms(stem, number + " " + program.getProgramName(),
                                      Kraxwerke::Factory::factoryProgram(index).genre, lowView)) {
                    std::cerr << "zv_render_programs: sox could not draw the spectrogram of " << stem << ".wav\n";
                    filesOk = false;
                }
            }

            for (const ProgramChecks::Outcome& o : report.outcomes) {
                if (o.passed)
                    continue;
                // Known misses are printed as well, but only real failures count towards the exit
                // status.
                failures += o.failed() ? 1 : 0;
                std::cout << (o.failed() ? "FAILED " : "known miss ") << number << " " << program.getProgramName()
                          << ", segment " << ProgramChecks::kSegmentNames[o.segment] << ", "
                          << ProgramChecks::info(o.check).name << ": " << o.measured << "\n";
            }
            // The row is added even when the program's files failed, since its measurements come
            // from the report and not from the files.
            rows.push_back(makeRow(report, program.getProgramName(), group.name,
                                   report.level == ProgramRender::Level::Plugin ? "plugin" : "engine"));
        }
    }

    const std::string summaryPath = options->out + "/summary.csv";
    std::ofstream summary(summaryPath);
    writeSummary(summary, rows);
    // Closing flushes what is still buffered, so the test after it also catches an error in the
    // last write, as on a full disk.
    summary.close();
    if (!summary) {
        std::cerr << "zv_render_programs: cannot write " << summaryPath << "\n";
        filesOk = false;
    }
    std::cout << rows.size() << " programs rendered into " << options->out << ", " << failures << " failed checks\n";
    // Failed checks and failed files both give 1, while 2 is kept for wrong arguments.
    return failures == 0 && filesOk ? 0 : 1;
}
