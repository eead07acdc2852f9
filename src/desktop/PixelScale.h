#pragma once

#include "platform/gfx/Geometry.h"

namespace desktop {

// How a window's surface reaches the screen pixel-exact: each surface pixel
// is a square of `factor` device pixels, the whole part of the device pixel
// ratio (at least 1), so that nothing is smoothed. A ratio of 1.5 shows
// surface pixels one to one; a ratio of 2 doubles them.
class PixelScale {
public:
    explicit PixelScale(double devicePixelRatio);

    int Factor() const { return m_factor; }
    // The ratio a QImage of the surface carries so that it is drawn at this scale.
    double ImageRatio() const { return m_ratio / m_factor; }
    // Surface pixels that fit a widget of this logical size.
    int SurfaceLength(int logicalLength) const;
    // The surface pixel under a logical position, for mouse events.
    platform::Point SurfacePoint(double x, double y) const;

private:
    double m_ratio;
    int m_factor;
};

} // namespace desktop
