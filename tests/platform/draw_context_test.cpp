/*
 * Checks DrawContext pixel by pixel on a 40 x 30 bitmap: lines, rectangles, fills, stripes,
 * clipping, mapping, block copies and the selecting of pens, brushes and bitmaps. The fixture
 * paints the bitmap in a paper colour; a test draws through the context and compares the set of
 * pixels that no longer have that colour with an expected set, often built from Block. Tests that
 * draw several times refill the bitmap in between, while the pen, brush, clip region and mapping
 * stay set in the context until changed. The FillSolidRects and FillStripes tests instead compare
 * two bitmaps drawn by different calls.
 */
#include "platform/gfx/DrawContext.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace platform;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The three colours must differ, since the tests tell paper, outline and inside apart by colour
// alone.
constexpr ColorRef kPaper = Rgb(10, 20, 30);
constexpr ColorRef kInk = Rgb(200, 0, 0);
constexpr ColorRef kFill = Rgb(0, 0, 250);

// A 40 x 30 bitmap of one colour and a context on it; tests look at which
// pixels are no longer the paper colour.
class DrawTest : public ::testing::Test {
protected:
    // Declared before the context, which points to it: members are built in this order and
    // destroyed in reverse, so the bitmap outlives the context.
    Bitmap bitmap{40, 30, PixelFromColor(kPaper)};
    DrawContext dc{&bitmap};

    // Compares colours, not writes: a pixel painted in the paper colour does not count as changed.
    PixelSet Changed() const
    {
        PixelSet set;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.ColorAt(x, y) != kPaper)
                    set.insert({x, y});
        return set;
    }
    // Narrows Changed to one colour, so asking for the paper colour gives an empty set.
    PixelSet ChangedTo(ColorRef c) const
    {
        PixelSet set;
        for (const auto& [x, y] : Changed())
            if (bitmap.ColorAt(x, y) == c)
                set.insert({x, y});
        return set;
    }
    // Uses the pen selected at the time and leaves the current position at the end point.
    void Line(Point from, Point to)
    {
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    }
};

// Right and bottom are exclusive, as in the context's rectangles; Block(2, 5, 8, 6) is the six
// pixels of row 5 from x = 2 to 7. Equal or reversed edges give the empty set.
PixelSet Block(int left, int top, int right, int bottom)
{
    PixelSet set;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            set.insert({x, y});
    return set;
}

struct LineCase {
    Point from;
    Point to;
    PixelSet pixels;
};

} // namespace

TEST_F(DrawTest, LinesLeaveOutTheirEndPoint)
{
    // The start is inked and the end is not, so the same two points give x = 2 to 7 one way and 3
    // to 8 the other. In the steep case from (10, 10) to (11, 13) the exact x is 10.33 at row 11
    // and 10.67 at row 12, which round to 10 and 11. Equal end points ink nothing.
    const std::vector<LineCase> cases = {
        {{2, 5}, {8, 5}, Block(2, 5, 8, 6)},
        {{8, 5}, {2, 5}, Block(3, 5, 9, 6)},
        {{4, 1}, {4, 6}, Block(4, 1, 5, 6)},
        {{4, 6}, {4, 1}, Block(4, 2, 5, 7)},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
        // Slope 1/2: the exact y at x = 1 and x = 3 is a half; halves go down.
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        {{10, 10}, {11, 13}, {{10, 10}, {10, 11}, {11, 12}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const LineCase& c : cases) {
        bitmap.Fill(PixelFromColor(kPaper));
        dc.SelectPen({PenStyle::Solid, 0, kInk});
        Line(c.from, c.to);
        EXPECT_EQ(Changed(), c.pixels) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // The position moves to the end point although that pixel was left out, which is what lets
        // lines be chained.
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
}

TEST_F(DrawTest, ALineSetsTheSamePixelsInEitherDirection)
{
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -7; dy <= 7; ++dy) {
            // From here the offsets reach x 6 to 24 and y 5 to 19, all inside the bitmap, so
            // clipping cannot disturb the pixel count below.
            const Point a{15, 12};
            const Point b{15 + dx, 12 + dy};
            bitmap.Fill(PixelFromColor(kPaper));
            Line(a, b);
            // Adds the end point the line leaves out; without it the two directions would differ
            // by their ends. With both offsets 0 this is the only pixel, and the count of 1 still
            // holds.
            dc.SetPixel(b.x, b.y, kInk);
            const PixelSet forward = Changed();
            bitmap.Fill(PixelFromColor(kPaper));
            Line(b, a);
            dc.SetPixel(a.x, a.y, kInk);
            ASSERT_EQ(Changed(), forward) << "dx " << dx << " dy " << dy;
            // One pixel per step of the major axis, plus the end point.
            ASSERT_EQ(forward.size(), static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
        }
}

TEST_F(DrawTest, APolylineContinuesFromTheCurrentPosition)
{
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    dc.LineTo(5, 4);
    // The corner (5, 1) is left out by the first line and inked as the start of the second; the
    // last point (5, 4) stays paper.
    PixelSet expected = Block(1, 1, 5, 2);
    expected.merge(Block(5, 1, 6, 4));
    EXPECT_EQ(Changed(), expected);
}

TEST_F(DrawTest, WidthOneDrawsLikeWidthZeroInTheTextMode)
{
    // Without a mapping a width of 1 is one device pixel. Under a scaling mapping the two widths
    // part, as a later test shows.
    dc.SelectPen({PenStyle::Solid, 1, kInk});
    Line({3, 3}, {20, 9});
    const PixelSet wide = Changed();
    bitmap.Fill(PixelFromColor(kPaper));
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    Line({3, 3}, {20, 9});
    EXPECT_EQ(Changed(), wide);
}

TEST_F(DrawTest, DottedLinesSetThreeSkipThreeFromEachStartAndLeaveTheGaps)
{
    // A pattern underneath shows that the gaps are not painted.
    for (int x = 0; x < 40; ++x)
        bitmap.Set(x, 4, PixelFromColor(kFill));
    dc.SelectPen({PenStyle::Dot, 0, kInk});
    dc.MoveTo(0, 4);
    dc.LineTo(20, 4);
    dc.LineTo(30, 4);
    std::set<int> inked;
    for (int x = 0; x < 40; ++x) {
        if (bitmap.ColorAt(x, 4) == kInk)
            inked.insert(x);
        else
            EXPECT_EQ(bitmap.ColorAt(x, 4), kFill) << x;
    }
    // The first line stops at x = 19, two pixels into a run. The second starts a new run at 20
    // instead of finishing that one, so 18 to 22 are inked without a gap.
    const std::set<int> expected = {0, 1, 2, 6, 7, 8, 12, 13, 14, 18, 19,
                                    20, 21, 22, 26, 27, 28};
    EXPECT_EQ(inked, expected);
}

TEST_F(DrawTest, DottedDiagonalCountsStepsAlongTheMajorAxis)
{
    dc.SelectPen({PenStyle::Dot, 0, kInk});
    Line({0, 0}, {12, 6});
    PixelSet expected;
    // Twelve steps along x give the runs 0 to 2 and 6 to 8. The row is x / 2 with halves going
    // down the bitmap, so x = 7 falls on row 4.
    for (int i : {0, 1, 2, 6, 7, 8})
        expected.insert({i, (i + 1) / 2});
    EXPECT_EQ(Changed(), expected);
}

TEST_F(DrawTest, TheNullPenDrawsNothingButMoves)
{
    dc.SelectPen({PenStyle::Null, 0, kInk});
    Line({1, 1}, {30, 20});
    dc.Rectangle(2, 2, 8, 8);
    // Looks for ink only, because the rectangle's inside may still be filled by the brush that a
    // new context has selected.
    EXPECT_EQ(ChangedTo(kInk), PixelSet{});
    EXPECT_EQ(dc.CurrentPosition(), (Point{30, 20}));
}

TEST_F(DrawTest, RectangleOutlineAndFillStopBeforeRightAndBottom)
{
    dc.SelectPen({PenStyle::Solid, 1, kInk});
    dc.SelectBrush(Brush::Solid(kFill));
    dc.Rectangle(2, 3, 8, 7);
    // The outline is the 6 x 4 block without its inner 4 x 2, which leaves 16 pixels of ink around
    // 8 of fill.
    PixelSet ring = Block(2, 3, 8, 7);
    for (const auto& p : Block(3, 4, 7, 6))
        ring.erase(p);
    EXPECT_EQ(ChangedTo(kInk), ring);
    EXPECT_EQ(ChangedTo(kFill), Block(3, 4, 7, 6));
    EXPECT_EQ(Changed().size(), 24u);
}

TEST_F(DrawTest, AHollowBrushKeepsTheInside)
{
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(2, 3, 8, 7);
    EXPECT_EQ(ChangedTo(kFill), PixelSet{});
    // Just the outline: 24 pixels less the 8 inside.
    EXPECT_EQ(Changed().size(), 16u);
    EXPECT_EQ(bitmap.ColorAt(4, 5), kPaper);
}

TEST_F(DrawTest, RectanglesOfOneColumnOrRow)
{
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    dc.Rectangle(5, 2, 6, 9);
    dc.Rectangle(10, 4, 20, 5);
    // Left equals right, so there is no column to draw and nothing is added to the expected set.
    dc.Rectangle(30, 4, 30, 9);
    PixelSet expected = Block(5, 2, 6, 9);
    expected.merge(Block(10, 4, 20, 5));
    EXPECT_EQ(Changed(), expected);
}

TEST_F(DrawTest, FillRectCoversLeftToRightMinusOneAndIgnoresThePen)
{
    // A wide pen is selected so that any outline FillRect drew would show outside the block.
    dc.SelectPen({PenStyle::Solid, 3, kInk});
    dc.FillRect({4, 5, 9, 7}, Brush::Solid(kFill));
    EXPECT_EQ(Changed(), Block(4, 5, 9, 7));
    EXPECT_EQ(ChangedTo(kFill), Block(4, 5, 9, 7));
    dc.FillRect({0, 0, 40, 30}, Brush::Hollow());
    dc.FillRect({20, 20, 10, 25}, Brush::Solid(kFill));   // right before left: empty
    // Still the 5 x 2 pixels of the first fill: neither the hollow brush nor the reversed
    // rectangle added any.
    EXPECT_EQ(Changed().size(), 10u);
}

TEST_F(DrawTest, PixelsOutsideTheBitmapAreDropped)
{
    dc.SetPixel(-1, 0, kInk);
    dc.SetPixel(40, 5, kInk);
    dc.SetPixel(5, 30, kInk);
    dc.FillRect({-5, -5, 2, 1}, Brush::Solid(kFill));
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    // Starts and ends outside, so its left-out end point is not in view and the whole bottom row
    // is inked.
    Line({-10, 29}, {60, 29});
    PixelSet expected = Block(0, 0, 2, 1);
    expected.merge(Block(0, 29, 40, 30));
    EXPECT_EQ(Changed(), expected);
    EXPECT_EQ(dc.GetPixel(-1, 0), DrawContext::kInvalidColor);
    EXPECT_EQ(dc.GetPixel(39, 29), kInk);
    // Red goes to the high byte of the stored pixel: Rgb(1, 2, 3) is kept as 0x010203.
    dc.SetPixel(7, 8, Rgb(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(7, 8), Rgb(1, 2, 3));
    EXPECT_EQ(bitmap.At(7, 8), 0x010203u);
}

TEST_F(DrawTest, EverythingIsClippedToTheRegion)
{
    // Two separate rectangles, so a clip by their common bounds would let pixels through between
    // them.
    Region clip(Rect{0, 0, 10, 5});
    clip.Add({20, 10, 25, 30});
    dc.SetClipRegion(clip);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dc.SetPixel(x, y, kInk);
    PixelSet expected = Block(0, 0, 10, 5);
    expected.merge(Block(20, 10, 25, 30));
    EXPECT_EQ(Changed(), expected);

    bitmap.Fill(PixelFromColor(kPaper));
    dc.FillRect({0, 0, 40, 30}, Brush::Solid(kFill));
    EXPECT_EQ(Changed(), expected);

    bitmap.Fill(PixelFromColor(kPaper));
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    Line({0, 12}, {40, 12});
    Line({0, 0}, {30, 30});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(5, 2, 23, 15);
    // The row at y = 12 shows where it crosses the second rectangle. The diagonal shows at 0 to 4
    // and 20 to 24. The outline has its last column at 22 and last row at 14: its top and left
    // sides show in the first rectangle, its right and bottom sides in the second. Its pixel (22,
    // 12) is already listed with the row.
    EXPECT_EQ(Changed(), (PixelSet{{20, 12}, {21, 12}, {22, 12}, {23, 12}, {24, 12},
                                   {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                   {20, 20}, {21, 21}, {22, 22}, {23, 23}, {24, 24},
                                   {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2},
                                   {5, 3}, {5, 4}, {22, 10}, {22, 11}, {22, 13},
                                   {20, 14}, {21, 14}, {22, 14}}));
    // Reading is clipped too: the point is inside the bitmap but in neither rectangle.
    EXPECT_EQ(dc.GetPixel(15, 15), DrawContext::kInvalidColor);
}

// Many rectangles in one call fill what FillRect of each in its colour, in
// order, fills: in the text mode with no clip, under a clip region and under
// a mapping; overlapping, partly outside the bitmap, empty and inverted.
TEST(DrawSolidRectsTest, FillWhatFillRectOfEachInTurnFills)
{
    // The first two overlap at (7, 4) and (8, 4), where the second colour must win, so the order
    // of painting counts. The fourth and fifth to sixth entries run past the corner, have no
    // width, and have left and right reversed.
    const std::vector<Rect> rects = {{2, 3, 9, 5},   {7, 4, 12, 20}, {-5, -5, 3, 2}, {35, 25, 60, 40},
                                     {10, 10, 10, 15}, {20, 8, 15, 12}, {0, 29, 40, 30}};
    // Matched to the rectangles by index, so both lists need the same length.
    const std::vector<ColorRef> colours = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12),
                                           Rgb(13, 14, 15), Rgb(16, 17, 18), Rgb(19, 20, 21)};
    const struct {
        const char* name;
        void (*setUp)(DrawContext&);
    } cases[] = {
        {"text mode", [](DrawContext&) {}},
        {"clip region",
         [](DrawContext& dc) {
             Region clip(Rect{0, 0, 8, 30});
             clip.Add({10, 3, 40, 12});
             dc.SetClipRegion(clip);
         }},
        {"anisotropic mapping",
         [](DrawContext& dc) {
             dc.SetMapMode(MapMode::Anisotropic);
             // The scales are 1.7 and 1.3, so edges fall between pixels and must be rounded alike
             // by both calls: x = 9 lands on 15.3 and becomes 15.
             dc.SetWindowExt(10, 10);
             dc.SetViewportExt(17, 13);
         }},
    };
    for (const auto& c : cases) {
        Bitmap one{40, 30, PixelFromColor(kPaper)};
        DrawContext oneDc{&one};
        c.setUp(oneDc);
        for (std::size_t i = 0; i < rects.size(); ++i)
            oneDc.FillRect(rects[i], Brush::Solid(colours[i]));

        Bitmap all{40, 30, PixelFromColor(kPaper)};
        DrawContext allDc{&all};
        c.setUp(allDc);
        allDc.FillSolidRects(rects, colours);
        EXPECT_TRUE(all == one) << c.name;
        // Guards against a pass in which both calls painted nothing.
        EXPECT_FALSE(all == (Bitmap{40, 30, PixelFromColor(kPaper)})) << c.name;
    }
}

// A band of stripes fills what FillSolidRects of its one-pixel-wide
// rectangles fills, in every mode: partly outside the bitmap on both sides,
// under a clip region of two rectangles, under a mapping that widens and
// one that flips; a band of no rows fills nothing.
TEST(DrawStripesTest, FillWhatTheirOnePixelRectanglesFill)
{
    std::vector<ColorRef> colours;
    // Each stripe has its own colour, so one that is shifted or swapped shows. The largest value,
    // 3 x 47 = 141, fits in a byte.
    for (int i = 0; i < 48; ++i)
        colours.push_back(Rgb(static_cast<unsigned char>(i), static_cast<unsigned char>(3 * i), 7));
    const struct {
        const char* name;
        // The band is 48 stripes wide on a bitmap of 40 columns: from left = -5 it runs to x = 42
        // and so passes both sides.
        int left, top, bottom;
        void (*setUp)(DrawContext&);
    } cases[] = {
        {"text mode, inside", 4, 3, 9, [](DrawContext&) {}},
        {"text mode, past both sides and the bottom", -5, 26, 40, [](DrawContext&) {}},
        {"one row", 0, 29, 30, [](DrawContext&) {}},
        {"no rows", 2, 8, 8, [](DrawContext&) {}},
        {"clip region", -3, 1, 28,
         [](DrawContext& dc) {
             Region clip(Rect{0, 0, 8, 30});
             clip.Add({10, 3, 40, 12});
             dc.SetClipRegion(clip);
         }},
        {"anisotropic mapping", 1, 2, 11,
         [](DrawContext& dc) {
             dc.SetMapMode(MapMode::Anisotropic);
             dc.SetWindowExt(10, 10);
             // Stripes come out unequally wide: the edges 1, 2 and 3 map to 1.7, 3.4 and 5.1,
             // rounded 2, 3 and 5.
             dc.SetViewportExt(17, 13);
         }},
        {"flipped mapping", 1, 2, 11,
         [](DrawContext& dc) {
             dc.SetMapMode(MapMode::Anisotropic);
             dc.SetWindowExt(10, 10);
             dc.SetViewportExt(-7, 9);
             // The origin at the last column brings the mirrored band into view. Logical x = 1 and
             // x = 2 both round to column 38 and x = 3 to 37, so the stripes run leftwards and
             // neighbouring edges can coincide.
             dc.SetViewportOrg(39, 0);
         }},
    };
    for (const auto& c : cases) {
        std::vector<Rect> rects;
        // The reference: one rectangle per colour, one logical unit wide, side by side.
        for (int i = 0; i < static_cast<int>(colours.size()); ++i)
            rects.push_back({c.left + i, c.top, c.left + i + 1, c.bottom});
        Bitmap cells{40, 30, PixelFromColor(kPaper)};
        DrawContext cellsDc{&cells};
        c.setUp(cellsDc);
        cellsDc.FillSolidRects(rects, colours);

        Bitmap band{40, 30, PixelFromColor(kPaper)};
        DrawContext bandDc{&band};
        c.setUp(bandDc);
        bandDc.FillStripes(c.left, c.top, c.bottom, colours);
        EXPECT_TRUE(band == cells) << c.name;
        // The band may equal untouched paper in the case without rows and must differ from it in
        // the others.
        EXPECT_EQ(band == (Bitmap{40, 30, PixelFromColor(kPaper)}), c.top == c.bottom) << c.name;
    }
}

TEST_F(DrawTest, AnEmptyClipRegionShowsNothingAndClearingItShowsAll)
{
    // An empty region is not the same as having none: it hides all drawing until ClearClipRegion
    // removes it.
    dc.SetClipRegion(Region());
    dc.FillRect({0, 0, 40, 30}, Brush::Solid(kFill));
    dc.SetPixel(3, 3, kInk);
    EXPECT_TRUE(Changed().empty());
    dc.ClearClipRegion();
    dc.SetPixel(3, 3, kInk);
    EXPECT_EQ(Changed(), (PixelSet{{3, 3}}));
}

TEST(DrawMappingTest, AnisotropicMappingScalesAndRoundsToNearest)
{
    // No bitmap is needed, as LogicalToDevice works from the mapping alone.
    DrawContext dc;
    dc.SetMapMode(MapMode::Anisotropic);
    // The scales are 3520 / 1280 = 2.75 and 2640 / 800 = 3.3, applied before the viewport origin
    // is added: (60, 50) becomes 165 + 528 and 165 + 264.
    dc.SetWindowExt(1280, 800);
    dc.SetViewportExt(3520, 2640);
    dc.SetViewportOrg(528, 264);
    EXPECT_EQ(dc.LogicalToDevice(0, 0), (Point{528, 264}));
    EXPECT_EQ(dc.LogicalToDevice(1280, 800), (Point{4048, 2904}));
    EXPECT_EQ(dc.LogicalToDevice(1, 1), (Point{531, 267}));     // 2.75, 3.3
    EXPECT_EQ(dc.LogicalToDevice(2, 2), (Point{534, 271}));     // 5.5, 6.6
    // Halves round away from zero before the origin is added: -5.5 becomes -6 and gives 522, as
    // 5.5 became 6 and gave 534.
    EXPECT_EQ(dc.LogicalToDevice(-2, -1), (Point{522, 261}));   // -5.5, -3.3
    EXPECT_EQ(dc.LogicalToDevice(60, 50), (Point{693, 429}));
    // The window origin is subtracted before scaling, so this point now lands on the viewport
    // origin.
    dc.SetWindowOrg(100, 100);
    EXPECT_EQ(dc.LogicalToDevice(100, 100), (Point{528, 264}));
    // The text mode leaves both origins and extents out of account, though they were set above.
    dc.SetMapMode(MapMode::Text);
    EXPECT_EQ(dc.LogicalToDevice(60, 50), (Point{60, 50}));
}

TEST_F(DrawTest, RectanglesAndPensScaleUnderTheAnisotropicMapping)
{
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(30, 20);
    dc.SetViewportOrg(1, 2);
    // Scaled by 3 and 2 and moved by (1, 2), the corners become (1, 2) and (7, 4), with right and
    // bottom still exclusive.
    dc.FillRect({0, 0, 2, 1}, Brush::Solid(kFill));
    EXPECT_EQ(Changed(), Block(1, 2, 7, 4));
    // The height is the bitmap's own and does not follow the mapping.
    EXPECT_EQ(dc.DeviceHeight(), 30);

    // A width-1 pen is 2 device rows across a horizontal line (10 -> 20) and
    // 3 device columns across a vertical one (10 -> 30), centred on the line.
    bitmap.Fill(PixelFromColor(kPaper));
    dc.SelectPen({PenStyle::Solid, 1, kInk});
    Line({1, 5}, {4, 5});        // device (4, 12) to (13, 12)
    Line({10, 1}, {10, 3});      // device (31, 4) to (31, 8)
    // Two rows cannot be centred evenly: they are the line's row 12 and the one below. Three
    // columns lie around column 31. The end points stay left out, at x = 13 and y = 8.
    PixelSet expected = Block(4, 12, 13, 14);
    expected.merge(Block(30, 4, 33, 8));
    EXPECT_EQ(Changed(), expected);

    // The thinnest pen stays one pixel.
    bitmap.Fill(PixelFromColor(kPaper));
    dc.SelectPen({PenStyle::Solid, 0, kInk});
    Line({1, 5}, {4, 5});
    EXPECT_EQ(Changed(), Block(4, 12, 13, 13));
}

TEST_F(DrawTest, BitBltCopiesDevicePixelsClippedToBothBitmapsAndTheRegion)
{
    // Source values run from 1 to 0x508 and are all different, so each copied pixel names its
    // origin and none equals the paper colour.
    Bitmap source(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            source.Set(x, y, static_cast<Pixel>(0x100 * y + x + 1));
    DrawContext from(&source);
    dc.SetClipRegion(Region(Rect{0, 0, 38, 30}));

    // Asked for 10 x 10 from (2, 1): only 6 x 5 exist in the source; the
    // target block also runs past the clip at x = 38.
    dc.BitBlt(34, 20, 10, 10, from, 2, 1);
    // Six columns from x = 34 would reach 40, but the clip ends at 38, which leaves four columns
    // of five rows.
    PixelSet expected = Block(34, 20, 38, 25);
    EXPECT_EQ(Changed(), expected);
    EXPECT_EQ(bitmap.At(34, 20), source.At(2, 1));
    EXPECT_EQ(bitmap.At(37, 24), source.At(5, 5));

    // A source origin left of the bitmap shifts nothing: pixels keep their place.
    bitmap.Fill(PixelFromColor(kPaper));
    // Source columns -2 and -1 do not exist, so the first two target columns keep the paper and
    // source column 0 lands at x = 2.
    dc.BitBlt(0, 0, 4, 2, from, -2, 0);
    EXPECT_EQ(Changed(), Block(2, 0, 4, 2));
    EXPECT_EQ(bitmap.At(2, 0), source.At(0, 0));
}

TEST_F(DrawTest, BitBltWithinOneBitmapReadsTheOldPixels)
{
    // Pixel x holds x + 1, so a value tells which column it came from.
    for (int x = 0; x < 40; ++x)
        bitmap.Set(x, 0, static_cast<Pixel>(x + 1));
    Region clip(Rect{0, 0, 20, 1});
    clip.Add({25, 0, 40, 1});
    dc.SetClipRegion(clip);
    // Source and target overlap, shifted by 3. Copying left to right in place would read pixels
    // already overwritten and repeat the first three values along the row.
    dc.BitBlt(3, 0, 40, 1, dc, 0, 0);
    for (int x = 0; x < 40; ++x) {
        const bool inside = clip.Contains(x, 0) && x >= 3;
        // A copied pixel holds the value of column x - 3, which is x - 2. Columns 0 to 2 and the
        // gap from 20 to 24 keep their own.
        EXPECT_EQ(bitmap.At(x, 0), static_cast<Pixel>(inside ? x - 2 : x + 1)) << x;
    }
}

TEST(DrawDeviceTest, AContextWithoutABitmapDrawsNothing)
{
    DrawContext empty;
    EXPECT_FALSE(empty.HasDevice());
    Bitmap bitmap(4, 4);
    // Without a device the bitmap is not taken, as the null from GetBitmap confirms; the calls
    // that follow must do nothing and leave it black.
    EXPECT_EQ(empty.SelectBitmap(&bitmap), nullptr);
    EXPECT_EQ(empty.GetBitmap(), nullptr);
    empty.SetPixel(1, 1, kInk);
    empty.MoveTo(0, 0);
    empty.LineTo(3, 3);
    empty.Rectangle(0, 0, 4, 4);
    empty.FillRect({0, 0, 4, 4}, Brush::Solid(kInk));
    empty.TextOut(0, 0, "x");
    EXPECT_EQ(empty.GetPixel(1, 1), DrawContext::kInvalidColor);
    EXPECT_EQ(empty.DeviceHeight(), 0);
    EXPECT_EQ(bitmap, Bitmap(4, 4));

    // From here the context accepts a bitmap. Selecting returns the one selected before, so the
    // first call gives null and the last hands back the bitmap.
    empty.AttachDevice();
    EXPECT_TRUE(empty.HasDevice());
    EXPECT_EQ(empty.SelectBitmap(&bitmap), nullptr);
    empty.SetPixel(1, 1, kInk);
    EXPECT_EQ(bitmap.ColorAt(1, 1), kInk);
    EXPECT_EQ(empty.SelectBitmap(nullptr), &bitmap);
    EXPECT_TRUE(DrawContext(&bitmap).HasDevice());
}

TEST(DrawDeviceTest, SelectingReturnsWhatWasSelected)
{
    DrawContext dc;
    const Pen red{PenStyle::Solid, 1, kInk};
    // Returning the former pen lets a caller put it back afterwards; a new context starts with the
    // stock black pen and white brush.
    EXPECT_EQ(dc.SelectPen(red), DrawContext::StockBlackPen());
    EXPECT_EQ(dc.SelectPen(DrawContext::StockBlackPen()), red);
    EXPECT_EQ(dc.SelectBrush(Brush::Hollow()), DrawContext::StockWhiteBrush());
    EXPECT_EQ(dc.CurrentBrush(), Brush::Hollow());
}
