#include "platform/Region.h"

#include <algorithm>
#include <utility>

// A region is kept in one canonical form: horizontal bands sorted top to
// bottom, each band a row of disjoint, non-touching rectangles sorted left to
// right, and no two touching bands with the same spans. Two regions of the
// same pixel set therefore hold the same rectangles, so == compares pixel
// sets. Every change rebuilds that form by sweeping the bands; regions here
// hold a handful of rectangles, so the quadratic sweep costs nothing.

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

// The sorted, merged spans of the rectangles that cover the band [top, bottom).
// Bands are cut at every rectangle edge, so a rectangle either covers a whole
// band or misses it.
std::vector<Span> SpansIn(const std::vector<Rect>& rects, int top, int bottom)
{
    std::vector<Span> spans;
    for (const Rect& r : rects) {
        if (r.top <= top && r.bottom >= bottom)
            spans.emplace_back(r.left, r.right);
    }
    std::sort(spans.begin(), spans.end());
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Op op)
{
    std::vector<int> xs;
    for (const Span& s : a) { xs.push_back(s.first); xs.push_back(s.second); }
    for (const Span& s : b) { xs.push_back(s.first); xs.push_back(s.second); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<Span> out;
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
    return out;
}

std::vector<Rect> Combine(const std::vector<Rect>& a, const std::vector<Rect>& b, Op op)
{
    std::vector<int> ys;
    for (const Rect& r : a) { ys.push_back(r.top); ys.push_back(r.bottom); }
    for (const Rect& r : b) { ys.push_back(r.top); ys.push_back(r.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
    };
    std::vector<Band> bands;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i];
        const int y1 = ys[i + 1];
        std::vector<Span> spans = CombineSpans(SpansIn(a, y0, y1), SpansIn(b, y0, y1), op);
        if (spans.empty())
            continue;
        if (!bands.empty() && bands.back().bottom == y0 && bands.back().spans == spans)
            bands.back().bottom = y1;
        else
            bands.push_back({y0, y1, std::move(spans)});
    }

    std::vector<Rect> rects;
    for (const Band& band : bands) {
        for (const Span& s : band.spans)
            rects.push_back({s.first, band.top, s.second, band.bottom});
    }
    return rects;
}

} // namespace

Region::Region(const Rect& r)
{
    if (!r.IsEmpty())
        m_rects.push_back(r);
}

Rect Region::Bounds() const
{
    if (m_rects.empty())
        return {};
    Rect b{m_rects.front().left, m_rects.front().top, m_rects.front().right, m_rects.back().bottom};
    for (const Rect& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

bool Region::Contains(int x, int y) const
{
    for (const Rect& r : m_rects) {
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
    m_rects = Combine(m_rects, {r}, Op::Union);
}

void Region::Subtract(const Rect& r)
{
    if (r.IsEmpty() || m_rects.empty())
        return;
    m_rects = Combine(m_rects, {r}, Op::Subtract);
}

void Region::IntersectWith(const Rect& r)
{
    if (r.IsEmpty()) {
        m_rects.clear();
        return;
    }
    m_rects = Combine(m_rects, {r}, Op::Intersect);
}

void Region::Offset(int dx, int dy)
{
    for (Rect& r : m_rects)
        r = r.Offset(dx, dy);
}

} // namespace platform
