#pragma once

#include "analysis/Overview.h"
#include "state/SpectrogramMatrix.h"

#include <array>


namespace analysis {

// The 500 columns summed up row by row for the profile strip: their mean
// power (a long-term spectral average) or their maximum (peak hold), in
// dB. A row with no signal in every column stays at the no-signal level.
std::array<double, kLines> LongTermProfile(const SpectrogramMatrix& spectrogram, Summary summary);

// The same over the columns of a live run, one at a time as the run makes
// them, however many scroll out of the picture: from Clear() on.
class RunningProfile {
public:
    void Clear() { *this = {}; }
    void Add(SpectrogramMatrix::ConstColumnSpan levels);
    bool Empty() const { return m_columns == 0; }
    std::array<double, kLines> Profile(Summary summary) const;

private:
    std::array<double, kLines> m_sum{};   // of the power
    std::array<double, kLines> m_max{};
    std::array<bool, kLines> m_signal{};
    long long m_columns = 0;
};

} // namespace analysis
