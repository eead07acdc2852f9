#pragma once

#include <complex>
#include <span>
#include <string>

// The real transform of the analyses beyond the classic picture (other
// lengths, frames and hops): FFTW 3's, planned once per length and kept by
// each thread. For 1024 points it takes some 0.7 us against the split-radix
// FFT's 15 us, which computes its twiddles afresh by design.
namespace analysis {

// The unscaled transform X[k] = sum_t x[t] exp(-j 2 pi t k / n), k = 0 .. n/2,
// of the n samples of `frame` (n a power of two, 2 .. 65536). The spectrum
// lives in the calling thread's plan for n until its next transform of that
// length. Throws std::runtime_error when FFTW cannot be loaded: work that
// shares transforms out to threads asks LoadRealTransform first.
std::span<const std::complex<double>> RealSpectrum(std::span<const double> frame);

// FFTW is opened when first needed, not linked: only these analyses use
// it, and loading it cost every start of a program 0.18 ms. False, with
// the reason for the user in *error, when it cannot be loaded.
bool LoadRealTransform(std::string* error);

} // namespace analysis
