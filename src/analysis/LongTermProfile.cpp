/*
 * Sums up spectrogram levels row by row as power and turns the result back into dB, for a whole
 * matrix at once or for columns that arrive singly. Both ways leave cells without signal out of
 * the sums but count their columns in the mean.
 */
#include "analysis/LongTermProfile.h"

#include <algorithm>
#include <cmath>

namespace analysis {

std::array<double, kLines> LongTermProfile(const SpectrogramMatrix& spectrogram, Summary summary)
{
    std::array<double, kLines> power{};
    std::array<bool, kLines> signal{};
    for (int k = 0; k < kColumns; ++k) {
        const SpectrogramMatrix::ConstColumnSpan levels = spectrogram.Column(k);
        for (int r = 0; r < kLines; ++r) {
            if (levels[r] == kNoSignalDb)
                continue;
            const double p = std::pow(10.0, levels[r] / 10.0);
            // Divided by all columns: a row at 0 dB in half of them and silent in the rest has a
            // mean of -3 dB.
            power[r] = summary == Summary::Mean ? power[r] + p / kColumns : std::max(power[r], p);
            signal[r] = true;
        }
    }
    std::array<double, kLines> profile;
    for (int r = 0; r < kLines; ++r)
        profile[r] = signal[r] ? 10.0 * std::log10(power[r]) : kNoSignalDb;
    return profile;
}

void RunningProfile::Add(SpectrogramMatrix::ConstColumnSpan levels)
{
    ++m_columns;
    for (int r = 0; r < kLines; ++r) {
        if (levels[r] == kNoSignalDb)
            continue;
        const double p = std::pow(10.0, levels[r] / 10.0);
        m_sum[r] += p;
        m_max[r] = std::max(m_max[r], p);
        m_signal[r] = true;
    }
}

std::array<double, kLines> RunningProfile::Profile(Summary summary) const
{
    std::array<double, kLines> profile;
    // Before the first column no row has signal, so the division by m_columns is not reached.
    for (int r = 0; r < kLines; ++r)
        profile[r] = !m_signal[r] ? kNoSignalDb
            : 10.0 * std::log10(summary == Summary::Mean ? m_sum[r] / static_cast<double>(m_columns) : m_max[r]);
    return profile;
}

} // namespace analysis
