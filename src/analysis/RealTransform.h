#pragma once

#include <complex>
#include <span>

// The real transform of the analyses beyond the classic picture (other
// lengths, frames and hops): FFTW 3's, planned once per length and kept by
// each thread. For 1024 points it takes some 0.7 us against the split-radix
// FFT's 15 us, which computes its twiddles afresh by design.
namespace analysis {

// The unscaled transform X[k] = sum_t x[t] exp(-j 2 pi t k / n), k = 0 .. n/2,
// of the n samples of `frame` (n a power of two, 2 .. 65536). The spectrum
// lives in the calling thread's plan for n until its next transform of that
// length.
std::span<const std::complex<double>> RealSpectrum(std::span<const double> frame);

} // namespace analysis
