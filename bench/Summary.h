#pragma once

#include <benchmark/benchmark.h>

#include <string>

// What the benchmark program prints after its table: the ratio of our time to
// a reference implementation's for the same work, and the time goals.
// Benchmarks are named by their function name; entries whose benchmarks did
// not run (filtered out) are left out. Call at static initialisation.
namespace bench {

// Ratio real time of `ours` / real time of `reference`, labelled.
bool CompareWith(const std::string& label, const std::string& ours, const std::string& reference);

// `name` should take at most `limitSeconds` of real time per iteration.
bool SetGoal(const std::string& label, const std::string& name, double limitSeconds);

// A console reporter that also keeps each benchmark's real time per
// iteration for PrintSummary: the fastest repetition, or the median when
// only aggregates are reported.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override;
};

void PrintSummary();

} // namespace bench
