#include "platform/gfx/Region.h"

#include <algorithm>
#include <utility>

// A region is kept in one canonical form: horizontal bands sorted top to
// bottom, each band a row of disjoint, non-touching rectangles sorted left to
// right, and no two touching bands with the same spans. Two regions of the
// same pixel set therefore hold the same rectangles, so == compares pixel
// sets. Every change rebuilds that form by sweeping the bands; regions here
// hold a handful of rectangles, so the quadratic sweep costs nothing. The
// sweep's lists live in buffers that keep their room from one change to the
// next.

namespace platform {

namespace {

using Span = std::pair<int, int>;   // [left, right)

enum class Op { Union, Subtract, Intersect };

bool Keeps(Op op, bool inA, bool inB)
{
    switch (op) {
    case Op::Union: return inA || inB;
    case Op::Subtract: return inA && !inB;
    case Op::Intersect: return inA && inB;
    }
    return false;
}

// The working lists of one sweep, one set per thread.
struct Sweep {
    std::vector<int> ys;
    std::vector<int> xs;
    std::vector<Span> a, b;
    std::vector<Span> spans, previous;
    std::vector<Rect> out;
};

Sweep& SweepBuffers()
{
    thread_local Sweep sweep;
    return sweep;
}

// The sorted, merged spans of the rectangles that cover the band [top, bottom).
// Bands are cut at every rectangle edge, so a rectangle either covers a whole
// band or misses it.
void SpansIn(std::span<const Rect> rects, int top, int bottom, std::vector<Span>& spans)
{
    spans.clear();
    for (const Rect& r : rects) {
        if (r.top <= top && r.bottom >= bottom)
            spans.emplace_back(r.left, r.right);
    }
    std::sort(spans.begin(), spans.end());
    std::size_t merged = 0;
    for (const Span& s : spans) {
        if (merged > 0 && s.first <= spans[merged - 1].second)
            spans[merged - 1].second = std::max(spans[merged - 1].second, s.second);
        else
            spans[merged++] = s;
    }
    spans.resize(merged);
}

void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Op op, Sweep& sweep)
{
    std::vector<int>& xs = sweep.xs;
    xs.clear();
    for (const Span& s : a) { xs.push_back(s.first); xs.push_back(s.second); }
    for (const Span& s : b) { xs.push_back(s.first); xs.push_back(s.second); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<Span>& out = sweep.spans;
    out.clear();
    std::size_t ia = 0;
    std::size_t ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int x0 = xs[i];
        const int x1 = xs[i + 1];
        while (ia < a.size() && a[ia].second <= x0) ++ia;
        while (ib < b.size() && b[ib].second <= x0) ++ib;
        const bool inA = ia < a.size() && a[ia].first <= x0;
        const bool inB = ib < b.size() && b[ib].first <= x0;
        if (!Keeps(op, inA, inB))
            continue;
        if (!out.empty() && out.back().second == x0)
            out.back().second = x1;
        else
            out.emplace_back(x0, x1);
    }
}

// The canonical rectangles of a op b, in the sweep's out list.
const std::vector<Rect>& Combine(std::span<const Rect> a, const Rect& b, Op op)
{
    Sweep& sweep = SweepBuffers();
    const std::span<const Rect> bs(&b, 1);
    std::vector<int>& ys = sweep.ys;
    ys.clear();
    for (const Rect& r : a) { ys.push_back(r.top); ys.push_back(r.bottom); }
    ys.push_back(b.top);
    ys.push_back(b.bottom);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    sweep.out.clear();
    sweep.previous.clear();
    int previousBottom = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i];
        const int y1 = ys[i + 1];
        SpansIn(a, y0, y1, sweep.a);
        SpansIn(bs, y0, y1, sweep.b);
        CombineSpans(sweep.a, sweep.b, op, sweep);
        if (sweep.spans.empty())
            continue;
        if (!sweep.previous.empty() && previousBottom == y0 && sweep.previous == sweep.spans) {
            // The band goes on: the rectangles of the one above grow down.
            for (std::size_t k = sweep.out.size() - sweep.spans.size(); k < sweep.out.size(); ++k)
                sweep.out[k].bottom = y1;
        } else {
            for (const Span& s : sweep.spans)
                sweep.out.push_back({s.first, y0, s.second, y1});
            std::swap(sweep.previous, sweep.spans);
        }
        previousBottom = y1;
    }
    return sweep.out;
}

} // namespace

Region::Region(const Rect& r)
{
    if (!r.IsEmpty())
        Assign({&r, 1});
}

void Region::Assign(std::span<const Rect> rects)
{
    m_count = rects.size();
    if (m_count <= kInline) {
        m_heap.clear();
        std::copy(rects.begin(), rects.end(), m_inline.begin());
    } else {
        m_heap.assign(rects.begin(), rects.end());
    }
}

bool operator==(const Region& a, const Region& b)
{
    return std::ranges::equal(a.Rects(), b.Rects());
}

Rect Region::Bounds() const
{
    const std::span<const Rect> rects = Rects();
    if (rects.empty())
        return {};
    Rect bounds{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
    for (const Rect& r : rects) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.right = std::max(bounds.right, r.right);
    }
    return bounds;
}

bool Region::Contains(int x, int y) const
{
    for (const Rect& r : Rects()) {
        if (r.top > y)
            break;   // bands are sorted by top
        if (r.Contains(x, y))
            return true;
    }
    return false;
}

void Region::Add(const Rect& r)
{
    if (r.IsEmpty())
        return;
    Assign(Combine(Rects(), r, Op::Union));
}

void Region::Subtract(const Rect& r)
{
    if (r.IsEmpty() || IsEmpty())
        return;
    Assign(Combine(Rects(), r, Op::Subtract));
}

void Region::IntersectWith(const Rect& r)
{
    if (r.IsEmpty()) {
        Clear();
        return;
    }
    Assign(Combine(Rects(), r, Op::Intersect));
}

void Region::Offset(int dx, int dy)
{
    Rect* rects = Data();
    for (std::size_t i = 0; i < m_count; ++i)
        rects[i] = rects[i].Offset(dx, dy);
}

} // namespace platform
