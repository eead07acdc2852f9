#include "display/Raster.h"

#include "display/ColorMap.h"
#include "state/PictureShape.h"

namespace display {

namespace {

constexpr int kColourSpan = 255;
constexpr int kProfileSpan = 50;

const double* Column(const double* matrix, int c) { return matrix + c * kLines; }

} // namespace

platform::ColorRef CellColor(double db, const DisplayRange& range)
{
    return LevelToColor(LevelFromDb(db, range.low, range.high, kColourSpan), range.colorMode);
}

// Unmapped, the pixels of a cell are one rectangle, filled at once; under a
// page mapping each pixel is placed on its own, as the cell's points map.
void PaintRasterColumn(platform::DrawContext& dc, const Layout& layout, const double* matrix,
                       int c, const DisplayRange& range)
{
    const double* values = Column(matrix, c);
    const int left = layout.ColumnX(c);
    const int right = layout.ColumnX(c + 1);
    const bool unmapped = dc.GetMapMode() == platform::MapMode::Text;
    int bottom = layout.LineY(0);
    for (int r = 0; r < kLines; ++r) {
        const int top = layout.LineY(r + 1);   // exclusive
        if (bottom > top && right > left) {
            const platform::ColorRef colour = CellColor(values[r], range);
            if (unmapped) {
                dc.FillRect({left, top + 1, right, bottom + 1}, platform::Brush::Solid(colour));
            } else {
                for (int x = left; x < right; ++x)
                    for (int y = bottom; y > top; --y)
                        dc.SetPixel(x, y, colour);
            }
        }
        bottom = top;
    }
}

void RestoreRasterRow(platform::DrawContext& dc, const Layout& layout, const double* matrix,
                      int r, const DisplayRange& range)
{
    const int y = layout.LineY(r);
    for (int u = 0; u < kColumns; ++u) {
        const int left = layout.ColumnX(u);
        const int right = layout.ColumnX(u + 1);
        if (right <= left)
            continue;
        const platform::ColorRef colour = CellColor(Column(matrix, u)[r], range);
        for (int x = left; x < right; ++x)
            dc.SetPixel(x, y, colour);
    }
}

void RestoreRasterColumn(platform::DrawContext& dc, const Layout& layout, const double* matrix,
                         int c, const DisplayRange& range)
{
    const double* values = Column(matrix, c);
    const int x = layout.ColumnX(c);
    int bottom = layout.LineY(0);
    for (int r = 0; r < kLines; ++r) {
        const int top = layout.LineY(r + 1);
        if (bottom > top) {
            const platform::ColorRef colour = CellColor(values[r], range);
            for (int y = bottom; y > top; --y)
                dc.SetPixel(x, y, colour);
        }
        bottom = top;
    }
}

void DrawProfile(platform::DrawContext& dc, const Layout& layout, const double* matrix, int k,
                 int j, const DisplayRange& range, const platform::Pen& trace,
                 const platform::Pen& marker)
{
    const double* values = Column(matrix, k);
    const int base = layout.plot.right + 5;
    auto levelX = [&](int r) { return base + LevelFromDb(values[r], range.low, range.high, kProfileSpan); };
    dc.MoveTo(levelX(0), layout.plot.bottom - 1);
    for (int r = 1; r < kLines; ++r)
        dc.LineTo(levelX(r), layout.LineY(r) - 1);

    dc.SelectPen(marker);
    const int yj = layout.LineY(j);
    dc.MoveTo(base, yj);
    dc.LineTo(layout.plot.right + 55, yj);
    dc.SelectPen(trace);
}

} // namespace display
