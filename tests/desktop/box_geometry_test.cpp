// Boxes in the picture's pixels, on a plot of 500 x 407 pixels showing
// 0 to 10 s and rows 10 Hz apart from 0 Hz: one pixel is 20 ms and 10 Hz.
#include "desktop/BoxGeometry.h"

#include <gtest/gtest.h>

namespace {

platform::PictureAxes Axes()
{
    platform::PictureAxes a;
    a.plot = {60, 50, 560, 457};
    a.startSeconds = 0.0;
    a.endSeconds = 10.0;
    for (int r = 0; r < 407; ++r)
        a.rowHz.push_back(10.0 * r);
    // Half a row above the highest row, 4060 Hz; boxes are cut off here.
    a.topHz = 4065.0;
    return a;
}

TEST(BoxGeometry, ABoxBetweenTwoPointsIsOrderedAndKeptWithinTheStretchAndBand)
{
    const struct {
        const char* name;
        platform::Point a, b;
        platform::PictureBox box;
    } cases[] = {
        {"dragged down and right", {110, 357}, {160, 307}, {1.0, 2.0, 1000.0, 1500.0, {}}},
        {"dragged up and left", {160, 307}, {110, 357}, {1.0, 2.0, 1000.0, 1500.0, {}}},
        {"past the plot's edges", {40, 470}, {600, 20}, {0.0, 10.0, 0.0, 4065.0, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop::BoxBetween(c.a, c.b, Axes()), c.box);
    }
}

TEST(BoxGeometry, TheMouseGripsAnEdgeWithinThreePixelsAndTheInsideElsewhere)
{
    const std::vector<platform::PictureBox> boxes = {{1.0, 2.0, 1000.0, 1500.0, {}}};
    const platform::Rect r = desktop::PixelsOf(boxes.front(), Axes());
    // The higher frequency gives the smaller y: 1500 Hz is the top at 307, 1000 Hz the bottom at
    // 357.
    EXPECT_EQ(r, (platform::Rect{110, 307, 160, 357}));
    const struct {
        const char* name;
        platform::Point at;
        int index;
        unsigned edges;
    } cases[] = {
        {"inside", {135, 330}, 0, desktop::kWholeBox},
        {"left edge, 3 px out", {107, 330}, 0, desktop::kEdgeLeft},
        {"right edge", {161, 330}, 0, desktop::kEdgeRight},
        {"top right corner", {160, 307}, 0, desktop::kEdgeRight | desktop::kEdgeTop},
        {"bottom edge", {135, 359}, 0, desktop::kEdgeBottom},
        {"4 px out", {106, 330}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A corner reports both of its edges as combined bits, and a miss gives index -1 with no
        // edges.
        const desktop::BoxHit hit = desktop::HitBox(boxes, Axes(), c.at);
        EXPECT_EQ(hit.index, c.index);
        EXPECT_EQ(hit.edges, c.edges);
    }
}

TEST(BoxGeometry, ADragMovesTheGrippedEdgesAndAWholeBoxStopsAtTheLimitsKeepingItsSize)
{
    const platform::PictureBox box = {1.0, 2.0, 1000.0, 1500.0, "a"};
    const struct {
        const char* name;
        unsigned edges;
        platform::Point to;   // from (135, 330)
        platform::PictureBox moved;
    } cases[] = {
        {"whole, 1 s on and 100 Hz up", desktop::kWholeBox, {185, 320}, {2.0, 3.0, 1100.0, 1600.0, "a"}},
        {"whole, far left and down", desktop::kWholeBox, {0, 470}, {0.0, 1.0, 0.0, 500.0, "a"}},
        {"right edge on", desktop::kEdgeRight, {160, 330}, {1.0, 2.5, 1000.0, 1500.0, "a"}},
        {"left edge past the right", desktop::kEdgeLeft, {210, 330}, {2.0, 2.5, 1000.0, 1500.0, "a"}},
        {"top edge above the band", desktop::kEdgeTop, {135, 0}, {1.0, 2.0, 1000.0, 4065.0, "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The edges move by the distance dragged, not to the pointer. The left edge dragged 75 px
        // goes from 1.0 to 2.5 s, past the right one at 2.0, and the two swap to give 2.0 to 2.5.
        // The box's text "a" is kept.
        EXPECT_EQ(desktop::DraggedBox(box, c.edges, {135, 330}, c.to, Axes()), c.moved);
    }
}

} // namespace
