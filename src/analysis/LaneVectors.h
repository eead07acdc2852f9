#pragma once

#include <span>

// The vector registers that frames side by side (FFTFrames) are run in.
namespace analysis {

// Doubles a vector holds: SSE2's two, which every x86-64 processor has,
// AVX2's four, AVX-512's eight.
enum class LaneVectors { Two = 2, Four = 4, Eight = 8 };

// Those this processor and its system run, narrowest first.
std::span<const LaneVectors> SupportedLaneVectors();

// The widest of them, asked of the processor once: 16 frames of 1024
// points take 47 us in twos, 34 in fours, 29.5 in eights (an AMD EPYC with
// AVX-512, bench/analysis_bench.cpp BM_FftFrames). Under the sanitizers
// always Two, the one every machine runs, so that a sanitized build checks
// the same code wherever it runs (the tests take every width in turn).
LaneVectors ChosenLaneVectors();

} // namespace analysis
