#pragma once

// In-place complex DFT of length n = 2^m (1 <= m <= 16) in split form:
// re and im hold the real and imaginary parts and are overwritten with
//   Z[k] = (2/n) * sum_t z[t] * exp(direction * j * 2*pi * t * k / n),
// in natural order, with re[0] halved once more. For a real input and
// direction -1 this makes |Z[k]| the peak amplitude of the component at bin k
// and re[0] the mean. Any other n leaves both arrays untouched.
// direction is -1 (forward) or +1; no tables, no allocation.
void FFT(double* re, double* im, int n, int direction);
