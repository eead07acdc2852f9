// The benchmark program: Google Benchmark's usual run, then the ratios to the
// reference implementations and the time goals.

#include "Summary.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintSummary();
    benchmark::Shutdown();
    return 0;
}
