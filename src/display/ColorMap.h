#pragma once

#include "platform/gfx/Color.h"

#include <cmath>

using COLORREF = platform::ColorRef;

// Colour modes of the spectrogram, the index of the dialog's combo box. Every
// mode runs from white at level 0 to black at level 255; they differ in the
// order in which the red, green and blue channels fall.
enum ColorMode {
    Gray = 0,
    WhiteCyanBlueBlack = 1,
    WhiteCyanGreenBlack = 2,
    WhitePinkBlueBlack = 3,
    WhitePinkRedBlack = 4,
    WhiteYellowRedBlack = 5,
    WhiteYellowGreenBlack = 6,
};

// Display level 0..span of a dB value within the display range [lower, upper]:
// trunc((value - lower) * span / (upper - lower)), limited to 0..span; 0 when
// that is not finite (equal limits, NaN). An inverted range inverts the levels.
// Inline: the raster asks it for each of its 200 000 cells.
inline int LevelFromDb(double value, double lower, double upper, int span)
{
    const double q = ((value - lower) * span) / (upper - lower);
    if (!std::isfinite(q))
        return 0;
    if (q > span)
        return span;
    if (q < 0.0)
        return 0;
    return static_cast<int>(q);
}

// Colour of a display level 0..255 in a mode; white for an unknown mode.
COLORREF LevelToColor(int level, int mode);

// Crosshair colour that stands out against the mode: dark green for the modes
// with a red or pink middle, red otherwise.
COLORREF CrosshairColor(int mode);
