#pragma once

#include "platform/gfx/Geometry.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace platform {

// A set of pixels made of rectangles: the invalid region of a window and the
// update region of a paint. Held as disjoint rectangles.
//
// The few rectangles a window's paints usually need are kept inside the
// object, and the work of a change reuses buffers of its own, so that a
// live run's scrolls, strips and paints allocate nothing.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool IsEmpty() const { return m_count == 0; }
    std::span<const Rect> Rects() const { return {Data(), m_count}; }
    Rect Bounds() const;
    bool Contains(int x, int y) const;

    void Clear() { Assign({}); }
    void Add(const Rect& r);          // union
    void Subtract(const Rect& r);
    void IntersectWith(const Rect& r);
    void Offset(int dx, int dy);

    friend bool operator==(const Region& a, const Region& b);

private:
    static constexpr std::size_t kInline = 8;

    const Rect* Data() const { return m_count <= kInline ? m_inline.data() : m_heap.data(); }
    Rect* Data() { return m_count <= kInline ? m_inline.data() : m_heap.data(); }
    void Assign(std::span<const Rect> rects);

    std::array<Rect, kInline> m_inline{};
    std::vector<Rect> m_heap;   // the rectangles when there are more than kInline
    std::size_t m_count = 0;
};

} // namespace platform
