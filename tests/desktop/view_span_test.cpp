// The span arithmetic of zooming and panning: each step on a file of
// 10000 frames from a span of 2000 at frame 4000, worked by hand.

#include "desktop/ViewSpan.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace desktop {

// Lives in namespace desktop, outside the unnamed one, so that GoogleTest finds it by argument
// lookup; a failing span then reads 4500+1000/10000: first frame, count, total.
std::ostream& operator<<(std::ostream& out, const ViewSpan& s)
{
    return out << s.First() << '+' << s.Count() << '/' << s.Total();
}

namespace {

// Pans and moves round to whole columns of count / 500 frames: 0.101 of 2003 is 202.3 frames, or
// 50.6 columns of 4, so the span moves by 51 columns, 204 frames. The file's end overrides the
// rounding: 7997 is not a whole number of columns from 4000, yet it is reached exactly.
TEST(ViewSpan, EachStepKeepsTheSpanInTheFileAndAtLeastAFrameAColumn)
{
    const ViewSpan shown(4000, 2000, 10000);
    struct Case {
        const char* name;
        std::function<ViewSpan()> step;
        ViewSpan expected;
    };
    // A zoom keeps the frame at the given fraction in place: halving about a quarter gives 1000
    // frames from 4000 + 0.25 * (2000 - 1000) = 4250. The count is held between 500 and the file's
    // length, with the length winning for a shorter file. The start is then shifted into the file:
    // 7000 doubled about its start would end at 11000, so it becomes 6000.
    const Case cases[] = {
        {"halved about the middle", [&] { return shown.Zoomed(0.5, 0.5); }, {4500, 1000, 10000}},
        {"halved about the start keeps the start", [&] { return shown.Zoomed(0.0, 0.5); }, {4000, 1000, 10000}},
        {"halved about a quarter", [&] { return shown.Zoomed(0.25, 0.5); }, {4250, 1000, 10000}},
        {"doubled about the end", [&] { return shown.Zoomed(1.0, 2.0); }, {2000, 4000, 10000}},
        {"zoomed out past the file is the file", [&] { return shown.Zoomed(0.5, 8.0); }, {0, 10000, 10000}},
        {"zoomed in past 500 frames stops there", [&] { return shown.Zoomed(0.5, 0.01); }, {4750, 500, 10000}},
        {"doubled about the start near the end shifts back", [&] { return ViewSpan(7000, 2000, 10000).Zoomed(0.0, 2.0); },
         {6000, 4000, 10000}},
        {"panned a tenth forward", [&] { return shown.Panned(0.1); }, {4200, 2000, 10000}},
        {"panned in whole columns of 4 frames", [&] { return ViewSpan(4000, 2003, 10000).Panned(0.101); },
         {4204, 2003, 10000}},
        {"moved to about a frame in whole columns", [&] { return shown.Moved(4101); }, {4100, 2000, 10000}},
        {"moved back to about a frame in whole columns", [&] { return shown.Moved(3897); }, {3896, 2000, 10000}},
        {"moved past the end stops there", [&] { return shown.Moved(9501); }, {8000, 2000, 10000}},
        {"moved to the end reaches it", [&] { return ViewSpan(4000, 2003, 10000).Moved(7997); }, {7997, 2003, 10000}},
        {"panned back past the start stops there", [&] { return shown.Panned(-3.0); }, {0, 2000, 10000}},
        {"panned past the end stops there", [&] { return shown.Panned(5.0); }, {8000, 2000, 10000}},
        {"boxed in either order", [&] { return shown.Boxed(0.75, 0.25); }, {4500, 1000, 10000}},
        {"a box beyond the plot is cut at the span", [&] { return shown.Boxed(-1.0, 0.5); }, {4000, 1000, 10000}},
        {"a narrow box is 500 frames about its middle", [&] { return shown.Boxed(0.5, 0.55); }, {4800, 500, 10000}},
        {"from another frame", [&] { return shown.From(9500); }, {8000, 2000, 10000}},
        {"the whole file", [&] { return shown.Whole(); }, {0, 10000, 10000}},
        {"a file shorter than 500 frames is shown whole", [&] { return ViewSpan(0, 300, 300).Zoomed(0.5, 0.5); },
         {0, 300, 300}},
    };
    // The name identifies a failing row, and EXPECT lets the remaining rows run.
    for (const Case& c : cases)
        EXPECT_EQ(c.step(), c.expected) << c.name;
}

} // namespace
} // namespace desktop
