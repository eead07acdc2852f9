#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/window/PictureBoxes.h"

#include <vector>

// Boxes on a view's picture in its client pixels: where a box is drawn,
// which box and edge lie under the mouse, and the box a drag makes.
namespace desktop {

// The edges a drag takes: one or two (a corner) resize the box, all four
// move it.
enum BoxEdge : unsigned {
    kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8,
    kWholeBox = kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom,
};

// How near an edge the mouse grips it, in pixels.
inline constexpr int kEdgeGrip = 3;
// A drag shorter than this either way makes no box: it was a click.
inline constexpr int kSmallestDrag = 3;

// The point of a time and a frequency on the plot, as the box's corners are drawn there.
platform::Point PointOf(double seconds, double hz, const platform::PictureAxes& axes);

platform::Rect PixelsOf(const platform::PictureBox& box, const platform::PictureAxes& axes);

// Where a point's height lies in the band shown, on the picture's scale:
// 0 at the bottom row's centre, 1 at the top row's (the rows stand evenly
// on the scale), below 0 and above 1 beyond them.
double BandShareAt(int y, const platform::PictureAxes& axes);

struct BoxHit {
    int index = -1;       // -1: no box there
    unsigned edges = 0;   // kWholeBox inside, else the edges gripped
};
// The box under a point, the one drawn last first.
BoxHit HitBox(const std::vector<platform::PictureBox>& boxes, const platform::PictureAxes& axes, platform::Point at);

// The box between two points of the plot, kept within the stretch and the
// band analysed.
platform::PictureBox BoxBetween(platform::Point a, platform::Point b, const platform::PictureAxes& axes);

// The box whose edges a drag from one point to another has moved, kept
// within the stretch and the band analysed: moved whole it keeps its size.
platform::PictureBox DraggedBox(const platform::PictureBox& start, unsigned edges, platform::Point from,
                                platform::Point to, const platform::PictureAxes& axes);

} // namespace desktop
