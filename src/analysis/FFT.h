#pragma once

#include "analysis/LaneVectors.h"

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

// FFTFrames is quickest with re and im each on a 64-byte boundary, which
// the vectors' loads and stores then never straddle, and im this many bytes
// further from a 4 KB boundary than re. At the same offset the rows of a
// butterfly in re and in im fall into the same few cache sets and evict
// each other: 16 frames of 1024 points take some 47 us in place of 29.
inline constexpr int kFftImagSkew = 1024;

// FFTFrames in vectors of the given width, which the processor must run
// (SupportedLaneVectors); FFTFrames takes ChosenLaneVectors.
void FFTFramesIn(analysis::LaneVectors vectors, double* re, double* im, int n, int direction);
