/*
 * Moves a band by arithmetic on the picture's own scale: ScaleOf takes its ends and the limits
 * there, and HzOf brings the result back to Hz.
 */
#include "analysis/FrequencyBand.h"

#include <algorithm>
#include <cmath>

namespace analysis {

BandLimits BandLimitsOf(const AnalysisChoice& choice, double sampleRate, FrequencyEnds chosen)
{
    const double line = sampleRate / choice.fft;
    // The log of 0 Hz is minus infinity, so a log band needs a floor above it.
    const double floor = choice.scale == FrequencyScale::Log ? std::min(line, chosen.fmin) : 0.0;
    return {floor, sampleRate / 2.0, line};
}

FrequencyEnds BandBetween(FrequencyScale scale, FrequencyEnds band, double from, double to, BandLimits limits)
{
    const double low = ScaleOf(scale, band.fmin);
    const double height = ScaleOf(scale, band.fmax) - low;
    const double floor = ScaleOf(scale, limits.floor);
    const double ceiling = ScaleOf(scale, limits.ceiling);
    const double width = std::min(std::abs(to - from) * height, ceiling - floor);
    // The width is capped first, which keeps the clamp's bounds in order. Linear 0 to 1000 Hz,
    // shares 0.5 to 1.5, limits 0 to 1200: bottom 500 becomes 200.
    const double bottom = std::clamp(low + std::min(from, to) * height, floor, ceiling - width);
    // The ends themselves where the band reaches them, not their round trip through the scale.
    FrequencyEnds moved{bottom == floor ? limits.floor : HzOf(scale, bottom),
                        bottom + width >= ceiling ? limits.ceiling : HzOf(scale, bottom + width)};
    if (moved.fmax - moved.fmin >= limits.least)
        return moved;
    // The least width is in Hz, so the middle is taken in Hz too, on any scale.
    const double half = limits.least / 2.0;
    const double middle = std::clamp((moved.fmin + moved.fmax) / 2.0, limits.floor + half, limits.ceiling - half);
    return {middle - half, middle + half};
}

BandRoom RoomAbout(FrequencyScale scale, FrequencyEnds band, BandLimits limits)
{
    const double low = ScaleOf(scale, band.fmin);
    const double height = ScaleOf(scale, band.fmax) - low;
    // Both shares divide by height, so fmax must differ from fmin.
    return {std::max(0.0, (low - ScaleOf(scale, limits.floor)) / height),
            std::max(0.0, (ScaleOf(scale, limits.ceiling) - ScaleOf(scale, band.fmax)) / height)};
}

} // namespace analysis
