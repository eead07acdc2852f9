#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Font.h"

#include <memory>

// Drawing objects shared by the full paint and the cursor redraw.
namespace display {

// a * b / c rounded to nearest, halves away from zero, with a 64-bit
// product; -1 when c is 0.
int MulDiv(int a, int b, int c);

// The 9-point screen font: -(9 * dpi / 72) by the rounding multiply-divide,
// -12 at 96 dots per inch.
int ScreenFontHeight(int logPixelsY);
std::shared_ptr<const platform::Font> MakePictureFont(int height);

// The four pens of the picture: in the user's colours on the screen, all
// black on paper and in the export.
struct PenSet {
    platform::Pen frame;       // frames, ticks, the panel's centre line
    platform::Pen trace;       // profile curve, time trace, envelope
    platform::Pen crosshair;
    platform::Pen marker;      // dotted mark of the cursor line in the profile strip
};
PenSet ScreenPens(platform::ColorRef grid, platform::ColorRef waveLine, platform::ColorRef cursor,
                  int colorMode);
PenSet BlackPens();

// The page mapping of a print: the 1280 x 800 picture scaled to 2/3 by 1/2
// of four fifths of the printable height, offset by a tenth and a twentieth.
struct PrintViewport {
    int extX = 0, extY = 0;
    int orgX = 0, orgY = 0;
};
PrintViewport ComputePrintViewport(int deviceHeight);

// Draws a picture with its top-left corner at a logical point, pixel for pixel.
void DrawIcon(platform::DrawContext& dc, int x, int y, const platform::Bitmap& icon);

} // namespace display
