/*
 * Checks the region's set arithmetic by its pixels and by its list of rectangles. The random test
 * applies each operation to a region and to a plain grid of booleans, then compares the two pixel
 * by pixel. After each step it also requires disjoint, non-empty rectangles and equality with a
 * region rebuilt from single pixels. The remaining tests pin down single cases with fixed
 * coordinates: merging, holes, empty input and offsets.
 */
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using platform::Rect;
using platform::Region;

namespace {

// A reference pixel set on a small grid, to check the region against.
constexpr int kSize = 24;
using Grid = std::array<std::array<bool, kSize>, kSize>;

// The op codes are shared with the overload below and must stay in step: 0 adds, 1 subtracts, 2
// intersects. Intersection has to visit pixels outside r too, since those are the ones it clears.
void Apply(Grid& grid, const Rect& r, int op)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool in = r.Contains(x, y);
            bool& cell = grid[y][x];
            if (op == 0) cell = cell || in;
            if (op == 1) cell = cell && !in;
            if (op == 2) cell = cell && in;
        }
}

void Apply(Region& region, const Rect& r, int op)
{
    if (op == 0) region.Add(r);
    if (op == 1) region.Subtract(r);
    if (op == 2) region.IntersectWith(r);
}

void ExpectSamePixels(const Region& region, const Grid& grid)
{
    // Runs one pixel past the grid on each side to catch a region that leaks over the edge. The
    // range tests in expected come before grid[y][x], so the array is not indexed with -1 or
    // kSize.
    for (int y = -1; y <= kSize; ++y)
        for (int x = -1; x <= kSize; ++x) {
            const bool expected = x >= 0 && y >= 0 && x < kSize && y < kSize && grid[y][x];
            ASSERT_EQ(region.Contains(x, y), expected) << "pixel " << x << "," << y;
        }
}

void ExpectDisjoint(const Region& region)
{
    const auto& rects = region.Rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].IsEmpty());
        // Starting at i + 1 tests each pair once and keeps a rectangle from being compared with
        // itself.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(rects[i].Intersected(rects[j]).IsEmpty());
    }
}

// The region holding exactly the set pixels of the grid, built row by row.
Region FromGrid(const Grid& grid)
{
    Region region;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (grid[y][x])
                region.Add({x, y, x + 1, y + 1});
    return region;
}

} // namespace

TEST(RegionTest, RandomOperationsMatchAReferencePixelSet)
{
    // The fixed seed makes a failure repeat with the same sequence of rectangles.
    std::mt19937 random(7);
    // Both ends are inclusive, so edges run from -2 to 26 and rectangles can stick out of the 24
    // pixel grid.
    std::uniform_int_distribution<int> coordinate(-2, kSize + 2);
    for (int round = 0; round < 20; ++round) {
        Region region;
        Grid grid{};
        for (int step = 0; step < 12; ++step) {
            int l = coordinate(random), r = coordinate(random);
            int t = coordinate(random), b = coordinate(random);
            // Sorting the edges avoids inverted rectangles, but equal edges remain possible and
            // feed empty ones into the operations.
            if (l > r) std::swap(l, r);
            if (t > b) std::swap(t, b);
            const Rect rect{l, t, r, b};
            // The first three steps add, so later subtractions and intersections usually have
            // something to work on.
            const int op = step < 3 ? 0 : static_cast<int>(random() % 3);
            Apply(grid, rect, op);
            Apply(region, rect, op);
            // Pixels outside the grid never get in: only what starts inside is kept.
            region.IntersectWith({0, 0, kSize, kSize});
            ExpectSamePixels(region, grid);
            ExpectDisjoint(region);
            // Canonical form: the same pixels built pixel by pixel compare equal.
            ASSERT_EQ(region, FromGrid(grid));
        }
    }
}

TEST(RegionTest, TouchingRectanglesMergeSoEqualSetsCompareEqual)
{
    Region stacked;
    stacked.Add({0, 5, 10, 10});
    stacked.Add({0, 0, 10, 5});
    Region sideBySide;
    sideBySide.Add({0, 0, 4, 10});
    sideBySide.Add({4, 0, 10, 10});
    EXPECT_EQ(stacked, Region(Rect{0, 0, 10, 10}));
    EXPECT_EQ(sideBySide, Region(Rect{0, 0, 10, 10}));
    EXPECT_EQ(stacked.Rects().size(), 1u);
}

TEST(RegionTest, SubtractingAHoleLeavesTheFrame)
{
    Region frame(Rect{0, 0, 10, 10});
    // Right and bottom edges are exclusive: the hole covers 3 to 6, so (6, 6) is out while (7, 5)
    // still belongs to the frame.
    frame.Subtract({3, 3, 7, 7});
    EXPECT_FALSE(frame.Contains(3, 3));
    EXPECT_FALSE(frame.Contains(6, 6));
    EXPECT_TRUE(frame.Contains(2, 5));
    EXPECT_TRUE(frame.Contains(7, 5));
    EXPECT_EQ(frame.Bounds(), (Rect{0, 0, 10, 10}));
    // Top band, left and right pieces of the middle band, bottom band.
    EXPECT_EQ(frame.Rects().size(), 4u);
}

TEST(RegionTest, EmptyRectanglesChangeNothingExceptIntersection)
{
    Region region(Rect{1, 1, 5, 5});
    // Zero width although the height is 6; the next rectangle is empty in the same way.
    region.Add({3, 3, 3, 9});
    region.Subtract({2, 2, 2, 4});
    EXPECT_EQ(region, Region(Rect{1, 1, 5, 5}));
    EXPECT_TRUE(Region(Rect{4, 4, 2, 8}).IsEmpty());
    // Shares no pixel with the region, which must then report the default rectangle as its bounds.
    region.IntersectWith({6, 6, 9, 9});
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.Bounds(), Rect{});
}

TEST(RegionTest, OffsetMovesEveryPixel)
{
    Region region(Rect{0, 0, 4, 2});
    region.Add({0, 2, 2, 4});
    region.Offset(10, -3);
    Region expected(Rect{10, -3, 14, -1});
    expected.Add({10, -1, 12, 1});
    EXPECT_EQ(region, expected);
    EXPECT_EQ(region.Bounds(), (Rect{10, -3, 14, 1}));
    EXPECT_TRUE(region.Contains(11, 0));
    // Moved back by the offset this is (3, 3), right of the lower rectangle, whereas (11, 0) comes
    // from (1, 3) inside it.
    EXPECT_FALSE(region.Contains(13, 0));
}
