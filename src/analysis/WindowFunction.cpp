/*
 * Computes window weights for a frame of samples and translates between window choices and their
 * texts. Every weight comes from WindowWeightsOf, which evaluates Weight for each sample and
 * divides by the mean. Windows that are sums of cosines take their coefficients from CosinesOf,
 * and the others use their own formula and a parameter. WindowWeights keeps one ready frame for
 * each cosine window, made through the same function. Names and parameter limits sit in two tables
 * that the parsers and the text writer share.
 */
#include "analysis/WindowFunction.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ShortestNumber.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace analysis {

namespace {

using Weights = std::array<double, kFrame>;

// The limits are checked only in WindowShapeNamed. A WindowShape built by hand reaches Weight with
// whatever parameter it holds.
struct Parametric {
    WindowFunction kind;
    const char* name;
    double lowest;     // the smallest parameter taken
    bool lowestTaken;  // whether the smallest itself is
    double highest;
};
// Each kind here also needs its entry in kNames, because WindowShapeText takes the name from there
// and only the parameter's presence from here.
constexpr Parametric kParametric[] = {
    {WindowFunction::Kaiser, "kaiser", 0.0, true, 50.0},
    {WindowFunction::Gauss, "gauss", 0.0, false, 10.0},
    {WindowFunction::Tukey, "tukey", 0.0, true, 1.0},
};

struct Named {
    WindowFunction kind;
    const char* name;
};
// The order matters: WindowFunctionNamed stops at BlackmanHarris, so a name placed before it
// becomes known there too.
constexpr Named kNames[] = {
    {WindowFunction::Rect, "rect"},
    {WindowFunction::Hann, "hann"},
    {WindowFunction::Hamming, "hamming"},
    {WindowFunction::Blackman, "blackman"},
    {WindowFunction::BlackmanHarris, "blackman-harris"},
    {WindowFunction::Flattop, "flattop"},
    {WindowFunction::Kaiser, "kaiser"},
    {WindowFunction::Gauss, "gauss"},
    {WindowFunction::Tukey, "tukey"},
};

// The classic coefficients: Hamming's 0.54 and 0.46, Blackman's 0.42, 0.5
// and 0.08, Harris's minimum 4-term Blackman-Harris, and the 5-term flat top
// whose scalloping loss stays under 0.01 dB.
struct Cosines {
    // The values are magnitudes; Weight applies the alternating signs. Entries not given are zero.
    double a[5];
    // Either 3 or 5. Blackman-Harris has four coefficients and is entered as 5 with a last one of
    // zero.
    int terms;
};
std::optional<Cosines> CosinesOf(WindowFunction kind)
{
    switch (kind) {
    case WindowFunction::Hann:
        return Cosines{{0.5, 0.5, 0.0}, 3};
    case WindowFunction::Hamming:
        return Cosines{{0.54, 0.46, 0.0}, 3};
    case WindowFunction::Blackman:
        return Cosines{{0.42, 0.5, 0.08}, 3};
    case WindowFunction::BlackmanHarris:
        return Cosines{{0.35875, 0.48829, 0.14128, 0.01168, 0.0}, 5};
    case WindowFunction::Flattop:
        return Cosines{{0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368}, 5};
    default:
        return std::nullopt;
    }
}

// The zeroth-order modified Bessel function, by its series (Kaiser's window).
double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    // Term k is ((x/2)^k / k!) squared, made from the one before. For x = 2 the terms run 1, 1,
    // 0.25, 0.0278 and so on, towards 2.2796. The loop ends once a term is too small to change a
    // double sum, and 500 caps it.
    for (int k = 1; k < 500 && term > sum * 1e-17; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Weight t of a frame of `length`, before the division by the mean.
double Weight(const WindowShape& shape, const Cosines* cosines, int t, int length)
{
    // Dividing by length and not length - 1 gives the periodic form: the sample after the last
    // would start the next period. Hann over 4 samples is 0, 0.5, 1, 0.5.
    const double x = 2.0 * std::numbers::pi * t / length;
    if (cosines) {
        const double* a = cosines->a;
        double w = a[0] - a[1] * std::cos(x) + a[2] * std::cos(2.0 * x);
        if (cosines->terms > 3)
            w += -a[3] * std::cos(3.0 * x) + a[4] * std::cos(4.0 * x);
        return w;
    }
    const double half = length / 2.0;
    const double fromMiddle = (t - half) / half;   // -1 at the frame's start, 0 in its middle
    switch (shape.kind) {
    case WindowFunction::Kaiser:
        // The root runs from 0 at the frame's start to 1 in its middle, so the weight rises from 1
        // / I0(parameter) to 1. The max keeps a rounding error from putting a negative number
        // under the root.
        return BesselI0(shape.parameter * std::sqrt(std::max(0.0, 1.0 - fromMiddle * fromMiddle)))
            / BesselI0(shape.parameter);
    case WindowFunction::Gauss:
        // The parameter is a divisor, which is why the table refuses 0 for this window. At 0.5 the
        // first sample gets exp(-2), about 0.135.
        return std::exp(-0.5 * (fromMiddle / shape.parameter) * (fromMiddle / shape.parameter));
    case WindowFunction::Tukey: {
        // Cosine tapers over alpha / 2 of the frame at each end, flat between.
        const double edge = std::min(static_cast<double>(t), static_cast<double>(length - t)) / length;
        // With a parameter of 0.25 the taper is 0.125 of the frame. In 1024 samples, t = 64 gives
        // 0.5 and t = 128 to 896 give 1. A parameter of 0 makes every edge pass the test, so the
        // division by taper isn't reached.
        const double taper = shape.parameter / 2.0;
        return edge >= taper ? 1.0 : 0.5 * (1.0 - std::cos(std::numbers::pi * edge / taper));
    }
    default:
        return 1.0;
    }
}

// For the cosine windows only, whose weights don't depend on the parameter, so 0 will do. Rect
// would return no weights and leave the array unfilled.
Weights ClassicFrame(WindowFunction kind)
{
    const std::vector<double> w = WindowWeightsOf({kind, 0.0}, kFrame);
    Weights frame;
    std::copy(w.begin(), w.end(), frame.begin());
    return frame;
}

} // namespace

std::optional<WindowFunction> WindowFunctionNamed(std::string_view name)
{
    for (const Named& named : kNames) {
        if (named.kind == WindowFunction::BlackmanHarris)
            break;   // the further windows are the analysis choice's (WindowShapeNamed)
        if (name == named.name)
            return named.kind;
    }
    return std::nullopt;
}

// Each case needs a static of its own, since a shared one would keep the window asked for first.
// The language makes each just once, even with several threads calling, and the returned span
// stays valid until the program ends.
std::span<const double> WindowWeights(WindowFunction window)
{
    switch (window) {
    case WindowFunction::Hann: {
        static const Weights hann = ClassicFrame(window);
        return hann;
    }
    case WindowFunction::Hamming: {
        static const Weights hamming = ClassicFrame(window);
        return hamming;
    }
    case WindowFunction::Blackman: {
        static const Weights blackman = ClassicFrame(window);
        return blackman;
    }
    case WindowFunction::BlackmanHarris: {
        static const Weights blackmanHarris = ClassicFrame(window);
        return blackmanHarris;
    }
    case WindowFunction::Flattop: {
        static const Weights flattop = ClassicFrame(window);
        return flattop;
    }
    default:
        break;
    }
    return {};
}

std::optional<WindowShape> WindowShapeNamed(std::string_view text, int language, std::string* error)
{
    // Without a colon the name is the whole text and the parameter counts as missing, so a bare
    // "kaiser" gets the message with the allowed range.
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    for (const Parametric& p : kParametric) {
        if (name != p.name)
            continue;
        const std::optional<double> value =
            colon == std::string_view::npos ? std::nullopt : platform::ParseDouble(text.substr(colon + 1));
        // "kaiser:0" passes because its lowest value is taken, while "gauss:0" does not. The
        // finite test also refuses a NaN.
        const bool inRange = value && std::isfinite(*value) && *value <= p.highest
            && (*value > p.lowest || (p.lowestTaken && *value == p.lowest));
        if (inRange)
            return WindowShape{p.kind, *value};
        const std::string example = std::string(p.name) + ":" + (p.kind == WindowFunction::Kaiser ? "8" : "0.5");
        *error = Said(p.lowestTaken ? AnalysisText::WindowFrom : AnalysisText::WindowAbove, language,
                      {p.name, ShortestNumber(p.lowest), ShortestNumber(p.highest), example, text});
        return std::nullopt;
    }
    // Here the whole text is compared, not just the part before the colon, so "hann:3" is refused
    // as an unknown name.
    for (const Named& named : kNames)
        if (text == named.name && !std::any_of(std::begin(kParametric), std::end(kParametric),
                                               [&](const Parametric& p) { return p.kind == named.kind; }))
            return WindowShape{named.kind, 0.0};
    *error = Said(AnalysisText::WindowName, language, {text});
    return std::nullopt;
}

std::string WindowShapeText(const WindowShape& shape)
{
    std::string text;
    for (const Named& named : kNames)
        if (named.kind == shape.kind)
            text = named.name;
    for (const Parametric& p : kParametric)
        if (p.kind == shape.kind)
            text += ":" + ShortestNumber(shape.parameter);
    return text;
}

std::vector<double> WindowWeightsOf(const WindowShape& shape, int length)
{
    if (shape.kind == WindowFunction::Rect || length <= 0)
        return {};
    const std::optional<Cosines> cosines = CosinesOf(shape.kind);
    std::vector<double> w(static_cast<std::size_t>(length));
    double sum = 0.0;
    for (int t = 0; t < length; ++t) {
        w[t] = Weight(shape, cosines ? &*cosines : nullptr, t, length);
        sum += w[t];
    }
    // Dividing by the mean makes the weights average 1. The Hann example 0, 0.5, 1, 0.5 has mean
    // 0.5 and becomes 0, 1, 2, 1.
    const double coherentGain = sum / length;
    for (double& weight : w)
        weight /= coherentGain;
    return w;
}

} // namespace analysis
