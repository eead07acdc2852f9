/*
 * Integer points and half-open rectangles as plain values, compared member by member, so two empty
 * rectangles with different edges are unequal.
 */
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle whose right and bottom edges are exclusive, as on the screen.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Crossed edges count as empty too; Width or Height may then be negative, and Contains holds
    // for no point.
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect Intersected(const Rect& o) const;
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::Intersected(const Rect& o) const
{
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    // Spans 0..5 and 10..20 give left 10, right 5; all zeros instead makes every empty
    // intersection compare equal.
    if (r.IsEmpty())
        return {};
    return r;
}

} // namespace platform
