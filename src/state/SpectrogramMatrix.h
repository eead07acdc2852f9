#pragma once

#include "state/PictureShape.h"

#include <algorithm>
#include <cassert>
#include <span>

// The spectrogram in dB, one column of 407 lines per block of samples:
// column 0 the oldest (left), 499 the newest (right), and five spare columns
// that a live run fills before it shifts them into view. Line j of column k
// is element k * 407 + j of one fixed array, so a column is 407 neighbouring
// doubles and the shift is one move; nothing is allocated after the view is.
class SpectrogramMatrix {
public:
    static constexpr int kSpareColumns = 5;   // live columns written before a shift
    static constexpr int kHeldColumns = kColumns + kSpareColumns;

    using ColumnSpan = std::span<double, kLines>;
    using ConstColumnSpan = std::span<const double, kLines>;

    // Column k, 0 <= k < 505: its levels from line 0 (0 Hz) up.
    ColumnSpan Column(int k)
    {
        assert(k >= 0 && k < kHeldColumns);
        return ColumnSpan{m_dValues + k * kLines, kLines};
    }
    ConstColumnSpan Column(int k) const
    {
        assert(k >= 0 && k < kHeldColumns);
        return ConstColumnSpan{m_dValues + k * kLines, kLines};
    }

    // The level of line j in column k.
    double& At(int k, int j) { return Column(k)[j]; }
    double At(int k, int j) const { return Column(k)[j]; }

    // "No signal" in the shown columns and in line 0 of the first spare one,
    // the region a fresh view and a new run start from; the other spare
    // lines keep what they hold until a live block overwrites them.
    void Clear()
    {
        std::fill_n(m_dValues, kClearedMatrixElements, kNoSignalDb);
        ClearGaps();
    }
    void ClearGaps() { std::fill_n(m_bGapBefore, kHeldColumns, false); }

    // Whether samples were lost between column k and the one before it: a
    // live run that could not take every block marks where they went.
    bool GapBefore(int k) const
    {
        assert(k >= 0 && k < kHeldColumns);
        return m_bGapBefore[k];
    }
    void SetGapBefore(int k, bool gap)
    {
        assert(k >= 0 && k < kHeldColumns);
        m_bGapBefore[k] = gap;
    }

    // The spare columns come into view: every shown column takes the one
    // five to its right. The spare columns keep their contents, which the
    // next five blocks overwrite.
    void ShiftLeft()
    {
        std::copy(m_dValues + kSpareColumns * kLines, m_dValues + kHeldColumns * kLines, m_dValues);
        std::copy(m_bGapBefore + kSpareColumns, m_bGapBefore + kHeldColumns, m_bGapBefore);
    }

private:
    // 500 x 512 doubles, the size the matrix has always had; 505 x 407 are used.
    static constexpr int kCapacity = kColumns * 512;
    static_assert(kHeldColumns * kLines <= kCapacity);
    static_assert(kClearedMatrixElements <= kHeldColumns * kLines);

    double m_dValues[kCapacity] = {};
    bool m_bGapBefore[kHeldColumns] = {};
};

// The extremes of each column's samples (the time panel's envelope), one
// array for the highest and one for the lowest, indexed like the matrix's
// columns. They move with the matrix: every shown column takes the one five
// to its right, and the spare ones keep theirs until the next blocks.
inline void ShiftExtremesLeft(std::span<double> extremes)
{
    constexpr int kSpare = SpectrogramMatrix::kSpareColumns;
    assert(extremes.size() >= static_cast<std::size_t>(SpectrogramMatrix::kHeldColumns));
    std::copy(extremes.begin() + kSpare, extremes.begin() + kSpare + kColumns, extremes.begin());
}

// Zero where a fresh view and a new run start from, as the matrix's Clear.
inline void ClearExtremes(std::span<double> extremes)
{
    assert(extremes.size() >= static_cast<std::size_t>(kClearedColumnExtremes));
    std::fill_n(extremes.begin(), kClearedColumnExtremes, 0.0);
}
