/*
 * Maps window names to the enum and hands out each tapered window's weights as a view of a table
 * that is computed once and then kept.
 */
#include "analysis/WindowFunction.h"

#include <array>
#include <cmath>
#include <numbers>

namespace analysis {

namespace {

using Weights = std::array<double, kFrame>;

// A sum of cosines a0 - a1 cos(x) + a2 cos(2x), over its mean.
Weights CosineSum(double a0, double a1, double a2)
{
    Weights w;
    double sum = 0.0;
    for (int t = 0; t < kFrame; ++t) {
        const double x = 2.0 * std::numbers::pi * t / kFrame;
        w[t] = a0 - a1 * std::cos(x) + a2 * std::cos(2.0 * x);
        sum += w[t];
    }
    // The cosines cancel over the whole period, so the mean is a0 but for rounding: Hann's is 0.5,
    // which lifts its peak weight from 1 to 2.
    const double coherentGain = sum / kFrame;
    for (double& weight : w)
        weight /= coherentGain;
    return w;
}

} // namespace

std::optional<WindowFunction> WindowFunctionNamed(std::string_view name)
{
    if (name == "rect")
        return WindowFunction::Rect;
    if (name == "hann")
        return WindowFunction::Hann;
    if (name == "hamming")
        return WindowFunction::Hamming;
    if (name == "blackman")
        return WindowFunction::Blackman;
    return std::nullopt;
}

std::span<const double> WindowWeights(WindowFunction window)
{
    // The classic coefficients: Hamming's 0.54 and 0.46, Blackman's 0.42, 0.5 and 0.08.
    switch (window) {
    case WindowFunction::Rect:
        break;
    case WindowFunction::Hann: {
        // A function-local static is initialised once even when several threads arrive together,
        // and it outlives the call, so the span returned stays valid.
        static const Weights hann = CosineSum(0.5, 0.5, 0.0);
        return hann;
    }
    case WindowFunction::Hamming: {
        static const Weights hamming = CosineSum(0.54, 0.46, 0.0);
        return hamming;
    }
    case WindowFunction::Blackman: {
        static const Weights blackman = CosineSum(0.42, 0.5, 0.08);
        return blackman;
    }
    }
    return {};
}

} // namespace analysis
