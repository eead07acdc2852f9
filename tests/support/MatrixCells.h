#pragma once

#include "state/SpectrogramMatrix.h"

#include <span>

// Every cell of the 505 columns in stored order (column k, line j at
// k * 407 + j), for tests that fill or compare whole pictures at once.
inline std::span<double> MatrixCells(SpectrogramMatrix& m)
{
    return {m.Column(0).data(), SpectrogramMatrix::kHeldColumns * kLines};
}
inline std::span<const double> MatrixCells(const SpectrogramMatrix& m)
{
    return {m.Column(0).data(), SpectrogramMatrix::kHeldColumns * kLines};
}
