/*
 * Registers comparisons and goals during static initialisation, collects benchmark times while the
 * library reports its runs, and joins the two by function name at the end. ReportRuns fills the
 * maps behind BestSeconds and MedianSeconds, and Seconds looks a name up in them for PrintSummary.
 * PrintSummary has to come after the benchmarks have run, since a name without a time gets no row.
 */
#include "Summary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace bench {

namespace {

struct Comparison {
    std::string label, ours, reference;
};

struct Goal {
    std::string label, name;
    double limitSeconds;
};

// Function-local statics: registration happens during static initialisation
// of other files.
std::vector<Comparison>& Comparisons()
{
    static std::vector<Comparison> list;
    return list;
}

std::vector<Goal>& Goals()
{
    static std::vector<Goal> list;
    return list;
}

std::map<std::string, double>& BestSeconds()
{
    static std::map<std::string, double> best;
    return best;
}

std::map<std::string, double>& MedianSeconds()
{
    static std::map<std::string, double> median;
    return median;
}

// The fastest repetition wins over the median when both are known. The pointer leads into the map,
// whose elements stay in place when others are added; null means that the name has no time.
const double* Seconds(const std::string& name)
{
    for (const auto* times : {&BestSeconds(), &MedianSeconds()}) {
        const auto it = times->find(name);
        if (it != times->end())
            return &it->second;
    }
    return nullptr;
}

// A time with a unit that keeps three or four significant digits.
std::string Readable(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else if (seconds < 1.0)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

} // namespace

// Returns true so that a static initialiser can chain registrations with &&; a false would stop
// the ones after it.
bool CompareWith(const std::string& label, const std::string& ours, const std::string& reference)
{
    Comparisons().push_back({label, ours, reference});
    return true;
}

bool SetGoal(const std::string& label, const std::string& name, double limitSeconds)
{
    Goals().push_back({label, name, limitSeconds});
    return true;
}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0)
            continue;
        // The accumulated time covers all iterations: 0.5 s over 1000 of them gives 500 us.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        // The function name carries no suffix such as /iterations:3, so it matches the registered
        // names.
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Iteration) {
            // An existing entry is kept and lowered: repetitions of 5, 4 and 6 us leave 4 us.
            auto [it, inserted] = BestSeconds().emplace(name, seconds);
            if (!inserted)
                it->second = std::min(it->second, seconds);
        } else if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime) {
            MedianSeconds()[name] = seconds;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void PrintSummary()
{
    bool header = false;
    for (const Comparison& c : Comparisons()) {
        const double* ours = Seconds(c.ours);
        const double* reference = Seconds(c.reference);
        if (!ours || !reference)
            continue;
        // The heading waits for the first row, so a run without a match prints none.
        if (!header) {
            std::printf("\nRatios, ours / reference (real time per iteration):\n");
            header = true;
        }
        std::printf("  %-44s %12s / %-12s = %6.2f\n", c.label.c_str(), Readable(*ours).c_str(),
                    Readable(*reference).c_str(), *ours / *reference);
    }

    header = false;
    for (const Goal& g : Goals()) {
        const double* seconds = Seconds(g.name);
        if (!seconds)
            continue;
        if (!header) {
            std::printf("\nGoals (real time per iteration, one core):\n");
            header = true;
        }
        std::printf("  %-44s %12s <= %-12s %s\n", g.label.c_str(), Readable(*seconds).c_str(),
                    Readable(g.limitSeconds).c_str(), *seconds <= g.limitSeconds ? "met" : "MISSED");
    }
}

} // namespace bench
