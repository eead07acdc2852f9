#pragma once

#include "state/SpectrogramMatrix.h"

namespace display {

struct DbRange {
    double low = 0.0;
    double high = 0.0;
};

// The range F9 fits to the data: 3 dB of headroom over the largest level
// (whole dB, towards zero) and 65 dB below that; a matrix below -100 dB
// throughout counts as -100.
DbRange FitRange(const SpectrogramMatrix& spectrogram);

} // namespace display
