#include "BenchReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace BenchReport {
namespace {

// A goal: the row (a name, or a name's first parts up to a '/'), the
// counter it reads, and the bound. With `relativeTo`, the bound is a ratio
// to that row's figure of the same counter.
struct Goal {
    const char* row;
    const char* counter;
    double limit;
    const char* unit;
    const char* relativeTo = nullptr;
    bool strict = false; // below the limit, not at most
};

// Every goal the benchmarks are held to, in one place.
const Goal kGoals[] = {
    {.row = "idle/44100/32", .counter = "ns_per_sample", .limit = 40.0, .unit = "ns per sample"},
    {.row = "idle/48000/256", .counter = "ns_per_sample", .limit = 40.0, .unit = "ns per sample"},
    {.row = "startup", .counter = "cpu_s", .limit = 0.1, .unit = "s of CPU", .strict = true},
    {.row = "BM_ChainUnitIdleFilterUnit", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleFilterUnitLibraryTypes", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_RingModulatorIdle", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_PhaserIdle", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleDistortion", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleEqualizer", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleDumpExpand", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleSaturator", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_ChainUnitIdleTempoDelay", .counter = "ns/stereo sample", .limit = 5.0, .unit = "ns"},
    {.row = "BM_EqualizerGliding",
     .counter = "ns/stereo sample",
     .limit = 3.0,
     .unit = "x steady",
     .relativeTo = "BM_EqualizerSteady"},
    {.row = "BM_DumpExpandGliding",
     .counter = "ns/stereo sample",
     .limit = 3.0,
     .unit = "x steady",
     .relativeTo = "BM_DumpExpandSteady"},
    // The take runs at the end of an audio block while audio plays.
    {.row = "BM_CurveEditorTake", .counter = "ns_per_call", .limit = 50000.0, .unit = "ns"},
    {.row = "all_on/64", .counter = "ns_per_voice_sample", .limit = 300.0, .unit = "ns per voice-sample"},
    {.row = "kick_staggered/64", .counter = "ns_per_voice_sample", .limit = 30.0, .unit = "ns per voice-sample"},
    // The redraw timer allows 40 ms per frame; a full repaint keeps half.
    {.row = "BM_EditorFullRepaint", .counter = "ns_per_repaint", .limit = 20e6, .unit = "ns"},
    {.row = "BM_SynthTabOffscreenRender", .counter = "ns_per_render", .limit = 20e6, .unit = "ns"},
    // 5 % of a core at 25 redraws a second.
    {.row = "BM_ScopeTabTick", .counter = "ns_per_tick", .limit = 2.0e6, .unit = "ns"},
    // A parameter change holds the mutex the audio block takes: half a
    // millisecond at most, less than one block of 32 samples at 44.1 kHz.
    {.row = "BM_EditorParamChange/tag:1", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:13", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:66", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:91", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:105", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:106", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:111", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    {.row = "BM_EditorParamChange/tag:120", .counter = "ns_per_change", .limit = 0.5e6, .unit = "ns"},
    // A program change marks most of the editor: its redraw keeps within a
    // full repaint's share of the frame.
    {.row = "BM_EditorTickAfterProgramChange", .counter = "ns_per_tick", .limit = 20e6, .unit = "ns"},
};

// Figures by row and counter, in display units, as the rows report them.
std::map<std::string, double>& figures()
{
    static std::map<std::string, double> f;
    return f;
}

std::vector<std::function<void()>>& startWork()
{
    static std::vector<std::function<void()>> w;
    return w;
}

std::vector<std::function<void()>>& endWork()
{
    static std::vector<std::function<void()>> w;
    return w;
}

std::string key(const std::string& row, const std::string& counter)
{
    return row + '\t' + counter;
}

// "all_on/64" names "all_on/64" and "all_on/64/iterations:2/manual_time".
bool rowMatches(const std::string& name, const char* row)
{
    const std::string r = row;
    return name == r || (name.size() > r.size() && name.compare(0, r.size(), r) == 0 && name[r.size()] == '/');
}

bool isFraction(const std::string& counter)
{
    return counter.find("fraction") != std::string::npos || counter.find("share") != std::string::npos;
}

// A counter in its own unit: times per item in ns, fractions of a core in
// percent, everything else as a plain number.
std::string show(const std::string& name, const benchmark::Counter& c, double& displayValue)
{
    char text[128];
    const bool perItem = (c.flags & benchmark::Counter::kIsRate) && (c.flags & benchmark::Counter::kInvert);
    if (perItem) {
        displayValue = c.value * 1e9;
        const bool named = name.find("ns") != std::string::npos;
        std::snprintf(text, sizeof text, "%s=%.4g%s", name.c_str(), displayValue, named ? "" : " ns");
    } else if (c.flags & benchmark::Counter::kIsRate) {
        displayValue = c.value;
        std::snprintf(text, sizeof text, "%s=%.4g/s", name.c_str(), displayValue);
    } else if (isFraction(name)) {
        displayValue = c.value;
        std::snprintf(text, sizeof text, "%s=%.3g %% of a core", name.c_str(), 100.0 * c.value);
    } else {
        displayValue = c.value;
        std::snprintf(text, sizeof text, "%s=%.4g", name.c_str(), displayValue);
    }
    return text;
}

struct Verdict {
    bool known = false;
    double value = 0.0;
    bool met = false;
};

Verdict judge(const Goal& g)
{
    Verdict v;
    double value = 0.0;
    if (!figure(g.row, g.counter, value))
        return v;
    if (g.relativeTo != nullptr) {
        double base = 0.0;
        if (!figure(g.relativeTo, g.counter, base) || !(base > 0.0))
            return v;
        value /= base;
    }
    v.known = true;
    v.value = value;
    v.met = g.strict ? value < g.limit : value <= g.limit;
    return v;
}

std::string goalText(const Goal& g)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %g %s", g.strict ? "<" : "<=", g.limit, g.unit);
    return text;
}

std::string figureText(const Goal& g, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g %s", value, g.unit);
    return text;
}

// The row's goals beside its figures, where the figures are known.
std::string goalsOf(const std::string& name)
{
    std::string text;
    for (const Goal& g : kGoals) {
        if (!rowMatches(name, g.row))
            continue;
        const Verdict v = judge(g);
        if (!v.known)
            continue;
        text += "  goal ";
        text += goalText(g);
        text += v.met ? ": met" : ": NOT met";
    }
    return text;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Color) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown = runs;
        for (Run& run : shown) {
            const std::string name = run.benchmark_name();
            std::string text;
            for (const auto& [counterName, counter] : run.counters) {
                double value = 0.0;
                if (!text.empty())
                    text += ' ';
                text += show(counterName, counter, value);
                // A median of repetitions stands for the row; else the last run.
                const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
                if (run.run_type == Run::RT_Iteration || median)
                    figures()[key(run.run_name.str(), counterName)] = value;
            }
            if (run.run_type == Run::RT_Iteration)
                text += goalsOf(run.run_name.str());
            if (!run.report_label.empty()) {
                if (!text.empty())
                    text += "  ";
                text += run.report_label;
            }
            run.report_label = text;
            run.counters.clear();
        }
        ConsoleReporter::ReportRuns(shown);
    }
};

void printSummary()
{
    std::string rows;
    for (const Goal& g : kGoals) {
        const Verdict v = judge(g);
        if (!v.known)
            continue;
        char line[256];
        std::snprintf(line, sizeof line, "%-40s %-26s %-28s %s\n", g.row, figureText(g, v.value).c_str(),
                      goalText(g).c_str(), v.met ? "met" : "NOT met");
        rows += line;
    }
    if (rows.empty())
        return;
    char header[128];
    std::snprintf(header, sizeof header, "%-40s %-26s %-28s %s\n", "row", "figure", "goal", "");
    std::printf("\n%s%s", header, rows.c_str());
    // The first benchmark to write starts the file with the header.
    if (const char* path = std::getenv("ZV_BENCH_SUMMARY")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            if (std::ftell(f) == 0)
                std::fputs(header, f);
            std::fputs(rows.c_str(), f);
            std::fclose(f);
        }
    }
}

} // namespace

void addFigure(const std::string& row, double value)
{
    for (const Goal& g : kGoals)
        if (rowMatches(row, g.row))
            figures()[key(row, g.counter)] = value;
}

bool atStart(std::function<void()> work)
{
    startWork().push_back(std::move(work));
    return true;
}

bool atEnd(std::function<void()> work)
{
    endWork().push_back(std::move(work));
    return true;
}

bool figure(const std::string& row, const std::string& counter, double& value)
{
    // The row itself, or the first run whose name begins with it.
    for (const auto& [k, v] : figures()) {
        const std::size_t tab = k.find('\t');
        if (k.compare(tab + 1, std::string::npos, counter) == 0 && rowMatches(k.substr(0, tab), row.c_str())) {
            value = v;
            return true;
        }
    }
    return false;
}

} // namespace BenchReport

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const auto& work : BenchReport::startWork())
        work();
    BenchReport::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& work : BenchReport::endWork())
        work();
    BenchReport::printSummary();
    return 0;
}
