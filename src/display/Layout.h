#pragma once

#include "platform/gfx/Geometry.h"

#include <cmath>
#include <limits>

namespace display {

// The doubles nearest to 1/500 and 1/407. They multiply an integer product
// that is formed first; using them as multipliers (not dividing) decides on
// which pixel every cell edge falls.
inline constexpr double kColumnScale = 0.002;
inline constexpr double kLineScale = 0.002457002457002457;

// Printing and export draw this picture whatever the page or bitmap size.
inline constexpr platform::Rect kFixedPicture{0, 0, 1280, 800};

// Truncation toward zero that stays defined for any double: values beyond
// the int range saturate, NaN gives 0. Used where data (samples, rates read
// from files) can push a screen coordinate anywhere.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Where everything of the picture goes, in the context's logical units:
// client rectangle rc, line height lh, split line S, plot area P, time panel Q.
struct Layout {
    platform::Rect rc;
    int lh = 0;
    int split = 0;
    platform::Rect plot;    // P
    platform::Rect panel;   // Q; its bottom is also the base of the text lines
    int w = 0, h = 0;       // plot width and height
    int wq = 0, hq = 0;     // panel width and height

    // Left pixel column of spectrogram column c; c = 500 is the end of the raster.
    int ColumnX(int c) const { return plot.left + static_cast<int>(w * c * kColumnScale); }
    // Bottom pixel row of spectral line r; line r covers rows LineY(r) down to
    // LineY(r + 1) + 1, so line 0 starts on the frame's bottom edge.
    int LineY(int r) const { return plot.bottom - static_cast<int>(h * r * kLineScale); }

    // The part of the time panel a live shift scrolls: all but the frame's
    // right edge, the column panel.right - 1, which stays where it is.
    platform::Rect PanelScrollArea() const { return {panel.left, panel.top, panel.right - 1, panel.bottom}; }

    // The spectrum of the cursor column, lying on its side right of the plot.
    platform::Rect ProfileStrip() const { return {plot.right + 5, plot.top, plot.right + 55, plot.bottom}; }
    // The 50 units above the plot that hold the readout line.
    platform::Rect ReadoutBand() const { return {plot.left, rc.top, rc.right, rc.top + 50}; }
    platform::Point ReadoutOrigin() const { return {plot.left, plot.top - 30}; }
};

// rc is the client rectangle on screen and kFixedPicture when printing or
// exporting; only printing has its own line height.
inline Layout ComputeLayout(const platform::Rect& rc, bool printing, bool timeDomain)
{
    Layout l;
    l.rc = rc;
    const int height = rc.bottom - rc.top;
    l.lh = printing ? height / 30 + 1 : 18;
    l.split = timeDomain ? rc.top + (4 * height) / 5 : rc.bottom;
    l.plot = {rc.left + 60, rc.top + 50, rc.right - 60, l.split - 50};
    l.panel = {l.plot.left, l.split, l.plot.right, rc.bottom - 50};
    l.w = l.plot.right - l.plot.left;
    l.h = l.plot.bottom - l.plot.top;
    l.wq = l.panel.right - l.panel.left;
    l.hq = l.panel.bottom - l.panel.top;
    return l;
}

} // namespace display
