/*
 * Small stateless helpers for painting: rounded integer scaling, from which the screen font height
 * is derived, the font and pen sets, the placing of the picture on a printed page, and the icon.
 */
#include "display/DrawTools.h"

#include "display/ColorMap.h"

#include <cstdint>
#include <cstdlib>

namespace display {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits so that it cannot overflow int. Halves round away from zero:
    // 9 * 100 / 72 = 12.5 gives 13, and -9 in place of 9 gives -13.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t magnitude = (2 * std::llabs(product) + std::llabs(c)) / (2 * std::llabs(c));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScreenFontHeight(int logPixelsY) { return -MulDiv(9, logPixelsY, 72); }

std::shared_ptr<const platform::Font> MakePictureFont(int height)
{
    platform::FontRequest request;
    request.face = "宋体";
    request.height = height;
    return platform::Font::Create(request);
}

PenSet ScreenPens(platform::ColorRef grid, platform::ColorRef waveLine, platform::ColorRef cursor,
                  int colorMode)
{
    using platform::PenStyle;
    // The pens are matched to PenSet by position, so this order and the one in BlackPens must
    // change together.
    return {{PenStyle::Solid, 1, grid},
            {PenStyle::Solid, 0, waveLine},
            {PenStyle::Solid, 1, CrosshairColor(colorMode)},
            {PenStyle::Dot, 0, cursor}};
}

PenSet BlackPens()
{
    using platform::PenStyle;
    return {{PenStyle::Solid, 1, 0}, {PenStyle::Solid, 0, 0}, {PenStyle::Solid, 1, 0}, {PenStyle::Dot, 0, 0}};
}

PrintViewport ComputePrintViewport(int deviceHeight)
{
    // Everything derives from the device height, with fractions dropped: 3000 gives b = 2400 and
    // the values 1600, 1200, 240 and 120.
    const int b = (4 * deviceHeight) / 5;
    return {(2 * b) / 3, b / 2, b / 10, b / 20};
}

void DrawIcon(platform::DrawContext& dc, int x, int y, const platform::Bitmap& icon)
{
    // The icon keeps its own size on every device, as icons do. A context
    // takes a writable bitmap, so the (small) icon is copied.
    platform::Bitmap pixels = icon;
    // The context points at pixels, which therefore has to be declared first and outlive it.
    const platform::DrawContext source(&pixels);
    const platform::Point at = dc.LogicalToDevice(x, y);
    dc.BitBlt(at.x, at.y, pixels.Width(), pixels.Height(), source, 0, 0);
}

} // namespace display
