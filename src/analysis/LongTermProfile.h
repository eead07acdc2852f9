#pragma once

#include "analysis/Overview.h"
#include "state/SpectrogramMatrix.h"

#include <array>

namespace analysis {

// The 500 columns summed up row by row for the profile strip: their mean
// power (a long-term spectral average) or their maximum (peak hold), in
// dB. A row with no signal in every column stays at the no-signal level.
std::array<double, kLines> LongTermProfile(const SpectrogramMatrix& spectrogram, Summary summary);

} // namespace analysis
