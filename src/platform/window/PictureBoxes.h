#pragma once

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace platform {

// A time x frequency box on a view's picture: the columns whose frames
// start in [begin, end) seconds and the rows whose centres lie in
// [low, high) Hz, with the analyst's note.
struct PictureBox {
    double begin = 0.0;
    double end = 0.0;
    double low = 0.0;
    double high = 0.0;
    std::string annotation;

    bool operator==(const PictureBox&) const = default;
};

// Where a view's picture shows time and frequency, for a host that draws
// boxes on it with the mouse, as the boxes are drawn: the plot's client
// pixels run from startSeconds (left edge) to endSeconds (right edge)
// linearly, and from the bottom edge up by rows, row r's centre at
// rowHz[r] drawn r/rows of the plot's height up, a frequency between two
// centres linearly between them. A box may span the stretch analysed,
// startSeconds to endSeconds, and the band analysed, rowHz[0] to topHz
// (half a row above the top row's centre).
struct PictureAxes {
    Rect plot;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    std::vector<double> rowHz;
    double topHz = 0.0;
};

// Boxes measured on a view's picture, as the selection table other tools
// read: its header line, then one line a box in the order given. A box
// that could not be measured has its cells empty and its reason here, at
// its index; an empty reason: measured.
struct MeasuredBoxes {
    std::string table;
    std::vector<std::string> problems;
};

} // namespace platform
