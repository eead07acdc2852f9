#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The parameter file (.tsp) of a record: one line of GBK text, nine fields
// separated by commas, no line end.
//
//   rate,format,blocks,0,1,gain,1,calibration,"unit"
//
// Fields 4, 5 and 7 mean nothing to this program; it writes them as shown.

// A parameter line is short; a longer file is not a parameter file.
inline constexpr std::size_t kMaxParameterFileBytes = 64 * 1024;

// The fields a load uses, as the line gives them.
struct RecordParameters {
    double sampleRate = 0.0;    // 1: Hz
    int formatCode = 0;         // 2: sample format of the sample file
    int blocks = 0;             // 3: blocks of 512 samples
    double gain = 0.0;          // 6: programmable gain
    double calibration = 0.0;   // 8: mV per unit
    std::string unitField;      // 9: after the quote, up to white space, cut at the next quote
};

// Reads the line as the format "%lf,%d,%d,%d,%d,%lf,%d,%lf,\"%s" does: a
// number may follow blanks, a comma must follow its number at once, and the
// unit is one word. Whatever follows the unit is ignored.
struct ParameterLine {
    std::optional<RecordParameters> parameters;
    int badField = 0;   // without parameters: the first field, 1..9, that did not match
};
ParameterLine ReadParameterLine(std::string_view text);

// The line a save writes: the rate, gain and calibration with six decimals,
// 1000 blocks (or as many as a converted audio file fills) and the unit "μPa".
inline constexpr int kSavedBlocks = 1000;
std::string FormatParameterLine(double sampleRate, int formatCode, double gain, double calibration,
                                int blocks = kSavedBlocks);
