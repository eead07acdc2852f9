// The screen layout worked by hand at a few client sizes: the split, the
// plot P, the time panel Q, the live scroll area of Q and the column edges.

#include "display/Layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LayoutCase {
    const char* name;
    platform::Rect client;
    bool timePanel;
    int split;
    platform::Rect plot, panel, panelScroll;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

class ScreenLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayout, PlacesThePlotAndThePanel)
{
    const LayoutCase& c = GetParam();
    const display::Layout l = display::ComputeLayout(c.client, false, c.timePanel);
    EXPECT_EQ(l.lh, 18);
    EXPECT_EQ(l.split, c.split);
    EXPECT_EQ(l.plot, c.plot);
    EXPECT_EQ(l.panel, c.panel);
    EXPECT_EQ(l.PanelScrollArea(), c.panelScroll);
    EXPECT_EQ(l.w, c.plot.right - c.plot.left);
    EXPECT_EQ(l.hq, c.panel.bottom - c.panel.top);
}

// 620 x 507: S = 4 * 507 / 5 = 405 (2028 / 5 truncated).
// 800 x 600 at (10, 20): S = 20 + 2400 / 5 = 500.
// Without the panel S is the bottom, and Q is the empty band under P.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
    testing::Values(
        LayoutCase{"w620h507_panel", {0, 0, 620, 507}, true, 405,
                   {60, 50, 560, 355}, {60, 405, 560, 457}, {60, 405, 559, 457}},
        LayoutCase{"w620h507_no_panel", {0, 0, 620, 507}, false, 507,
                   {60, 50, 560, 457}, {60, 507, 560, 457}, {60, 507, 559, 457}},
        LayoutCase{"w800h600_offset_panel", {10, 20, 810, 620}, true, 500,
                   {70, 70, 750, 450}, {70, 500, 750, 570}, {70, 500, 749, 570}}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// The left edge of column c is P.left + trunc(W * c * 0.002), the integer
// product first: for W = 250, 495 columns end at 123750 * 0.002 = 247.5.
TEST(ScreenLayout, ColumnEdgesTruncateTheScaledProduct)
{
    struct Case {
        int plotWidth, column, x;
    };
    const Case cases[] = {
        {500, 495, 60 + 495}, {500, 500, 60 + 500}, {250, 495, 60 + 247}, {250, 500, 60 + 250},
        {99, 495, 60 + 98},   {99, 500, 60 + 99},   {99, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W = " << c.plotWidth << ", column " << c.column);
        const display::Layout l = display::ComputeLayout({0, 0, c.plotWidth + 120, 507}, false, false);
        ASSERT_EQ(l.w, c.plotWidth);
        EXPECT_EQ(l.ColumnX(c.column), c.x);
    }
}

} // namespace
