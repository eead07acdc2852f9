#include "platform/window/Window.h"

#include <utility>

namespace platform {

PaintScope::PaintScope(Bitmap* surface, Region update)
    : m_dc(surface), m_update(std::move(update))
{
    m_dc.SetClipRegion(m_update);
}

// A new window, like a resized one, shows nothing yet: black, and all of it
// waits to be painted.
Window::Window(int width, int height)
{
    Resize(width, height);
}

void Window::Resize(int width, int height)
{
    m_surface = Bitmap(width, height);
    m_invalid = Region(GetClientRect());
}

void Window::Invalidate()
{
    m_invalid = Region(GetClientRect());
}

void Window::InvalidateRect(const Rect& r)
{
    m_invalid.Add(r.Intersected(GetClientRect()));
}

void Window::ScrollWindow(int dx, int dy)
{
    const Rect client = GetClientRect();
    if (client.IsEmpty() || (dx == 0 && dy == 0))
        return;
    DrawContext dc(&m_surface);
    dc.BitBlt(dx, dy, client.Width(), client.Height(), dc, 0, 0);

    // What was waiting to be painted is now where its pixels went; what the
    // move uncovered holds stale pixels and waits as well.
    m_invalid.Offset(dx, dy);
    m_invalid.IntersectWith(client);
    Region uncovered(client);
    uncovered.Subtract(client.Offset(dx, dy));
    for (const Rect& r : uncovered.Rects())
        m_invalid.Add(r);
}

void Window::ScrollWindow(int dx, int dy, const Rect& scroll, const Rect& clip)
{
    const Rect client = GetClientRect();
    const Rect moving = scroll.Intersected(client).Intersected(clip);
    if (moving.IsEmpty() || (dx == 0 && dy == 0))
        return;
    const Rect target = scroll.Intersected(client).Offset(dx, dy).Intersected(clip.Intersected(client));
    if (!target.IsEmpty()) {
        DrawContext dc(&m_surface);
        dc.BitBlt(target.left, target.top, target.Width(), target.Height(), dc, target.left - dx,
                  target.top - dy);
    }

    if (!m_invalid.IsEmpty()) {
        Region moved = m_invalid;
        moved.IntersectWith(moving);
        moved.Offset(dx, dy);
        moved.IntersectWith(moving);
        m_invalid.Subtract(moving);
        for (const Rect& r : moved.Rects())
            m_invalid.Add(r);
    }
    Region uncovered(moving);
    uncovered.Subtract(target);
    for (const Rect& r : uncovered.Rects())
        m_invalid.Add(r);
}

PaintScope Window::BeginPaint()
{
    return PaintScope(&m_surface, std::exchange(m_invalid, Region()));
}

// The paint's context is let go, so nothing drawn through it afterwards
// reaches the surface.
void Window::EndPaint(PaintScope& paint)
{
    paint.m_dc = DrawContext();
}

} // namespace platform
