// The raster painted in blocks of cells gives the pixels of painting it
// column by column.

#include "display/Raster.h"

#include "state/PictureShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each bitmap starts out filled with this, so a pixel that no cell painted still compares equal to
// a fresh bitmap.
constexpr platform::Pixel kPaper = 0x123456;

// Levels across the whole range and beyond it, different in neighbouring cells.
std::unique_ptr<SpectrogramMatrix> Pattern()
{
    auto matrix = std::make_unique<SpectrogramMatrix>();
    // The remainder is taken in whole numbers, giving levels from -120 to 109: cell (10, 20) has
    // 330 % 230 = 100, so -20.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kLines; ++r)
            matrix->At(c, r) = -120.0 + (c * 7 + r * 13) % 230;
    return matrix;
}

// Sets the plot and its size only; {60, 40, 1060, 640} gives w 1000 and h 600, and equal left and
// right edges give w 0.
display::Layout PlotLayout(platform::Rect plot)
{
    display::Layout layout;
    layout.plot = plot;
    layout.w = plot.right - plot.left;
    layout.h = plot.bottom - plot.top;
    return layout;
}

TEST(RasterBands, PaintWhatColumnByColumnPaints)
{
    const std::unique_ptr<SpectrogramMatrix> matrix = Pattern();
    // The pattern goes past both ends, so levels below -40 and above 60 are compared too.
    const display::DisplayRange range{-40.0, 60.0, 1, nullptr};
    const struct {
        const char* name;
        platform::Rect plot;
        // Whether the case must change at least one pixel; false for the plots without area.
        bool painted;
        void (*setUp)(platform::DrawContext&);
    } cases[] = {
        {"the export's plot, cells of 2 x 1 or 2", {60, 40, 1060, 640}, true, [](platform::DrawContext&) {}},
        {"a plot smaller than the matrix, cells sharing pixels", {5, 3, 321, 250}, true,
         [](platform::DrawContext&) {}},
        {"past the bitmap's edges", {-50, -20, 1200, 700}, true, [](platform::DrawContext&) {}},
        {"a plot of no width", {30, 10, 30, 300}, false, [](platform::DrawContext&) {}},
        {"a plot of no height", {30, 10, 500, 10}, false, [](platform::DrawContext&) {}},
        {"under a clip region", {60, 40, 1060, 640}, true,
         [](platform::DrawContext& dc) {
             // Two separate rectangles: a block across all columns spans the gap between x 300 and
             // 500, which must stay unpainted.
             platform::Region clip(platform::Rect{0, 0, 300, 700});
             clip.Add({500, 100, 900, 200});
             dc.SetClipRegion(clip);
         }},
        {"on a page", {60, 40, 1060, 640}, true,
         [](platform::DrawContext& dc) {
             // Shrinks by about 0.86 both ways, so the plot's right edge at 1060 lands near 911,
             // inside the bitmap.
             dc.SetMapMode(platform::MapMode::Anisotropic);
             dc.SetWindowExt(1280, 800);
             dc.SetViewportExt(1100, 687);
         }},
    };
    for (const auto& c : cases) {
        const display::Layout layout = PlotLayout(c.plot);
        // The reference picture. At 1100 x 690 it is smaller than the plot of the third case,
        // which overhangs it on all four sides.
        platform::Bitmap columns(1100, 690, kPaper);
        platform::DrawContext columnsDc(&columns);
        c.setUp(columnsDc);
        for (int k = 0; k < kColumns; ++k)
            display::PaintRasterColumn(columnsDc, layout, *matrix, k, range);

        // In blocks of lines and of columns, as the threads of a picture may take them.
        for (const std::vector<display::RasterPart>& parts :
             {std::vector<display::RasterPart>{{0, kColumns, 0, kLines}},
              std::vector<display::RasterPart>{{0, kColumns, 0, 137}, {0, kColumns, 137, 138},
                                               {0, kColumns, 138, kLines}},
              std::vector<display::RasterPart>{{0, 137, 0, kLines}, {137, 138, 0, kLines},
                                               {138, kColumns, 0, 200}, {138, kColumns, 200, kLines}}}) {
            // A new bitmap for each division: a cell that its parts miss stays unpainted instead
            // of showing an earlier division's pixels.
            platform::Bitmap blocks(1100, 690, kPaper);
            platform::DrawContext blocksDc(&blocks);
            c.setUp(blocksDc);
            // Part bounds are first and end column, then first and end line, with ends excluded: 0
            // to 137 and 137 to 138 meet without overlap.
            for (const display::RasterPart& part : parts)
                display::PaintRasterCells(blocksDc, layout, *matrix, part, range);
            EXPECT_TRUE(blocks == columns) << c.name << ", " << parts.size() << " blocks";
            // Without this, two painters that both drew nothing would pass the comparison above.
            EXPECT_EQ(blocks == platform::Bitmap(1100, 690, kPaper), !c.painted) << c.name;
        }
    }
}

} // namespace
