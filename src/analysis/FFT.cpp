#include "analysis/FFT.h"

#include "analysis/LaneVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Split-radix decimation in frequency in its classic three-loop form (L-shaped
// butterflies, then the leftover length-2 ones), then bit reversal and
// scaling. Twiddles are evaluated afresh per group, so there is neither a
// table nor a recurrence whose rounding would grow along a stage.
// FFTFrames runs the very same steps on frames in vector lanes.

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

// The transforms run on `Lanes` frames side by side, element t of frame b
// at [t * Lanes + b]: each step is done on a row of Lanes values, Width at a
// time in a value of the compiler's vector extension (as wide as the
// processor's vector registers), whose operations are those of each lane;
// and each group's twiddles serve all the lanes. A lane thus sees exactly
// the operations, in the order, that a frame alone (Lanes = 1, plain
// doubles in the plain layout) sees, and comes out bit for bit the same.
template <int Width>
struct PieceOf {
    // A typedef: GCC drops the attribute from an alias declaration.
    typedef double Type __attribute__((vector_size(sizeof(double) * Width)));
    static_assert(sizeof(Type) == sizeof(double) * Width);
};
template <>
struct PieceOf<1> {
    typedef double Type;
};

// Loads and stores by reference: a vector passed by value would change the
// calling convention between the plain code and a wider target's.
template <typename Piece>
inline void LoadPiece(Piece& piece, const double* at)
{
    std::memcpy(&piece, at, sizeof piece);
}

template <typename Piece>
inline void StorePiece(double* at, const Piece& piece)
{
    std::memcpy(at, &piece, sizeof piece);
}

// One L-shaped butterfly at i0. The direction fixes the sign of the rotation
// by -j or +j that the two odd quarters receive.
template <int Direction, int Lanes, int Width>
inline void LButterfly(double* x, double* y, int i0, int quarter, double cc1, double ss1,
                       double cc3, double ss3)
{
    using Piece = typename PieceOf<Width>::Type;
    for (int c = 0; c < Lanes; c += Width) {
        double* const x0 = x + i0 * Lanes + c;
        double* const x1 = x0 + quarter * Lanes;
        double* const x2 = x1 + quarter * Lanes;
        double* const x3 = x2 + quarter * Lanes;
        double* const y0 = y + i0 * Lanes + c;
        double* const y1 = y0 + quarter * Lanes;
        double* const y2 = y1 + quarter * Lanes;
        double* const y3 = y2 + quarter * Lanes;
        Piece a0, a1, a2, a3, b0, b1, b2, b3;
        LoadPiece(a0, x0);
        LoadPiece(a1, x1);
        LoadPiece(a2, x2);
        LoadPiece(a3, x3);
        LoadPiece(b0, y0);
        LoadPiece(b1, y1);
        LoadPiece(b2, y2);
        LoadPiece(b3, y3);

        const Piece r1 = a0 - a2;
        const Piece s1 = b0 - b2;
        const Piece r2 = a1 - a3;
        const Piece s2 = b1 - b3;
        StorePiece(x0, a0 + a2);
        StorePiece(y0, b0 + b2);
        StorePiece(x1, a1 + a3);
        StorePiece(y1, b1 + b3);

        Piece p, q, u, v;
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
        StorePiece(x2, p * cc1 - q * ss1);
        StorePiece(y2, -q * cc1 - p * ss1);
        StorePiece(x3, u * cc3 + v * ss3);
        StorePiece(y3, v * cc3 - u * ss3);
    }
}

// The m - 1 L-shaped stages; each halves the span of the sub-transforms.
template <int Direction, int Lanes, int Width>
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
                    LButterfly<Direction, Lanes, Width>(x, y, i0, quarter, cc1, ss1, cc3, ss3);
                is = 2 * id - span + g;
                id *= 4;
            } while (is < n - 1);
        }
    }
}

// Length-2 butterflies on exactly the pairs the L-stages leave over.
template <int Lanes, int Width>
void LastStage(double* x, double* y, int n)
{
    int is = 0;
    int id = 4;
    do {
        for (int i0 = is; i0 < n; i0 += id) {
            using Piece = typename PieceOf<Width>::Type;
            for (int c = 0; c < Lanes; c += Width) {
                double* const xa = x + i0 * Lanes + c;
                double* const ya = y + i0 * Lanes + c;
                Piece x0, x1, y0, y1;
                LoadPiece(x0, xa);
                LoadPiece(x1, xa + Lanes);
                LoadPiece(y0, ya);
                LoadPiece(y1, ya + Lanes);
                StorePiece(xa, x0 + x1);
                StorePiece(xa + Lanes, x0 - x1);
                StorePiece(ya, y0 + y1);
                StorePiece(ya + Lanes, y0 - y1);
            }
        }
        is = 2 * id - 2;
        id *= 4;
    } while (is < n - 1);
}

// The stages leave the bins in bit-reversed order; the counter jj runs from 1.
template <int Lanes>
void BitReverse(double* x, double* y, int n)
{
    int jj = 1;
    for (int i = 1; i < n; ++i) {
        if (i < jj) {
            std::swap_ranges(x + (i - 1) * Lanes, x + i * Lanes, x + (jj - 1) * Lanes);
            std::swap_ranges(y + (i - 1) * Lanes, y + i * Lanes, y + (jj - 1) * Lanes);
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
// the extra half to read the mean. Dividing by h = n/2, a power of two, is
// multiplying by its reciprocal, which is exact: each product is the very
// quotient, rounded once, at a fraction of a division's time.
template <int Lanes>
void Scale(double* x, double* y, int n)
{
    const double h = n / 2;
    const double reciprocal = 1.0 / h;
    for (int t = 0; t < n * Lanes; ++t) {
        x[t] *= reciprocal;
        y[t] *= reciprocal;
    }
    for (int b = 0; b < Lanes; ++b)
        x[b] *= 0.5;
}

template <int Lanes, int Width>
void Transform(double* re, double* im, int n, int direction)
{
    static_assert(Lanes % Width == 0);
    const int m = Log2OfLength(n);
    if (m == 0)
        return;

    if (direction < 0)
        LStages<-1, Lanes, Width>(re, im, n, m);
    else
        LStages<+1, Lanes, Width>(re, im, n, m);
    LastStage<Lanes, Width>(re, im, n);
    BitReverse<Lanes>(re, im, n);
    Scale<Lanes>(re, im, n);
}

// The lanes in each width of vector. Everything they call is inlined
// (flatten), so that all of it is built for the wider target, whose
// instructions thus appear only behind the processor's say-so
// (ChosenLaneVectors). Elsewhere than on x86-64 the wider vectors are the
// compiler's own pieces of the plain width, never chosen.
#if defined(__x86_64__)
#define PEL_LANES_TARGET(isa) __attribute__((target(isa), flatten))
#else
#define PEL_LANES_TARGET(isa) __attribute__((flatten))
#endif

__attribute__((flatten)) void FramesInTwos(double* re, double* im, int n, int direction)
{
    Transform<kFftLanes, 2>(re, im, n, direction);
}

PEL_LANES_TARGET("avx2") void FramesInFours(double* re, double* im, int n, int direction)
{
    Transform<kFftLanes, 4>(re, im, n, direction);
}

PEL_LANES_TARGET("avx512f") void FramesInEights(double* re, double* im, int n, int direction)
{
    Transform<kFftLanes, 8>(re, im, n, direction);
}

} // namespace

void FFT(double* re, double* im, int n, int direction)
{
    Transform<1, 1>(re, im, n, direction);
}

void FFTFrames(double* re, double* im, int n, int direction)
{
    FFTFramesIn(analysis::ChosenLaneVectors(), re, im, n, direction);
}

void FFTFramesIn(analysis::LaneVectors vectors, double* re, double* im, int n, int direction)
{
    switch (vectors) {
    case analysis::LaneVectors::Two:
        return FramesInTwos(re, im, n, direction);
    case analysis::LaneVectors::Four:
        return FramesInFours(re, im, n, direction);
    case analysis::LaneVectors::Eight:
        return FramesInEights(re, im, n, direction);
    }
}
