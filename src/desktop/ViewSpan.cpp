/*
 * Computes new spans from old ones, which stay unchanged. Zooming, panning and boxing all build
 * their result through the constructor, whose clamping lets them pass starts and counts that lie
 * outside the file.
 */
#include "desktop/ViewSpan.h"

#include <algorithm>
#include <cmath>

namespace desktop {

ViewSpan::ViewSpan(std::int64_t first, std::int64_t count, std::int64_t total)
    : m_total(std::max<std::int64_t>(total, 0))
{
    // The count comes first because the start's upper limit depends on it. With a total of 300 the
    // least span is 300 too, so the count is 300 and the start 0.
    m_count = std::clamp(count, std::min(kLeast, m_total), m_total);
    m_first = std::clamp<std::int64_t>(first, 0, m_total - m_count);
}

ViewSpan ViewSpan::Zoomed(double at, double factor) const
{
    const double anchor = static_cast<double>(m_first) + at * static_cast<double>(m_count);
    const auto count = static_cast<std::int64_t>(std::llround(static_cast<double>(m_count) * factor));
    const ViewSpan sized(m_first, count, m_total);
    // The start follows from the clamped count, not the one asked for. From 1000 with 2000 frames
    // of 10000, at 0.5 and factor 0.5, the anchor is 2000, the count 1000 and the start 1500.
    return sized.From(std::llround(anchor - at * static_cast<double>(sized.m_count)));
}

ViewSpan ViewSpan::Panned(double widths) const
{
    // With 2000 frames a column is 4 frames, so a pan by 0.1 is 50 columns or 200 frames.
    const double columns = widths * static_cast<double>(m_count) / static_cast<double>(ColumnFrames());
    return From(m_first + std::llround(columns) * ColumnFrames());
}

ViewSpan ViewSpan::Moved(std::int64_t first) const
{
    // The file's ends are reached as they are.
    const ViewSpan there = From(first);
    if (there.m_first == 0 || there.m_first == m_total - m_count)
        return there;
    // Away from the ends the distance is rounded to columns: at 4 frames each, 10 frames become 3
    // columns, so 12 frames.
    const double columns = static_cast<double>(first - m_first) / static_cast<double>(ColumnFrames());
    return From(m_first + std::llround(columns) * ColumnFrames());
}

ViewSpan ViewSpan::Boxed(double from, double to) const
{
    const auto place = [this](double at) {
        return m_first + std::llround(std::clamp(at, 0.0, 1.0) * static_cast<double>(m_count));
    };
    const std::int64_t a = place(std::min(from, to));
    const std::int64_t b = place(std::max(from, to));
    if (b - a >= kLeast)
        return {a, b - a, m_total};
    // A box narrower than the least span is that span about its middle.
    return {(a + b) / 2 - kLeast / 2, kLeast, m_total};
}

ViewSpan ViewSpan::From(std::int64_t first) const
{
    return {first, m_count, m_total};
}

} // namespace desktop
