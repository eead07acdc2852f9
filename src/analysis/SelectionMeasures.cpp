/*
 * Measures the part of a spectrogram inside a box of time and frequency: its peak, energy, and the
 * times and frequencies that split its power into shares. CellsOf turns the box into a range of
 * columns and rows, which BoxProblem tests and MeasureBox sums over. MeasureBox does not repeat
 * those tests, so a box has to pass BoxProblem with the same picture first. Levels are added as
 * power and go back to dB only in the results.
 */
#include "analysis/SelectionMeasures.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ShortestNumber.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

// The cells of a box: the first and one past the last column and row.
struct CellRange {
    // Starts reversed, so that a range no cell has joined shows as first >= end.
    int firstColumn = kColumns;
    int endColumn = 0;
    int firstRow = kLines;
    int endRow = 0;
};

CellRange CellsOf(const SelectionBox& box, const MeasuredPicture& picture)
{
    CellRange cells;
    for (int k = 0; k < kColumns; ++k) {
        // A column belongs to the box by its start time alone. With columns of 0.25 s from 0, a
        // box from 0.3 to 1.0 s takes columns 2 and 3; column 1 starts at 0.25 and stays out. As
        // the end is exclusive, boxes that adjoin share no cell.
        const double t = picture.startSeconds + k * picture.columnSeconds;
        if (t >= box.begin && t < box.end) {
            cells.firstColumn = std::min(cells.firstColumn, k);
            cells.endColumn = k + 1;
        }
    }
    for (int r = 0; r < kLines; ++r) {
        if (picture.rowHz[r] >= box.low && picture.rowHz[r] < box.high) {
            cells.firstRow = std::min(cells.firstRow, r);
            cells.endRow = r + 1;
        }
    }
    return cells;
}

// The no-signal level stands for no power at all, so silent cells add exactly 0 and a silent box
// can be recognised by its total.
double PowerOf(double level) { return level <= kNoSignalDb ? 0.0 : std::pow(10.0, level / 10.0); }

double DbOf(double power) { return 10.0 * std::log10(power); }

// The position of the first element at which the running sum of power
// reaches the share q of the total.
double ShareAt(const std::vector<double>& power, double total, double q, auto position)
{
    // For powers 1, 2, 1 and q = 0.5 the sums are 1, then 3, which reaches 2: the answer is
    // element 1. There is no interpolation between elements.
    double sum = 0.0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        sum += power[i];
        if (sum >= q * total)
            return position(static_cast<int>(i));
    }
    // Reached only if rounding keeps the sum short of the share; power must not be empty.
    return position(static_cast<int>(power.size()) - 1);
}

// The peak row refined by the parabola through the dB levels of it and its
// two neighbours in the peak column, its vertex kept within the peak's row.
double InterpolatedPeakHz(const MeasuredPicture& picture, int column, int row)
{
    const std::span<const double, kLines> hz = picture.rowHz;
    if (row == 0 || row == kLines - 1)
        return hz[row];
    const auto levels = picture.levels.Column(column);
    const double below = levels[row - 1];
    const double peak = levels[row];
    const double above = levels[row + 1];
    const double curvature = below - 2.0 * peak + above;
    // Without a downward bend there is no vertex to find, and a curvature of 0 would divide by
    // zero.
    if (!(curvature < 0.0))
        return hz[row];
    // Levels of -12, -10 and -11 dB give a curvature of -3 and a delta of 1/6 of a row upwards.
    // The neighbours may lie outside the box and be louder than the peak, which is when the clamp
    // matters.
    const double delta = std::clamp(0.5 * (below - above) / curvature, -0.5, 0.5);
    return hz[row] + delta * (delta >= 0.0 ? hz[row + 1] - hz[row] : hz[row] - hz[row - 1]);
}

} // namespace

std::optional<std::string> BoxProblem(const SelectionBox& box, const MeasuredPicture& picture, int language)
{
    // Written as a negation so that a NaN bound is refused too.
    if (!(box.begin < box.end))
        return Said(AnalysisText::BoxTimes, language, {ShortestNumber(box.begin), ShortestNumber(box.end)});
    if (!(box.low < box.high))
        return Said(AnalysisText::BoxFrequencies, language, {ShortestNumber(box.low), ShortestNumber(box.high)});
    if (box.begin < picture.startSeconds || box.end > picture.EndSeconds())
        return Said(AnalysisText::BoxOutsideStretch, language,
                    {ShortestNumber(picture.startSeconds), ShortestNumber(picture.EndSeconds())});
    if (box.low < picture.rowHz[0] || box.high > picture.TopHz())
        return Said(AnalysisText::BoxOutsideBand, language,
                    {ShortestNumber(picture.rowHz[0]), ShortestNumber(picture.TopHz())});
    // A box inside the picture can still fall between two column starts or two rows and hold no
    // cell.
    const CellRange cells = CellsOf(box, picture);
    if (cells.firstColumn >= cells.endColumn)
        return Said(AnalysisText::BoxNoColumn, language, {ShortestNumber(picture.columnSeconds)});
    if (cells.firstRow >= cells.endRow)
        return Said(AnalysisText::BoxNoRow, language);
    return std::nullopt;
}

std::optional<SelectionMeasures> MeasureBox(const SelectionBox& box, const MeasuredPicture& picture, int language,
                                            std::string* problem)
{
    const CellRange cells = CellsOf(box, picture);
    const int columns = cells.endColumn - cells.firstColumn;
    const int rows = cells.endRow - cells.firstRow;
    std::vector<double> overTime(static_cast<std::size_t>(columns), 0.0);
    std::vector<double> overFreq(static_cast<std::size_t>(rows), 0.0);
    double total = 0.0;
    double peak = 0.0;
    int peakColumn = cells.firstColumn;
    int peakRow = cells.firstRow;
    for (int k = cells.firstColumn; k < cells.endColumn; ++k) {
        const auto levels = picture.levels.Column(k);
        for (int r = cells.firstRow; r < cells.endRow; ++r) {
            const double power = PowerOf(levels[r]);
            overTime[static_cast<std::size_t>(k - cells.firstColumn)] += power;
            overFreq[static_cast<std::size_t>(r - cells.firstRow)] += power;
            total += power;
            // Strictly greater, so among equal peaks the earliest column wins, and in it the
            // lowest row index.
            if (power > peak) {
                peak = power;
                peakColumn = k;
                peakRow = r;
            }
        }
    }
    // Past this point total and peak are both above 0, as the logarithms below need.
    if (!(total > 0.0)) {
        *problem = Said(AnalysisText::BoxSilent, language);
        return std::nullopt;
    }

    // ShareAt counts from the box's first cell, so both functions add the range's start.
    const auto timeOf = [&](int i) { return picture.startSeconds + (cells.firstColumn + i) * picture.columnSeconds; };
    const auto hzOf = [&](int i) { return picture.rowHz[cells.firstRow + i]; };
    SelectionMeasures m;
    m.deltaTime = box.end - box.begin;
    m.deltaFreq = box.high - box.low;
    m.peakFreq = picture.rowHz[peakRow];
    m.peakTime = picture.startSeconds + peakColumn * picture.columnSeconds;
    m.peakPower = DbOf(peak);
    m.peakFreqInterp = InterpolatedPeakHz(picture, peakColumn, peakRow);
    m.centerFreq = ShareAt(overFreq, total, 0.5, hzOf);
    m.freq5 = ShareAt(overFreq, total, 0.05, hzOf);
    m.freq95 = ShareAt(overFreq, total, 0.95, hzOf);
    // Both ends are row frequencies, so a box one row high has a bw90 of 0 whatever its deltaFreq.
    m.bw90 = m.freq95 - m.freq5;
    m.centerTime = ShareAt(overTime, total, 0.5, timeOf);
    m.time5 = ShareAt(overTime, total, 0.05, timeOf);
    m.time95 = ShareAt(overTime, total, 0.95, timeOf);
    m.dur90 = m.time95 - m.time5;
    // Ten cells at -20 dB sum to a power of 0.1: energy is -10 dB and avgPower, taken per cell,
    // -20 dB.
    m.energy = DbOf(total);
    m.avgPower = DbOf(total / (static_cast<double>(columns) * rows));
    return m;
}

} // namespace analysis
