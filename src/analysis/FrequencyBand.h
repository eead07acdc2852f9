#pragma once

#include "analysis/AnalysisChoice.h"

// The band of frequencies a picture's rows are zoomed and panned to, as
// a host moves it on the picture's own scale (a log axis zooms by ratios).
namespace analysis {

// How far a band may reach: from floor to ceiling Hz, at least `least` Hz wide.
struct BandLimits {
    double floor;
    double ceiling;
    double least;
};

// A choice's limits at a sample rate: 0 Hz (on the log scale the first
// line, or the choice's own fmin when lower) up to half the rate, and at
// least a line's spacing of the transform (rate / fft) wide: a narrower
// band would show nothing but the interpolation between two lines.
BandLimits BandLimitsOf(const AnalysisChoice& choice, double sampleRate, FrequencyEnds chosen);

// The band from `from` to `to` shares of `band`'s height on the scale (0
// its bottom row, 1 its top row; beyond them to widen it), in either
// order, within the limits: wider than they allow it is all of them, one
// that reaches past an end keeps its height and stops there, and one
// narrower than the least is that least about its middle.
FrequencyEnds BandBetween(FrequencyScale scale, FrequencyEnds band, double from, double to, BandLimits limits);

// How far the limits reach below and above the band, in shares of its
// height on the scale: where a scroll bar puts it.
struct BandRoom {
    double below;
    double above;
};
BandRoom RoomAbout(FrequencyScale scale, FrequencyEnds band, BandLimits limits);

} // namespace analysis
