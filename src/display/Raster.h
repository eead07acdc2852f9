#pragma once

#include "display/Layout.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/DrawContext.h"
#include "state/PictureShape.h"
#include "state/SpectrogramMatrix.h"

#include <array>

// The spectrogram raster and the profile strip, cell by cell from the matrix.
// Every routine takes the matrix and the display range, so that the full
// paint and the cursor redraw give the same pixels.
namespace display {

struct DisplayRange {
    double low = 0.0;
    double high = 0.0;
    int colorMode = 0;
    const std::array<platform::ColorRef, 256>* colors = nullptr;   // replaces the mode when set
};

// The colour of a display level 0..255, and of a dB value through its level.
platform::ColorRef LevelColor(int level, const DisplayRange& range);
platform::ColorRef CellColor(double db, const DisplayRange& range);

// All pixels of column c's cells, cell by cell from line 0 upward; within a
// cell pixel column by pixel column from the left, each from the bottom up.
// Under a page mapping each cell fills the device rectangle its logical
// pixels map to.
void PaintRasterColumn(platform::DrawContext& dc, const Layout& layout,
                       const SpectrogramMatrix& matrix, int c, const DisplayRange& range);

// A block of the raster's cells: columns columnBegin .. columnEnd - 1 and
// lines lineBegin .. lineEnd - 1.
struct RasterPart {
    int columnBegin = 0;
    int columnEnd = kColumns;
    int lineBegin = 0;
    int lineEnd = kLines;
};

// The pixels of a block of cells, as PaintRasterColumn gives them. In the
// text mode a line's cells across the block are one band of rows
// (FillStripes), their levels worked out a column at a time first: the
// export picture on one core took 1.41 ms cell by cell, 0.74 ms so.
void PaintRasterCells(platform::DrawContext& dc, const Layout& layout, const SpectrogramMatrix& matrix,
                      const RasterPart& part, const DisplayRange& range);

// The pixel row at line r's bottom edge and the pixel column at column c's
// left edge, each pixel in the colour of the cell that owns it (which, on a
// plot smaller than the matrix, may be a neighbour of line r or column c):
// what the raster holds under a crosshair.
void RestoreRasterRow(platform::DrawContext& dc, const Layout& layout,
                      const SpectrogramMatrix& matrix, int r, const DisplayRange& range);
void RestoreRasterColumn(platform::DrawContext& dc, const Layout& layout,
                         const SpectrogramMatrix& matrix, int c, const DisplayRange& range);

// Column k's spectrum on its side in the profile strip (level 0..50 to the
// right, frequency upward) in the current pen, then the dotted mark of line
// j with the marker pen; the current pen is the trace pen again at the end.
void DrawProfile(platform::DrawContext& dc, const Layout& layout, const SpectrogramMatrix& matrix,
                 int k, int j, const DisplayRange& range, const platform::Pen& trace,
                 const platform::Pen& marker);

// 407 levels as DrawProfile draws a column's, in the current pen.
void DrawProfileCurve(platform::DrawContext& dc, const Layout& layout, std::span<const double> values,
                      const DisplayRange& range);

} // namespace display
