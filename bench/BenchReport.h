#pragma once

// The main of every benchmark: the rows as Google Benchmark prints them, but
// with each counter in its own unit (ns, % of a core) and, beside a row that
// has a goal, the goal and whether it was met; at the end a table of the
// goals. With ZV_BENCH_SUMMARY set to a file name, the table's rows are also
// appended there, so that `make bench` can end with one table for all the
// benchmarks. The exit status does not depend on the goals: on a shared
// machine a benchmark is not a test.

#include <functional>
#include <string>

namespace BenchReport {

// A figure measured outside Google Benchmark's rows (a start-up time), with
// the row name its goal is listed under; its value in the goal's unit.
void addFigure(const std::string& row, double value);

// Work of a benchmark file before the rows run (measuring the process's
// first start) and after them (ratios of rows). Registered at static
// initialisation; returns true so it can initialise a constant.
bool atStart(std::function<void()> work);
bool atEnd(std::function<void()> work);

// A row's figure as reported, in the unit of its goal (ns for a time per
// sample); false when the row did not run.
bool figure(const std::string& row, const std::string& counter, double& value);

} // namespace BenchReport
