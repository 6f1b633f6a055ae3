#pragma once

#include "ProgramChecks.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One line of summary.csv: what a program's render measured and how each
// check went.
struct ReviewRow {
    int index = -1;
    std::string name;
    std::string group;
    std::string level; // "engine" or "plug-in"
    ProgramChecks::SegmentLevels levels[3];
    std::optional<double> kickEarly, kickLate, inTune;
    std::vector<ProgramChecks::Outcome> outcomes;
};

ReviewRow makeRow(const ProgramChecks::Report& report, std::string name, std::string group, std::string level);

// "pass", "fail", "known" (a listed known miss) or "" where the check does
// not apply.
const char* checkResult(const ReviewRow& row, ProgramChecks::Check check);

// The header and one line per row; loudness is segment A's loudest 50 ms RMS
// against the median of the rows of the same group.
void writeSummary(std::ostream& out, const std::vector<ReviewRow>& rows);
