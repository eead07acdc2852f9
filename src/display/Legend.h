#pragma once

#include "display/PictureInput.h"
#include "platform/gfx/DrawContext.h"

#include <string>
#include <vector>

// The colour legend of a batch picture: a bar of the display range's colours
// from its low end (left) to its high end (right), framed, with ticks and
// the levels in dB under it. It lies where the picture draws nothing.
namespace display {

// The rows a window's picture grows by to hold the legend under it.
inline constexpr int kLegendBandHeight = 36;

// Where the legend goes, everything of it inside. In the export's fixed
// layout, the free corner right of the date and title lines, between the
// identification line and the bottom of the picture, ending at the plot's
// right edge. A window's picture has no such room: the legend takes a band
// of kLegendBandHeight rows below the client rectangle, which the bitmap
// must then include.
platform::Rect LegendBox(const Layout& layout, bool fixedLayout);

// One labelled level: the pixel column of its tick, which the bar paints
// in that level's colour, and the label written under it from textLeft.
struct LegendMark {
    int x = 0;
    double db = 0.0;
    std::string text;
    int textLeft = 0;
};

// The bar's pixel columns [left, right) and rows [top, bottom), and its
// marks from left to right: the range's ends and the round levels between
// them that have room for their labels. Each pixel column is painted in the
// colour of one display level, rising from level 0 at the left to 255 at
// the right; a bar of 256 columns or more shows every level, so the colour
// at each mark is the map's at the mark's level.
struct LegendScale {
    platform::Rect bar;
    std::vector<LegendMark> marks;
};
LegendScale LegendScaleOf(const PictureInput& in);

// The legend in its box, which it fills first with the picture's
// background; nothing outside the box changes. Reads nothing but its input.
void DrawLegend(platform::DrawContext& dc, const PictureInput& in);

} // namespace display
