#pragma once

#include "state/PictureShape.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A span of a signal shown in the picture's 500 columns: column k covers
// samples [first + k x hop, first + (k + 1) x hop), the last column also
// what is left. Where a column is no longer than a frame it is the frame
// that starts at the column's start (the frames overlap, down to one sample
// a column); where it is longer, it sums up the frames that start in it
// (OverviewFrames). A page of 512000 samples is so the classic picture, and
// the whole of a long file its overview.
namespace analysis {

// A span as the command line gives it, in seconds; no end: the signal's end.
struct SpanSeconds {
    double from = 0.0;
    std::optional<double> to;

    bool operator==(const SpanSeconds&) const = default;
};

// "T0,T1" or "T0,end"; nothing, with *error in the interface language, for
// anything else, a negative time or an end not after the start.
std::optional<SpanSeconds> ParseSpan(std::string_view text, int language, std::string* error);

struct SampleSpan {
    std::int64_t first = 0;
    std::int64_t count = 0;

    int Hop() const { return static_cast<int>(count / kColumns); }
    // Whether each column is one frame of `frame` samples, at the column's start.
    bool FramePerColumn(int frame) const { return count <= std::int64_t{kColumns} * frame; }
    // Those columns' samples: from the first frame's start to the last one's end.
    std::int64_t FramesReach(int frame) const { return std::int64_t{kColumns - 1} * Hop() + frame; }
};

// The span's samples in a signal of `total` at `rate`, each time taken to
// the nearest sample. Nothing, with *error, when it starts or ends past the
// signal's end or holds fewer than 500 samples, one a column.
std::optional<SampleSpan> SpanIn(const SpanSeconds& span, double rate, std::int64_t total, int language,
                                 std::string* error);

} // namespace analysis
