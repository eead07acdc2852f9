/*
 * Converts between pixels of a picture's plot and seconds and hertz, and builds hit-testing and
 * dragging of boxes on that. Times map linearly across the width, while frequencies go through a
 * fractional row index, since rows need not be evenly spaced in hertz. Mouse points become boxes
 * through SecondsAt and HzAt and end in Kept; boxes go back to pixels through PointOf. The
 * functions keep no state, but need a plot with width and height and at least two rows of rising
 * frequency.
 */
#include "desktop/BoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace desktop {

namespace {

// Box edges made with the mouse are rounded to well under a pixel's span
// (a pixel is some 20 ms and 25 Hz), so that tables read plainly.
constexpr double kSecondsStep = 1e-4;
constexpr double kHzStep = 0.1;

double Rounded(double value, double step) { return std::round(value / step) * step; }

double SecondsAt(int x, const platform::PictureAxes& a)
{
    const double share = static_cast<double>(x - a.plot.left) / a.plot.Width();
    return Rounded(a.startSeconds + share * (a.endSeconds - a.startSeconds), kSecondsStep);
}

// Where a frequency lies in rows, linear between the two rows around it
// and beyond the first and last two.
double RowAt(double hz, const std::vector<double>& rows)
{
    // For rows of 100, 200 and 400 Hz, 300 Hz lies at row 1 + 100 / 200 = 1.5. Stopping at the
    // last pair lets higher values extend its slope: 500 Hz gives 2.5.
    const std::size_t n = rows.size();
    std::size_t r = 0;
    while (r + 2 < n && hz > rows[r + 1])
        ++r;
    return static_cast<double>(r) + (hz - rows[r]) / (rows[r + 1] - rows[r]);
}

double HzOfRow(double row, const std::vector<double>& rows)
{
    const std::size_t n = rows.size();
    // A negative row must not reach the unsigned cast, and the cap at n - 2 keeps r + 1 a valid
    // row; beyond either end the nearest pair's slope carries on.
    const std::size_t r = row <= 0.0 ? 0 : std::min(static_cast<std::size_t>(row), n - 2);
    return rows[r] + (row - static_cast<double>(r)) * (rows[r + 1] - rows[r]);
}

double HzAt(int y, const platform::PictureAxes& a)
{
    const double row = static_cast<double>(a.plot.bottom - y) * static_cast<double>(a.rowHz.size()) / a.plot.Height();
    return Rounded(HzOfRow(row, a.rowHz), kHzStep);
}

int YOf(double hz, const platform::PictureAxes& a)
{
    return a.plot.bottom
        - static_cast<int>(a.plot.Height() * RowAt(hz, a.rowHz) / static_cast<double>(a.rowHz.size()));
}

double LowHz(const platform::PictureAxes& a) { return a.rowHz.front(); }

// The box with its edges in order and within the stretch and band analysed.
platform::PictureBox Kept(platform::PictureBox box, const platform::PictureAxes& a)
{
    // A resize can pull an edge past its opposite, so the edges are put in order before they are
    // clamped.
    if (box.begin > box.end)
        std::swap(box.begin, box.end);
    if (box.low > box.high)
        std::swap(box.low, box.high);
    box.begin = std::clamp(box.begin, a.startSeconds, a.endSeconds);
    box.end = std::clamp(box.end, a.startSeconds, a.endSeconds);
    box.low = std::clamp(box.low, LowHz(a), a.topHz);
    box.high = std::clamp(box.high, LowHz(a), a.topHz);
    return box;
}

} // namespace

platform::Point PointOf(double seconds, double hz, const platform::PictureAxes& a)
{
    const platform::Rect& p = a.plot;
    return {p.left + static_cast<int>(p.Width() * (seconds - a.startSeconds) / (a.endSeconds - a.startSeconds)),
            YOf(hz, a)};
}

platform::Rect PixelsOf(const platform::PictureBox& box, const platform::PictureAxes& a)
{
    // Pixels grow downwards, so the higher frequency gives the top edge.
    const platform::Point topLeft = PointOf(box.begin, box.high, a);
    const platform::Point bottomRight = PointOf(box.end, box.low, a);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

double BandShareAt(int y, const platform::PictureAxes& a)
{
    const double rows = static_cast<double>(a.rowHz.size());
    // The top row's index is rows - 1: with 5 rows on 100 pixels, 80 pixels up is row 4 and a
    // share of 4 / 4 = 1.
    return static_cast<double>(a.plot.bottom - y) * rows / a.plot.Height() / (rows - 1.0);
}

BoxHit HitBox(const std::vector<platform::PictureBox>& boxes, const platform::PictureAxes& axes, platform::Point at)
{
    for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
        const platform::Rect r = PixelsOf(boxes[static_cast<std::size_t>(i)], axes);
        const bool acrossX = at.x >= r.left - kEdgeGrip && at.x <= r.right + kEdgeGrip;
        const bool acrossY = at.y >= r.top - kEdgeGrip && at.y <= r.bottom + kEdgeGrip;
        if (!acrossX || !acrossY)
            continue;
        unsigned edges = 0;
        // Left is tried before right, and top before bottom, so a box narrower than the grip
        // yields one edge per axis, never two opposite ones.
        if (std::abs(at.x - r.left) <= kEdgeGrip)
            edges |= kEdgeLeft;
        else if (std::abs(at.x - r.right) <= kEdgeGrip)
            edges |= kEdgeRight;
        if (std::abs(at.y - r.top) <= kEdgeGrip)
            edges |= kEdgeTop;
        else if (std::abs(at.y - r.bottom) <= kEdgeGrip)
            edges |= kEdgeBottom;
        return {i, edges == 0 ? kWholeBox : edges};
    }
    return {};
}

platform::PictureBox BoxBetween(platform::Point a, platform::Point b, const platform::PictureAxes& axes)
{
    return Kept({SecondsAt(a.x, axes), SecondsAt(b.x, axes), HzAt(a.y, axes), HzAt(b.y, axes), {}}, axes);
}

platform::PictureBox DraggedBox(const platform::PictureBox& start, unsigned edges, platform::Point from,
                                platform::Point to, const platform::PictureAxes& axes)
{
    // The change is measured between two mouse points, so a gripped edge keeps its offset from the
    // mouse instead of jumping to it.
    double dt = SecondsAt(to.x, axes) - SecondsAt(from.x, axes);
    double df = HzAt(to.y, axes) - HzAt(from.y, axes);
    platform::PictureBox box = start;
    if (edges == kWholeBox) {
        // Moved whole, the box stops at the limits and keeps its size.
        dt = std::clamp(dt, axes.startSeconds - start.begin, axes.endSeconds - start.end);
        // A box from 300 to 500 Hz in a band of 100 to 1000 can move by -200 to +500.
        df = std::clamp(df, LowHz(axes) - start.low, axes.topHz - start.high);
    }
    if (edges & kEdgeLeft)
        box.begin = Rounded(start.begin + dt, kSecondsStep);
    if (edges & kEdgeRight)
        box.end = Rounded(start.end + dt, kSecondsStep);
    if (edges & kEdgeBottom)
        box.low = Rounded(start.low + df, kHzStep);
    if (edges & kEdgeTop)
        box.high = Rounded(start.high + df, kHzStep);
    return Kept(box, axes);
}

} // namespace desktop
