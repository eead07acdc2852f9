#pragma once

#include <algorithm>
#include <cstdint>

namespace desktop {

// The stretch of an audio file an analysis window shows, in whole frames,
// as zooming and panning move it: it never reaches beyond the file and
// holds at least one frame for each of the picture's 500 columns (a file
// shorter than that is shown whole). Places inside it are fractions of its
// width, as the mouse gives them over the plot: 0 its start, 1 its end.
// Pans move it in whole columns, as far as the file's ends allow.
class ViewSpan {
public:
    static constexpr std::int64_t kLeast = 500;

    ViewSpan(std::int64_t first, std::int64_t count, std::int64_t total);

    std::int64_t First() const { return m_first; }
    std::int64_t Count() const { return m_count; }
    std::int64_t Total() const { return m_total; }
    bool IsWhole() const { return m_count == m_total; }

    // factor < 1 zooms in, > 1 out; the frame at `at` stays where it is
    // as far as the file's ends allow.
    ViewSpan Zoomed(double at, double factor) const;
    // Frames from one of the picture's columns to the next.
    std::int64_t ColumnFrames() const { return std::max<std::int64_t>(1, m_count / kLeast); }
    // Moved by a share of the width, forward for > 0, in whole columns: the
    // columns still shown are the same, and so are their tiles.
    ViewSpan Panned(double widths) const;
    // The same width from about another frame on, moved in whole columns
    // but to the file's start or end where it would reach them.
    ViewSpan Moved(std::int64_t first) const;
    // The part between two places, in either order.
    ViewSpan Boxed(double from, double to) const;
    // The same width from another frame on.
    ViewSpan From(std::int64_t first) const;
    ViewSpan Whole() const { return {0, m_total, m_total}; }

    bool operator==(const ViewSpan&) const = default;

private:
    std::int64_t m_first;
    std::int64_t m_count;
    std::int64_t m_total;
};

} // namespace desktop
