#pragma once

#include "state/SpectrogramMatrix.h"

#include <optional>

namespace display {

struct DbRange {
    double low = 0.0;
    double high = 0.0;
};

// The range F9 fits to the data: 3 dB of headroom over the largest finite
// level (whole dB, towards zero) and 65 dB below that; a matrix below
// -100 dB throughout counts as -100. Nothing when no level is finite (a
// reference of 0): a range of inf would reach the settings file.
std::optional<DbRange> FitRange(const SpectrogramMatrix& spectrogram);

} // namespace display
