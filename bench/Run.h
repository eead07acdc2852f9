#pragma once

namespace bench {

// Google Benchmark's usual run over the registered benchmarks, then the
// ratios and time goals of Summary.h; the program's exit status.
int RunAll(int argc, char** argv);

} // namespace bench
