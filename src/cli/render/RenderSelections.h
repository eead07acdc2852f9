#pragma once

#include "analysis/FrequencyRows.h"
#include "analysis/SelectionMeasures.h"
#include "records/SignalLoad.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The boxes of "render": --select T0,T1,F0,F1 (repeatable) and --selections
// FILE give them, --table OUT writes their measurements as a selection
// table and --labels OUT as label lines (- for standard output), --no-boxes
// keeps them off the picture.
struct SelectionOptions {
    std::vector<analysis::SelectionBox> boxes;   // --select, in their order
    std::string file;                            // --selections FILE
    std::size_t fileAt = 0;                      // where the file's boxes go among them
    std::string table;                           // --table OUT
    std::string labels;                          // --labels OUT
    bool drawn = true;                           // --no-boxes: false

    bool Any() const { return !boxes.empty() || !file.empty() || !table.empty() || !labels.empty(); }
};

// When args[i] is one of the box options, takes it (and its value, moving
// i past it): true, or false with *error for a bad value. Nothing when it
// is none of them.
std::optional<bool> TakeSelectionOption(const std::vector<std::string>& args, std::size_t& i,
                                        SelectionOptions& options, int language, std::string* error);

// Adds the boxes of --selections FILE where it stands; false, with *error
// naming the file and the line, when it cannot be read.
bool ReadSelectionFile(SelectionOptions& options, int language, std::string* error);

// The boxes of a loaded and analysed signal: those to draw, the table, and
// why a box is refused (its number and the reason: a bad command line) or
// has no measurements (silence: a message, the table keeps its line).
struct MeasuredSelections {
    std::vector<analysis::SelectionBox> drawn;
    std::string table;
    std::string labels;
    std::string refusal;
    std::vector<std::string> messages;
};
// rowHz: each row's centre frequency, when the analyst chose the rows
// (empty: line r of 1024 points). The refusal and messages are in the language.
MeasuredSelections MeasureSelections(const SelectionOptions& options, const Signal& signal,
                                     std::span<const double> rowHz, int language);
