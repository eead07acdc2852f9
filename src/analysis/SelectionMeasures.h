#pragma once

#include "state/SpectrogramMatrix.h"

#include <optional>
#include <span>
#include <string>

// The measurements of a time x frequency box of the picture, read off the
// power of its cells: the bioacoustician's selection measurements.
namespace analysis {

// A box: the columns whose frames start in [begin, end) seconds and the rows
// whose centres lie in [low, high) Hz, with the analyst's note.
struct SelectionBox {
    double begin = 0.0;
    double end = 0.0;
    double low = 0.0;
    double high = 0.0;
    std::string annotation;

    bool operator==(const SelectionBox&) const = default;
};

// The picture's cells as measured: the levels in dB of its unit (a level of
// kNoSignalDb or below holds no power), column k's frame starting at
// startSeconds + k * columnSeconds, row r centred at rowHz[r].
struct MeasuredPicture {
    const SpectrogramMatrix& levels;
    double startSeconds = 0.0;
    double columnSeconds = 0.0;
    std::span<const double, kLines> rowHz;

    // Where the analysed stretch and band end: the last column's start plus
    // one column, the top row's centre plus half a row.
    double EndSeconds() const { return startSeconds + kColumns * columnSeconds; }
    double TopHz() const { return rowHz[kLines - 1] + 0.5 * (rowHz[kLines - 1] - rowHz[kLines - 2]); }
};

struct SelectionMeasures {
    double deltaTime = 0.0;     // s
    double deltaFreq = 0.0;     // Hz
    double peakFreq = 0.0;      // Hz, of the cell of greatest power
    double peakTime = 0.0;      // s
    double peakPower = 0.0;     // dB
    double peakFreqInterp = 0.0;   // Hz, the parabola's vertex
    double centerFreq = 0.0;    // Hz, where the spectrum's cumulative power reaches half
    double centerTime = 0.0;    // s
    double freq5 = 0.0;         // Hz
    double freq95 = 0.0;
    double bw90 = 0.0;
    double time5 = 0.0;         // s
    double time95 = 0.0;
    double dur90 = 0.0;
    double energy = 0.0;        // dB, the summed power
    double avgPower = 0.0;      // dB, per cell
};

// Why the box cannot be measured on the picture: begin not before end, low
// not below high, a box reaching outside the stretch or band analysed, or
// one that holds no column or no row, in the interface language. Nothing
// when it can.
std::optional<std::string> BoxProblem(const SelectionBox& box, const MeasuredPicture& picture, int language);

// The measurements of a box that BoxProblem passes; nothing, with *problem
// saying so, when the box holds no power (silence).
std::optional<SelectionMeasures> MeasureBox(const SelectionBox& box, const MeasuredPicture& picture, int language,
                                            std::string* problem);

} // namespace analysis
