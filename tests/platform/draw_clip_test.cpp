// Lines whose end points lie far outside the bitmap: only the visible part is
// walked, and it sets exactly the pixels the whole walk would.

#include "platform/gfx/DrawContext.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform;

namespace {

constexpr Pixel kPaper = 0x000A141E;
constexpr ColorRef kInk = 0x0000C8;

// The end points are in the small bitmap's coordinates; the test shifts them for the large one.
struct ClipCase {
    const char* name;
    Point from, to;
    Pen pen;
};

class ClippedLine : public ::testing::TestWithParam<ClipCase> {};

// The same line on a bitmap large enough to hold all of it, shifted so that
// the small bitmap is its window at (kShift, kShift).
TEST_P(ClippedLine, SetsThePixelsOfTheWholeWalk)
{
    // The large bitmap is the small one with 400 pixels added on each side (40 + 800 by 30 + 800).
    // It holds x from -400 to 439 and y from -400 to 429, so the end points of a case must stay
    // within these or the large walk is clipped as well.
    constexpr int kShift = 400;
    const ClipCase& c = GetParam();
    Bitmap small(40, 30, kPaper);
    Bitmap large(840, 830, kPaper);
    DrawContext smallDc(&small);
    DrawContext largeDc(&large);
    smallDc.SelectPen(c.pen);
    largeDc.SelectPen(c.pen);
    smallDc.MoveTo(c.from.x, c.from.y);
    smallDc.LineTo(c.to.x, c.to.y);
    largeDc.MoveTo(c.from.x + kShift, c.from.y + kShift);
    largeDc.LineTo(c.to.x + kShift, c.to.y + kShift);
    // Compares untouched pixels too, so a pixel set too many fails just as a missing one does.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(small.At(x, y), large.At(x + kShift, y + kShift)) << x << "," << y;
}

const Pen kThin{PenStyle::Solid, 0, kInk};
const Pen kWide{PenStyle::Solid, 3, kInk};
const Pen kDotted{PenStyle::Dot, 0, kInk};

// The dotted cases show that steps before the edge still count in the pattern of three on, three
// off: from x = -333 the bitmap's column 0 is step 333, which leaves 3 when divided by 6 and so
// begins a gap, and ink starts at column 3. The wide line at y = -1 lies outside, yet its three
// rows reach row 0. The line that misses is still at y = 45 where it passes x = 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClippedLine,
    ::testing::Values(ClipCase{"SteepFromInside", {10, 10}, {13, 390}, kThin},
                      ClipCase{"SteepUpFromInside", {10, 10}, {-7, -390}, kThin},
                      ClipCase{"FlatThroughFromLeft", {-300, 5}, {300, 25}, kThin},
                      ClipCase{"FlatThroughFromRight", {300, 25}, {-300, 5}, kThin},
                      ClipCase{"DiagonalCorner", {-50, -60}, {80, 70}, kThin},
                      ClipCase{"MissesTheBitmap", {-100, 50}, {100, 40}, kThin},
                      ClipCase{"GrazesTheBottomEdge", {-200, 35}, {200, 25}, kThin},
                      ClipCase{"HorizontalThrough", {-300, 12}, {300, 12}, kThin},
                      ClipCase{"VerticalThrough", {17, 380}, {17, -380}, kThin},
                      ClipCase{"WidePenThroughEdges", {-300, -1}, {300, 30}, kWide},
                      ClipCase{"WideHorizontalJustOutside", {-300, -1}, {300, -1}, kWide},
                      ClipCase{"DottedFromFarAway", {-333, 3}, {90, 27}, kDotted},
                      ClipCase{"DottedSteep", {20, -371}, {25, 200}, kDotted}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FarLine, ASampleNearABillionDrawsTheVisiblePartAtOnce)
{
    Bitmap bitmap(40, 30, kPaper);
    DrawContext dc(&bitmap);
    dc.SelectPen(kThin);
    dc.MoveTo(10, 10);
    dc.LineTo(11, 1000000000);   // half a billion steps before the line moves right
    // Column 10 is inked from the start row to the bottom edge, and nothing else is.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(bitmap.At(x, y) != kPaper, x == 10 && y >= 10) << x << "," << y;
}

TEST(FarLine, EndPointsAtTheEndsOfTheIntRangeDoNotOverflow)
{
    // The distance between these ends is 4294967295, more than an int holds, so the differences
    // must be worked out in a wider type.
    Bitmap bitmap(40, 30, kPaper);
    DrawContext dc(&bitmap);
    dc.SelectPen(kThin);
    dc.MoveTo(INT_MIN, INT_MIN);
    dc.LineTo(INT_MAX, INT_MAX);   // the diagonal through the origin
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(bitmap.At(i, i), kPaper) << i;
    // The same extreme along one axis and from right to left; the row must be inked across the
    // whole width.
    dc.MoveTo(INT_MAX, 15);
    dc.LineTo(INT_MIN, 15);
    for (int x = 0; x < 40; ++x)
        EXPECT_NE(bitmap.At(x, 15), kPaper) << x;
}

TEST(FarLine, TheClipRegionBoundsTheWalkToo)
{
    Bitmap bitmap(40, 30, kPaper);
    DrawContext dc(&bitmap);
    dc.SelectPen(kThin);
    // The right edge is exclusive, so of two million steps just columns 5, 6 and 7 show.
    dc.SetClipRegion(Region(Rect{5, 0, 8, 30}));
    dc.MoveTo(-1000000, 12);
    dc.LineTo(1000000, 12);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(bitmap.At(x, 12) != kPaper, x >= 5 && x < 8) << x;
}

} // namespace
