#include "display/Raster.h"

#include "display/ColorMap.h"
#include "state/PictureShape.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace display {

namespace {

constexpr int kColourSpan = 255;
constexpr int kProfileSpan = 50;

// Where the plot has fewer pixels than cells, cells share an edge and only
// the last of them has pixels: the pixel column at column c's left edge
// belongs to the last column starting there, the pixel row at line r's
// bottom edge to the last line starting there. None when that cell is
// empty too (a plot of no width or height).
std::optional<int> ColumnOwningPixels(const Layout& layout, int c)
{
    const int x = layout.ColumnX(c);
    int u = c;
    while (u + 1 < kColumns && layout.ColumnX(u + 1) == x)
        ++u;
    return layout.ColumnX(u + 1) > x ? std::optional<int>(u) : std::nullopt;
}

std::optional<int> LineOwningRow(const Layout& layout, int r)
{
    const int y = layout.LineY(r);
    int owner = r;
    while (owner + 1 < kLines && layout.LineY(owner + 1) == y)
        ++owner;
    return layout.LineY(owner + 1) < y ? std::optional<int>(owner) : std::nullopt;
}

} // namespace

platform::ColorRef LevelColor(int level, const DisplayRange& range)
{
    return range.colors ? (*range.colors)[static_cast<std::size_t>(level)] : LevelToColor(level, range.colorMode);
}

platform::ColorRef CellColor(double db, const DisplayRange& range)
{
    return LevelColor(LevelFromDb(db, range.low, range.high, kColourSpan), range);
}

namespace {

// Column c's cells of lines lineBegin .. lineEnd - 1, each one rectangle.
void PaintColumnCells(platform::DrawContext& dc, const Layout& layout, const SpectrogramMatrix& matrix, int c,
                      int lineBegin, int lineEnd, const DisplayRange& range)
{
    // A cell is one rectangle: on the screen and in the export those are its
    // pixels, filled at once; on a page, whose device pixels are finer than
    // the logical ones, the whole device area they map to (one device pixel
    // per logical pixel would print the raster as a sparse grid of dots).
    const SpectrogramMatrix::ConstColumnSpan values = matrix.Column(c);
    const int left = layout.ColumnX(c);
    const int right = layout.ColumnX(c + 1);
    if (right <= left)
        return;
    std::array<platform::Rect, kLines> cells;
    std::array<platform::ColorRef, kLines> colours;
    std::size_t count = 0;
    int bottom = layout.LineY(lineBegin);
    for (int r = lineBegin; r < lineEnd; ++r) {
        const int top = layout.LineY(r + 1);   // exclusive
        if (bottom > top) {
            cells[count] = {left, top + 1, right, bottom + 1};
            colours[count++] = CellColor(values[r], range);
        }
        bottom = top;
    }
    dc.FillSolidRects(std::span(cells).first(count), std::span(colours).first(count));
}

} // namespace

void PaintRasterColumn(platform::DrawContext& dc, const Layout& layout,
                       const SpectrogramMatrix& matrix, int c, const DisplayRange& range)
{
    PaintColumnCells(dc, layout, matrix, c, 0, kLines, range);
}

void PaintRasterCells(platform::DrawContext& dc, const Layout& layout, const SpectrogramMatrix& matrix,
                      const RasterPart& part, const DisplayRange& range)
{
    // On a page a cell fills the device area it maps to, which a band of
    // one-pixel stripes would split into a call per pixel column.
    if (dc.GetMapMode() != platform::MapMode::Text) {
        for (int c = part.columnBegin; c < part.columnEnd; ++c)
            PaintColumnCells(dc, layout, matrix, c, part.lineBegin, part.lineEnd, range);
        return;
    }
    // The columns' pixels lie side by side from the first column's left edge.
    const int left = layout.ColumnX(part.columnBegin);
    const int right = layout.ColumnX(part.columnEnd);
    if (right <= left || part.lineEnd <= part.lineBegin)
        return;
    const int columns = part.columnEnd - part.columnBegin;
    const int lines = part.lineEnd - part.lineBegin;
    std::vector<int> edges;   // each column's left edge in the band, then the band's end
    for (int c = part.columnBegin; c <= part.columnEnd; ++c)
        edges.push_back(layout.ColumnX(c) - left);
    // The levels column by column first, where a column's values lie side
    // by side for the vector lanes; then the bands line by line.
    std::vector<unsigned char> levels(static_cast<std::size_t>(columns) * lines);
    for (int i = 0; i < columns; ++i) {
        const double* const values = matrix.Column(part.columnBegin + i).data() + part.lineBegin;
        unsigned char* const out = levels.data() + static_cast<std::size_t>(i) * lines;
        for (int j = 0; j < lines; ++j)
            out[j] = static_cast<unsigned char>(LevelFromDb(values[j], range.low, range.high, kColourSpan));
    }
    std::vector<platform::ColorRef> band(static_cast<std::size_t>(right - left));
    int bottom = layout.LineY(part.lineBegin);
    for (int j = 0; j < lines; ++j) {
        const int top = layout.LineY(part.lineBegin + j + 1);   // exclusive
        if (bottom > top) {
            for (int i = 0; i < columns; ++i) {
                const platform::ColorRef colour = LevelColor(levels[static_cast<std::size_t>(i) * lines + j], range);
                for (int x = edges[i]; x < edges[i + 1]; ++x)
                    band[static_cast<std::size_t>(x)] = colour;
            }
            dc.FillStripes(left, top + 1, bottom + 1, band);
        }
        bottom = top;
    }
}

void RestoreRasterRow(platform::DrawContext& dc, const Layout& layout,
                      const SpectrogramMatrix& matrix, int r, const DisplayRange& range)
{
    const int y = layout.LineY(r);
    const std::optional<int> owner = LineOwningRow(layout, r);
    if (!owner)
        return;
    for (int u = 0; u < kColumns; ++u) {
        const int left = layout.ColumnX(u);
        const int right = layout.ColumnX(u + 1);
        if (right <= left)
            continue;
        const platform::ColorRef colour = CellColor(matrix.At(u, *owner), range);
        for (int x = left; x < right; ++x)
            dc.SetPixel(x, y, colour);
    }
}

void RestoreRasterColumn(platform::DrawContext& dc, const Layout& layout,
                         const SpectrogramMatrix& matrix, int c, const DisplayRange& range)
{
    const int x = layout.ColumnX(c);
    const std::optional<int> owner = ColumnOwningPixels(layout, c);
    if (!owner)
        return;
    const SpectrogramMatrix::ConstColumnSpan values = matrix.Column(*owner);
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

void DrawProfileCurve(platform::DrawContext& dc, const Layout& layout, std::span<const double> values,
                      const DisplayRange& range)
{
    const int base = layout.plot.right + 5;
    auto levelX = [&](int r) { return base + LevelFromDb(values[r], range.low, range.high, kProfileSpan); };
    dc.MoveTo(levelX(0), layout.plot.bottom - 1);
    for (int r = 1; r < kLines; ++r)
        dc.LineTo(levelX(r), layout.LineY(r) - 1);
}

void DrawProfile(platform::DrawContext& dc, const Layout& layout, const SpectrogramMatrix& matrix,
                 int k, int j, const DisplayRange& range, const platform::Pen& trace,
                 const platform::Pen& marker)
{
    DrawProfileCurve(dc, layout, matrix.Column(k), range);

    dc.SelectPen(marker);
    const int base = layout.plot.right + 5;
    const int yj = layout.LineY(j);
    dc.MoveTo(base, yj);
    dc.LineTo(layout.plot.right + 55, yj);
    dc.SelectPen(trace);
}

} // namespace display
