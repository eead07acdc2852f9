/*
 * Takes a block's peak and sum of squares in one pass, then turns peak and RMS into dB against
 * full scale.
 */
#include "analysis/InputLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace analysis {

namespace {

constexpr double kFullScale = 32768.0;

double Dbfs(double magnitude)
{
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude / kFullScale)
                           : -std::numeric_limits<double>::infinity();
}

} // namespace

platform::InputLevel LevelOf16Bit(std::span<const std::int16_t> block)
{
    int peak = 0;
    double squares = 0.0;
    for (const std::int16_t sample : block) {
        // Widened to int first: the magnitude of -32768 does not fit 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        squares += static_cast<double>(sample) * sample;
    }
    // An empty block counts as silence, minus infinity dB.
    const double rms = block.empty() ? 0.0 : std::sqrt(squares / static_cast<double>(block.size()));
    return {Dbfs(peak), Dbfs(rms), peak >= 32767};
}

} // namespace analysis
