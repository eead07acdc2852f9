/*
 * Checks how a window keeps its surface and its invalid region in step. Most tests first call
 * ValidateAll, because a new window starts wholly invalid and that would hide what a later call
 * adds. They then invalidate, paint, scroll or resize, and compare the region with one built by
 * hand. The scrolling tests number the surface pixels beforehand, so each value tells where a
 * pixel came from.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Differs from the black of a new surface, so copied pixels can be told from untouched ones.
constexpr Pixel kPicture = 0x00405060;

// Gives every surface pixel its own value, so moved pixels can be traced.
void Number(Window& window)
{
    Bitmap& s = window.Surface();
    // The added 1 keeps pixel (0, 0) apart from black. Values are unique as long as the width
    // stays within 1000: (13, 10) gets 10014.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Set(x, y, static_cast<Pixel>(y * 1000 + x + 1));
}

// Must use the same formula as Number, since the tests compare surface pixels with it.
Pixel Numbered(int x, int y)
{
    return static_cast<Pixel>(y * 1000 + x + 1);
}

} // namespace

TEST(WindowTest, ANewWindowIsBlackAndWholeInvalid)
{
    Window window(30, 20);
    EXPECT_EQ(window.GetClientRect(), (Rect{0, 0, 30, 20}));
    EXPECT_EQ(window.Surface(), Bitmap(30, 20, 0));
    EXPECT_EQ(window.InvalidRegion(), Region(Rect{0, 0, 30, 20}));
    window.ValidateAll();
    EXPECT_FALSE(window.NeedsPaint());
}

TEST(WindowTest, InvalidateRectIsClippedToTheClient)
{
    Window window(30, 20);
    window.ValidateAll();
    // Sticks out above and to the right, so {25, 0, 30, 3} is left of it. The next rectangle lies
    // wholly outside and must add nothing.
    window.InvalidateRect({25, -5, 40, 3});
    window.InvalidateRect({50, 50, 60, 60});
    EXPECT_EQ(window.InvalidRegion(), Region(Rect{25, 0, 30, 3}));
    window.Invalidate();
    EXPECT_EQ(window.InvalidRegion(), Region(Rect{0, 0, 30, 20}));
}

TEST(WindowTest, APaintDrawsOnlyInsideTheUpdateRegionAndValidatesIt)
{
    Window window(30, 20);
    window.ValidateAll();
    window.InvalidateRect({10, 0, 13, 20});

    PaintScope paint = window.BeginPaint();
    EXPECT_EQ(paint.UpdateRegion(), Region(Rect{10, 0, 13, 20}));
    // The region is already cleared by BeginPaint, before anything is drawn; the scope keeps its
    // own copy for clipping.
    EXPECT_FALSE(window.NeedsPaint());
    // The whole picture is built off screen and copied in one block.
    Bitmap picture(30, 20, kPicture);
    DrawContext memory(&picture);
    // Asks for the whole client, yet only columns 10 to 12 may change, because the paint context
    // is clipped to the update region.
    paint.Context().BitBlt(0, 0, 30, 20, memory, 0, 0);
    window.EndPaint(paint);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(window.Surface().At(x, y), x >= 10 && x < 13 ? kPicture : 0u) << x << "," << y;

    // After the paint has ended its context reaches nothing.
    paint.Context().SetPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(window.Surface().At(0, 0), 0u);
}

TEST(WindowTest, AClientContextIsNotClipped)
{
    Window window(30, 20);
    DrawContext dc = window.ClientContext();
    dc.FillRect({0, 0, 30, 20}, Brush::Solid(Rgb(1, 2, 3)));
    EXPECT_EQ(window.Surface(), Bitmap(30, 20, 0x010203));
    // Drawing through a client context does not validate: the window stays as invalid as it was
    // when created.
    EXPECT_EQ(window.InvalidRegion(), Region(Rect{0, 0, 30, 20}));
}

// One scroll of a 30 by 20 window and the strip it must leave invalid.
struct ScrollCase {
    int dx;
    int dy;
    Rect uncovered;
};

class WindowScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(WindowScrollTest, PixelsMoveAndTheUncoveredStripBecomesInvalid)
{
    const ScrollCase c = GetParam();
    Window window(30, 20);
    Number(window);
    window.ValidateAll();
    window.ScrollWindow(c.dx, c.dy);

    EXPECT_EQ(window.InvalidRegion(), Region(c.uncovered));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // Traces each pixel back to its source. With dx = -5, x = 0 comes from 5, while x = 25
            // would come from 30, outside the window, and its contents are left unchecked.
            const int sx = x - c.dx;
            const int sy = y - c.dy;
            if (sx >= 0 && sx < 30 && sy >= 0 && sy < 20) {
                ASSERT_EQ(window.Surface().At(x, y), Numbered(sx, sy)) << x << "," << y;
            }
        }
}

// One case per direction, plus a shift of 40 that exceeds the width of 30, so no pixel survives
// and the whole client becomes invalid.
INSTANTIATE_TEST_SUITE_P(Directions, WindowScrollTest,
                         ::testing::Values(ScrollCase{-5, 0, {25, 0, 30, 20}},
                                           ScrollCase{4, 0, {0, 0, 4, 20}},
                                           ScrollCase{0, -3, {0, 17, 30, 20}},
                                           ScrollCase{0, 6, {0, 0, 30, 6}},
                                           ScrollCase{-40, 0, {0, 0, 30, 20}}));

TEST(WindowTest, ScrollingCarriesTheInvalidRegionAlong)
{
    Window window(30, 20);
    window.ValidateAll();
    window.InvalidateRect({8, 2, 12, 6});
    window.InvalidateRect({0, 10, 3, 12});   // leaves the client
    window.ScrollWindow(-5, 1);

    // The first rectangle moved by (-5, 1). The second ends up at {-5, 11, -2, 13}, off the
    // client, and leaves no trace.
    Region expected(Rect{3, 3, 7, 7});
    expected.Add({25, 0, 30, 20});
    // The strips uncovered at the right and the top overlap in the corner; adding them to a region
    // counts those pixels once.
    expected.Add({0, 0, 30, 1});
    EXPECT_EQ(window.InvalidRegion(), expected);
}

TEST(WindowTest, ResizingLosesTheContentsAndInvalidatesAll)
{
    Window window(30, 20);
    // Fills the surface with non-zero values, so the comparison with black shows that the old
    // contents are gone.
    Number(window);
    window.ValidateAll();
    window.Resize(12, 40);
    EXPECT_EQ(window.GetClientRect(), (Rect{0, 0, 12, 40}));
    EXPECT_EQ(window.Surface(), Bitmap(12, 40, 0));
    EXPECT_EQ(window.InvalidRegion(), Region(Rect{0, 0, 12, 40}));
}

// A scroll of one rectangle: only its pixels move, only the clip's change,
// and only the part it uncovers (and what was invalid in it) waits to be painted.
TEST(WindowTest, ScrollingARectangleMovesOnlyItsPixels)
{
    Window window(40, 30);
    Number(window);
    window.ValidateAll();
    window.InvalidateRect({0, 0, 5, 5});      // outside: stays where it is
    window.InvalidateRect({20, 12, 22, 14});  // inside: moves with the pixels
    const Rect p{10, 10, 30, 20};
    // The same rectangle is passed twice, as the area to move and as the clip. Pixels shifted past
    // its left edge are therefore dropped, and (9, 15) keeps its number.
    window.ScrollWindow(-3, 0, p, p);

    EXPECT_EQ(window.Surface().At(10, 10), Numbered(13, 10));
    EXPECT_EQ(window.Surface().At(26, 19), Numbered(29, 19));
    EXPECT_EQ(window.Surface().At(27, 15), Numbered(27, 15));   // uncovered: stale until painted
    EXPECT_EQ(window.Surface().At(9, 15), Numbered(9, 15));
    EXPECT_EQ(window.Surface().At(30, 15), Numbered(30, 15));
    EXPECT_EQ(window.Surface().At(15, 9), Numbered(15, 9));

    Region expected({0, 0, 5, 5});
    // The inner invalid rectangle moved 3 to the left; the strip added next is the three columns
    // the scroll uncovered.
    expected.Add({17, 12, 19, 14});
    expected.Add({27, 10, 30, 20});
    EXPECT_EQ(window.InvalidRegion(), expected);
}

TEST(WindowTest, ScrollingARectangleDownwardsCopiesRowsWithoutSmearing)
{
    Window window(20, 20);
    Number(window);
    window.ValidateAll();
    const Rect r{2, 2, 18, 18};
    // Source and target overlap, and the target lies lower. Copying from the top row down would
    // overwrite rows still to be read and repeat the upper ones.
    window.ScrollWindow(1, 3, r, r);
    // Starts at the first pixel whose source is inside r: 2 + 3 = 5 for y and 2 + 1 = 3 for x.
    for (int y = 5; y < 18; ++y)
        for (int x = 3; x < 18; ++x)
            ASSERT_EQ(window.Surface().At(x, y), Numbered(x - 1, y - 3)) << x << "," << y;
    // The uncovered part is L-shaped: three full rows at the top, then one column at the left
    // below them.
    Region expected({2, 2, 18, 5});
    expected.Add({2, 5, 3, 18});
    EXPECT_EQ(window.InvalidRegion(), expected);
}
