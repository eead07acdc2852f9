#pragma once

#include "state/PictureShape.h"

#include <optional>
#include <span>
#include <string_view>

// Window functions for the frames of an audio file: the rectangular frame
// (no weighting, what records and live runs always use) and three tapered
// ones that keep a tone from leaking across the band.
namespace analysis {

enum class WindowFunction { Rect, Hann, Hamming, Blackman };

// "rect", "hann", "hamming" or "blackman"; nothing for any other name.
std::optional<WindowFunction> WindowFunctionNamed(std::string_view name);

// The weights of a tapered window over one frame, each divided by the
// window's coherent gain (its mean), so that a tone centred on a line reads
// the level it reads in a rectangular frame. The periodic form, as spectral
// analysis uses it: w[t] = a0 - a1 cos(2 pi t / N) + a2 cos(4 pi t / N).
// Made once per window, on first use. Empty for Rect, which weights nothing.
std::span<const double> WindowWeights(WindowFunction window);

} // namespace analysis
