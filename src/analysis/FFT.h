#pragma once

// In-place complex DFT of length n = 2^m (1 <= m <= 16) in split form:
// re and im hold the real and imaginary parts and are overwritten with
//   Z[k] = (2/n) * sum_t z[t] * exp(direction * j * 2*pi * t * k / n),
// in natural order, with re[0] halved once more. For a real input and
// direction -1 this makes |Z[k]| the peak amplitude of the component at bin k
// and re[0] the mean. Any other n leaves both arrays untouched.
// direction is -1 (forward) or +1; no tables, no allocation.
void FFT(double* re, double* im, int n, int direction);

// The frames FFTFrames transforms side by side.
inline constexpr int kFftLanes = 16;

// FFT of kFftLanes frames of length n at once, laid out side by side:
// element t of frame b at re[t * kFftLanes + b] (and im alike). Each frame
// comes out bit for bit as FFT leaves it, for it sees the same operations
// in the same order; but a group's twiddles, about two thirds of the time of
// a lone 1024-point transform, are evaluated once for all of them, and the
// butterflies run on rows of frames in the processor's vector registers.
void FFTFrames(double* re, double* im, int n, int direction);
