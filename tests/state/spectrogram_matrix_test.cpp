// The matrix's layout, clear and shift, on its edges: columns 0, 499 and the
// last spare one (504), lines 0 and 406.

#include "state/SpectrogramMatrix.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every cell k * 1000 + j: a cell's value names it.
std::unique_ptr<SpectrogramMatrix> NamedCells()
{
    auto m = std::make_unique<SpectrogramMatrix>();
    for (int k = 0; k < SpectrogramMatrix::kHeldColumns; ++k)
        for (int j = 0; j < kLines; ++j)
            m->At(k, j) = k * 1000.0 + j;
    return m;
}

TEST(SpectrogramMatrix, ColumnKLineJIsElementKTimes407PlusJ)
{
    const auto m = NamedCells();
    const double* first = m->Column(0).data();
    EXPECT_EQ(m->Column(1).data() - first, 407);
    EXPECT_EQ(m->Column(499).data() - first, 499 * 407);
    EXPECT_EQ(m->Column(504).data() - first, 504 * 407);
    EXPECT_EQ(&m->Column(504)[406] - first, 205534);
    // The first spare column follows the last shown one without a gap.
    EXPECT_EQ(&m->Column(500)[0], &m->Column(499)[406] + 1);
    EXPECT_EQ(m->Column(504)[406], 504406.0);
    EXPECT_EQ(m->At(0, 406), 406.0);
}

// The 500 shown columns and line 0 of the first spare one (elements 0 to
// 203500) go to the floor; the rest of the spare columns keeps its levels.
TEST(SpectrogramMatrix, ClearSetsTheShownColumnsAndOneSpareLineToMinus100)
{
    const auto m = NamedCells();
    m->Clear();
    EXPECT_EQ(m->At(0, 0), -100.0);
    EXPECT_EQ(m->At(0, 406), -100.0);
    EXPECT_EQ(m->At(499, 406), -100.0);
    EXPECT_EQ(m->At(500, 0), -100.0);
    EXPECT_EQ(m->At(500, 1), 500001.0);
    EXPECT_EQ(m->At(504, 406), 504406.0);
}

// Column k takes column k + 5 for k = 0..499, so the five spare columns come
// into view as 495..499 and stay where they were as well.
TEST(SpectrogramMatrix, ShiftMovesEveryShownColumnFiveToTheLeft)
{
    const auto m = NamedCells();
    m->ShiftLeft();
    EXPECT_EQ(m->At(0, 0), 5000.0);
    EXPECT_EQ(m->At(0, 406), 5406.0);
    EXPECT_EQ(m->At(494, 17), 499017.0);
    EXPECT_EQ(m->At(495, 0), 500000.0);
    EXPECT_EQ(m->At(499, 406), 504406.0);
    EXPECT_EQ(m->At(500, 0), 500000.0);
    EXPECT_EQ(m->At(504, 406), 504406.0);
}

// The extremes follow the matrix: entry k takes entry k + 5 for k = 0..499;
// 500..504 and the room behind them keep what they held.
TEST(ColumnExtremes, ShiftMovesTheShownEntriesFiveToTheLeft)
{
    double extremes[550];
    for (int k = 0; k < 550; ++k)
        extremes[k] = k;
    ShiftExtremesLeft(extremes);
    EXPECT_EQ(extremes[0], 5.0);
    EXPECT_EQ(extremes[494], 499.0);
    EXPECT_EQ(extremes[499], 504.0);
    EXPECT_EQ(extremes[500], 500.0);
    EXPECT_EQ(extremes[505], 505.0);
}

// Entries 0 to 520 go to zero, as far as a fresh view has always cleared.
TEST(ColumnExtremes, ClearZeroesTheFirst521Entries)
{
    double extremes[550];
    for (int k = 0; k < 550; ++k)
        extremes[k] = k + 1.0;
    ClearExtremes(extremes);
    EXPECT_EQ(extremes[0], 0.0);
    EXPECT_EQ(extremes[520], 0.0);
    EXPECT_EQ(extremes[521], 522.0);
    EXPECT_EQ(extremes[549], 550.0);
}

} // namespace
