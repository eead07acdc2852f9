#pragma once

#include "platform/Geometry.h"

#include <vector>

namespace platform {

// A set of pixels made of rectangles: the invalid region of a window and the
// update region of a paint. Held as disjoint rectangles.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<Rect>& Rects() const { return m_rects; }
    Rect Bounds() const;
    bool Contains(int x, int y) const;

    void Clear() { m_rects.clear(); }
    void Add(const Rect& r);          // union
    void Subtract(const Rect& r);
    void IntersectWith(const Rect& r);
    void Offset(int dx, int dy);

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> m_rects;
};

} // namespace platform
