#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Region.h"

namespace platform {

class Window;

// What BeginPaint hands out: a context on the surface clipped to the update
// region. The region was made valid when the paint began.
class PaintScope {
public:
    PaintScope(PaintScope&&) = default;
    DrawContext& Context() { return m_dc; }
    const Region& UpdateRegion() const { return m_update; }

private:
    friend class Window;
    PaintScope(Bitmap* surface, Region update);
    DrawContext m_dc;
    Region m_update;
};

// The visible picture of one view: a surface of the client size that stands
// for the screen, and the region of it that waits to be painted. A front end
// shows the surface and has the view paint while the region is not empty.
class Window {
public:
    Window(int width, int height);        // black, and all of it invalid

    Rect GetClientRect() const { return m_surface.Bounds(); }
    void Resize(int width, int height);   // contents are lost; all invalid

    const Bitmap& Surface() const { return m_surface; }
    Bitmap& Surface() { return m_surface; }

    void Invalidate();                     // the whole client area
    void InvalidateRect(const Rect& r);
    void ValidateAll() { m_invalid.Clear(); }
    const Region& InvalidRegion() const { return m_invalid; }
    bool NeedsPaint() const { return !m_invalid.IsEmpty(); }

    // Moves the surface pixels; the strip uncovered becomes invalid, and the
    // region already invalid moves with the pixels.
    void ScrollWindow(int dx, int dy);
    // Moves only the pixels of the scroll rectangle, and changes only pixels
    // inside the clip rectangle: what the move uncovers there becomes
    // invalid, and the invalid part of it moves with the pixels.
    void ScrollWindow(int dx, int dy, const Rect& scroll, const Rect& clip);

    // The update region is the invalid region at this moment; the window is
    // valid afterwards. After EndPaint the paint's context draws nowhere.
    PaintScope BeginPaint();
    void EndPaint(PaintScope& paint);

    // A context that draws straight onto the surface, unclipped.
    DrawContext ClientContext() { return DrawContext(&m_surface); }

private:
    Bitmap m_surface;
    Region m_invalid;
};

} // namespace platform
