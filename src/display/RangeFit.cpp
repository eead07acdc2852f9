/*
 * Scans every matrix cell for the peak; a peak of -20.7 dB gives the range -82 to -17.
 */
#include "display/RangeFit.h"

#include <cmath>

display::DbRange display::FitRange(const SpectrogramMatrix& spectrogram)
{
    double highest = -100.0;
    for (int k = 0; k < kColumns; ++k)
        for (const double level : spectrogram.Column(k))
            if (level > highest)
                highest = level;
    const double high = std::trunc(highest) + 3.0;
    return {high - 65.0, high};
}
