#pragma once

#include "analysis/SelectionMeasures.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Boxes as text that other tools read and write: the selection table of
// the bioacoustics tools (tab-separated, a header line, one line a box) and
// the label lines of the open-source audio editor. Both read and written,
// '.' as the decimal point whatever the locale.
namespace analysis {

// The box columns every selection table starts with.
inline constexpr const char kSelectionTableHeader[] =
    "Selection\tView\tChannel\tBegin Time (s)\tEnd Time (s)\tLow Freq (Hz)\tHigh Freq (Hz)";

// The table of the boxes, numbered from 1 in view "Spectrogram 1" of
// channel 1, with their measurements (cells left empty where a box has
// none) and annotations (tabs and line breaks in them as blanks). The box
// columns read back as the same doubles.
std::string SelectionTableText(std::span<const SelectionBox> boxes,
                               std::span<const std::optional<SelectionMeasures>> measures);

// The label lines: "start⇥end⇥label", then "\⇥low⇥high".
std::string LabelText(std::span<const SelectionBox> boxes);

// The boxes of either text: a selection table when its first line starts
// with "Selection⇥", else label lines. A table gives the box columns and
// "Annotation" (other columns are ignored; a selection number seen before,
// the box in another view, is skipped); a label without its frequency line
// spans the whole band (low 0, high infinity). Nothing, with *error naming
// the line, for text that is neither.
std::optional<std::vector<SelectionBox>> ReadSelections(std::string_view text, int language, std::string* error);

} // namespace analysis
