/*
 * Finds the largest finite level in one pass and derives a range of fixed width from it.
 */
#include "display/RangeFit.h"

#include <cmath>

std::optional<display::DbRange> display::FitRange(const SpectrogramMatrix& spectrogram)
{
    bool finite = false;
    double highest = -100.0;
    for (int k = 0; k < kColumns; ++k)
        for (const double level : spectrogram.Column(k)) {
            if (!std::isfinite(level))
                continue;
            finite = true;
            if (level > highest)
                highest = level;
        }
    if (!finite)
        return std::nullopt;
    // A peak of -12.7 truncates to -12, giving high -9 and low -74.
    const double high = std::trunc(highest) + 3.0;
    return DbRange{high - 65.0, high};
}
