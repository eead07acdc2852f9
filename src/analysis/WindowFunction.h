#pragma once

#include "state/PictureShape.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Window functions for the frames of an audio file: the rectangular frame
// (no weighting, what records and live runs always use), three tapered
// ones that keep a tone from leaking across the band, and the analyst's
// further choices: Blackman-Harris (4 terms), the 5-term flat top that
// reads a tone between lines within 0.01 dB, and the Kaiser, Gaussian and
// Tukey windows of a parameter.
namespace analysis {

enum class WindowFunction { Rect, Hann, Hamming, Blackman, BlackmanHarris, Flattop, Kaiser, Gauss, Tukey };

// "rect", "hann", "hamming" or "blackman"; nothing for any other name.
std::optional<WindowFunction> WindowFunctionNamed(std::string_view name);

// The weights of a tapered window over one frame of 1024, each divided by
// the window's coherent gain (its mean), so that a tone centred on a line
// reads the level it reads in a rectangular frame. The periodic form, as
// spectral analysis uses it: w[t] = a0 - a1 cos(2 pi t / N) + a2 cos(4 pi t / N).
// Made once per window, on first use. Empty for Rect, which weights
// nothing, and for the windows of a parameter, which have no frame of
// their own here (WindowWeightsOf).
std::span<const double> WindowWeights(WindowFunction window);

// A window with its parameter: Kaiser's beta (0..50), the Gaussian's sigma
// as a fraction of half the frame (0 < sigma <= 10), Tukey's alpha, the
// tapered fraction (0..1). The others have none (0).
struct WindowShape {
    WindowFunction kind = WindowFunction::Rect;
    double parameter = 0.0;
    bool operator==(const WindowShape&) const = default;
};

// The shape a text names: any of the nine names, the last three with
// ":PARAMETER" (kaiser:8, gauss:0.4, tukey:0.25). Nothing, with *error
// saying why in the interface language, for an unknown name or a
// parameter missing or out of range.
std::optional<WindowShape> WindowShapeNamed(std::string_view text, int language, std::string* error);
// The text that names it again.
std::string WindowShapeText(const WindowShape& shape);

// The periodic weights of the shape over a frame of `length` samples,
// divided by their mean as WindowWeights divides them (bit for bit the same
// for its windows at 1024); empty for Rect.
std::vector<double> WindowWeightsOf(const WindowShape& shape, int length);

} // namespace analysis
