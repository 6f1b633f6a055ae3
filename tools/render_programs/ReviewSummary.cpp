/*
 * Turns check reports into rows and writes them as a CSV table. writeSummary passes over the rows
 * twice, because a group's median must be known before any row can be compared with it. The check
 * columns of the header and of the rows both follow the order of kChecks, which keeps names and
 * results aligned.
 */
#include "ReviewSummary.h"

#include "SignalLevels.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <utility>

namespace {

// Doubles inner quotes as CSV readers expect, so a"b becomes "a""b", and commas in a name do not
// split the cell.
std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (char c : text) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

double middleLoudnessDb(const ReviewRow& row)
{
    return SignalLevels::toDb(row.levels[0].loudestRms);
}

// Takes a copy, so sorting leaves the caller's order alone. The values -12, -8, -4 and -2 give -6.
// The list must not be empty, which holds here because a group comes into being with its first
// value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The comma is written even without a value, so a missing pitch leaves an empty cell and later
// columns stay in place.
void writeHz(std::ostream& out, const std::optional<double>& f)
{
    out << ',';
    if (f)
        out << *f;
}

} // namespace

ReviewRow makeRow(const ProgramChecks::Report& report, std::string name, std::string group, std::string level)
{
    ReviewRow row;
    row.index = report.index;
    row.name = std::move(name);
    row.group = std::move(group);
    row.level = std::move(level);
    std::copy(std::begin(report.levels), std::end(report.levels), std::begin(row.levels));
    row.kickEarly = report.kickEarly;
    row.kickLate = report.kickLate;
    row.inTune = report.inTune;
    row.outcomes = report.outcomes;
    return row;
}

// A check can have several outcomes, and the worst one decides: a pass and a known miss give
// "known", and any failure gives "fail".
const char* checkResult(const ReviewRow& row, ProgramChecks::Check check)
{
    bool applies = false, failed = false, known = false;
    for (const ProgramChecks::Outcome& o : row.outcomes) {
        if (o.check != check)
            continue;
        applies = true;
        failed = failed || o.failed();
        known = known || (!o.passed && o.known);
    }
    return !applies ? "" : failed ? "fail" : known ? "known" : "pass";
}

void writeSummary(std::ostream& out, const std::vector<ReviewRow>& rows)
{
    std::map<std::string, std::vector<double>> groupLoudness;
    for (const ReviewRow& row : rows)
        groupLoudness[row.group].push_back(middleLoudnessDb(row));
    std::map<std::string, double> groupMedian;
    for (const auto& [group, values] : groupLoudness)
        groupMedian[group] = median(values);

    out << "index,name,group,level";
    for (const char* segment : {"a", "b", "c"})
        out << ',' << segment << "_peak_dbfs," << segment << "_loudest_rms_dbfs";
    out << ",kick_early_hz,kick_late_hz,in_tune_hz";
    for (const ProgramChecks::CheckInfo& c : ProgramChecks::kChecks)
        out << ',' << c.column;
    out << ",loudness_vs_group_median_db\n";

    // This number format stays set on the caller's stream afterwards.
    out << std::fixed << std::setprecision(6);
    for (const ReviewRow& row : rows) {
        out << row.index << ',' << quoted(row.name) << ',' << quoted(row.group) << ',' << row.level;
        for (const ProgramChecks::SegmentLevels& l : row.levels)
            out << ',' << SignalLevels::toDb(l.peak) << ',' << SignalLevels::toDb(l.loudestRms);
        writeHz(out, row.kickEarly);
        writeHz(out, row.kickLate);
        writeHz(out, row.inTune);
        for (const ProgramChecks::CheckInfo& c : ProgramChecks::kChecks)
            out << ',' << checkResult(row, c.check);
        // Positive means louder than the group: -14 dB against a median of -16 dB gives 2.
        out << ',' << middleLoudnessDb(row) - groupMedian[row.group] << '\n';
    }
}
