#include "analysis/FFT.h"

#include <cmath>
#include <utility>

// Split-radix decimation in frequency in its classic three-loop form (L-shaped
// butterflies, then the leftover length-2 ones), then bit reversal and
// scaling. Twiddles are evaluated afresh per group, so there is neither a
// table nor a recurrence whose rounding would grow along a stage.

namespace {

constexpr int kMaxLog2 = 16;

// m with n == 2^m, or 0 when n is not a valid length.
int Log2OfLength(int n)
{
    for (int m = 1; m <= kMaxLog2; ++m) {
        if (n == static_cast<int>(std::ldexp(1.0, m)))
            return m;
    }
    return 0;
}

// One L-shaped butterfly at i0. The direction fixes the sign of the rotation
// by -j or +j that the two odd quarters receive.
template <int Direction>
inline void LButterfly(double* x, double* y, int i0, int quarter, double cc1, double ss1,
                       double cc3, double ss3)
{
    const int i1 = i0 + quarter;
    const int i2 = i1 + quarter;
    const int i3 = i2 + quarter;

    const double r1 = x[i0] - x[i2];
    const double s1 = y[i0] - y[i2];
    const double r2 = x[i1] - x[i3];
    const double s2 = y[i1] - y[i3];
    x[i0] += x[i2];
    y[i0] += y[i2];
    x[i1] += x[i3];
    y[i1] += y[i3];

    double p, q, u, v;
    if constexpr (Direction < 0) {
        p = r1 + s2;
        q = r2 - s1;
        u = r1 - s2;
        v = r2 + s1;
    } else {
        p = r1 - s2;
        q = -r2 - s1;
        u = r1 + s2;
        v = s1 - r2;
    }
    x[i2] = p * cc1 - q * ss1;
    y[i2] = -q * cc1 - p * ss1;
    x[i3] = u * cc3 + v * ss3;
    y[i3] = v * cc3 - u * ss3;
}

// The m - 1 L-shaped stages; each halves the span of the sub-transforms.
template <int Direction>
void LStages(double* x, double* y, int n, int m)
{
    const double e = -Direction * 8.0 * std::atan(1.0);
    int span = 2 * n;
    for (int stage = 1; stage < m; ++stage) {
        span /= 2;
        const int quarter = span / 4;
        const double ea = e / span;
        for (int g = 0; g < quarter; ++g) {
            const double a = g * ea;
            const double a3 = 3.0 * a;
            const double cc1 = std::cos(a);
            const double ss1 = std::sin(a);
            const double cc3 = std::cos(a3);
            const double ss3 = std::sin(a3);
            int is = g;
            int id = 2 * span;
            do {
                for (int i0 = is; i0 < n; i0 += id)
                    LButterfly<Direction>(x, y, i0, quarter, cc1, ss1, cc3, ss3);
                is = 2 * id - span + g;
                id *= 4;
            } while (is < n - 1);
        }
    }
}

// Length-2 butterflies on exactly the pairs the L-stages leave over.
void LastStage(double* x, double* y, int n)
{
    int is = 0;
    int id = 4;
    do {
        for (int i0 = is; i0 < n; i0 += id) {
            const double x0 = x[i0];
            const double y0 = y[i0];
            x[i0] = x0 + x[i0 + 1];
            x[i0 + 1] = x0 - x[i0 + 1];
            y[i0] = y0 + y[i0 + 1];
            y[i0 + 1] = y0 - y[i0 + 1];
        }
        is = 2 * id - 2;
        id *= 4;
    } while (is < n - 1);
}

// The stages leave the bins in bit-reversed order; the counter jj runs from 1.
void BitReverse(double* x, double* y, int n)
{
    int jj = 1;
    for (int i = 1; i < n; ++i) {
        if (i < jj) {
            std::swap(x[i - 1], x[jj - 1]);
            std::swap(y[i - 1], y[jj - 1]);
        }
        int k = n / 2;
        while (k < jj) {
            jj -= k;
            k /= 2;
        }
        jj += k;
    }
}

// 2/n makes a real sinusoid read its peak amplitude; the DC term then needs
// the extra half to read the mean.
void Scale(double* x, double* y, int n)
{
    const double h = n / 2;
    for (int t = 0; t < n; ++t) {
        x[t] /= h;
        y[t] /= h;
    }
    x[0] *= 0.5;
}

} // namespace

void FFT(double* re, double* im, int n, int direction)
{
    const int m = Log2OfLength(n);
    if (m == 0)
        return;

    if (direction < 0)
        LStages<-1>(re, im, n, m);
    else
        LStages<+1>(re, im, n, m);
    LastStage(re, im, n);
    BitReverse(re, im, n);
    Scale(re, im, n);
}
