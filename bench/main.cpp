// The benchmark program: Google Benchmark's usual run, then the ratios to the
// reference implementations and the time goals.

#include "Summary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Colours only on a terminal, as the library's own reporter does.
    bench::RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                              : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::PrintSummary();
    benchmark::Shutdown();
    return 0;
}
