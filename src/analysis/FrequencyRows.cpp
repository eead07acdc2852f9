#include "analysis/FrequencyRows.h"

#include <algorithm>
#include <cmath>

namespace analysis {

double ScaleOf(FrequencyScale scale, double hz)
{
    switch (scale) {
    case FrequencyScale::Linear:
        break;
    case FrequencyScale::Log:
        return std::log(hz);
    case FrequencyScale::Mel:
        return 2595.0 * std::log10(1.0 + hz / 700.0);
    case FrequencyScale::Erb:
        return 21.4 * std::log10(1.0 + 0.00437 * hz);
    }
    return hz;
}

double HzOf(FrequencyScale scale, double value)
{
    switch (scale) {
    case FrequencyScale::Linear:
        break;
    case FrequencyScale::Log:
        return std::exp(value);
    case FrequencyScale::Mel:
        return 700.0 * (std::pow(10.0, value / 2595.0) - 1.0);
    case FrequencyScale::Erb:
        return (std::pow(10.0, value / 21.4) - 1.0) / 0.00437;
    }
    return value;
}

namespace {

constexpr int kSteps = kLines - 1;
constexpr std::size_t kFewestLogLabels = 3;

// Row r's place on the scale, and half a row's height there.
double RowValue(FrequencyScale scale, double fmin, double fmax, double r)
{
    const double low = ScaleOf(scale, fmin);
    return low + (ScaleOf(scale, fmax) - low) * r / kSteps;
}

} // namespace

RowFrequencies RowCentres(FrequencyScale scale, double fmin, double fmax)
{
    RowFrequencies centres;
    for (int r = 0; r < kLines; ++r)
        // On the linear scale in Hz directly: row r of 0 .. 406 fs/1024 is then bin r exactly.
        centres[r] = scale == FrequencyScale::Linear ? fmin + (fmax - fmin) * r / kSteps
                                                     : HzOf(scale, RowValue(scale, fmin, fmax, r));
    centres.front() = fmin;
    centres.back() = fmax;
    return centres;
}

std::vector<RowSource> RowSources(FrequencyScale scale, double fmin, double fmax, double binHz, int lastBin)
{
    const RowFrequencies centres = RowCentres(scale, fmin, fmax);
    std::vector<RowSource> rows(kLines);
    for (int r = 0; r < kLines; ++r) {
        // The span reaches half a row each way on the scale: [low, high).
        const double low = scale == FrequencyScale::Linear
            ? centres[r] - (fmax - fmin) / kSteps / 2.0
            : HzOf(scale, RowValue(scale, fmin, fmax, r - 0.5));
        const double high = scale == FrequencyScale::Linear
            ? centres[r] + (fmax - fmin) / kSteps / 2.0
            : HzOf(scale, RowValue(scale, fmin, fmax, r + 0.5));
        RowSource& row = rows[r];
        row.first = std::max(0, static_cast<int>(std::ceil(low / binHz)));
        row.last = std::min(lastBin, static_cast<int>(std::ceil(high / binHz)) - 1);
        row.at = std::clamp(centres[r] / binHz, 0.0, static_cast<double>(lastBin));
    }
    return rows;
}

std::vector<double> RoundFrequencies(FrequencyScale scale, double fmin, double fmax, int count)
{
    std::vector<double> found;
    if (scale == FrequencyScale::Log) {
        // 1, 2 and 5 of every decade, thinned to 1 per decade where they would crowd.
        const double decades = std::log10(fmax / fmin);
        const bool crowded = decades * 3.0 > count;
        for (double decade = std::pow(10.0, std::floor(std::log10(fmin))); decade <= fmax; decade *= 10.0)
            for (double m : {1.0, 2.0, 5.0})
                if (const double f = m * decade; f >= fmin && f <= fmax && (!crowded || m == 1.0))
                    found.push_back(f);
        // A band zoomed to within a few of them is labelled in round steps of Hz.
        if (found.size() >= kFewestLogLabels)
            return found;
        found.clear();
        scale = FrequencyScale::Linear;
    }
    // A round step of the scale's own (1, 2 or 5 times a power of ten), labelled at its frequency.
    const double low = ScaleOf(scale, fmin);
    const double high = ScaleOf(scale, fmax);
    const double rough = (high - low) / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {2.0, 5.0, 10.0})
        if (step < rough)
            step = m * power;
    for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step)
        found.push_back(HzOf(scale, v));
    return found;
}

} // namespace analysis
