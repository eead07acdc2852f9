#include "drivers/SignalGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drivers {

namespace {

constexpr double kToneMv = 100.0;          // 40 dB
constexpr double kHarmonicMv = 31.6;       // 30 dB
constexpr double kSwellingToneMv = 56.2;   // 35 dB at its loudest
constexpr double kSweepMv = 178.0;         // 45 dB
constexpr double kNoiseSigmaMv = 8.0;

constexpr double kSweepSeconds = 8.0;
constexpr double kSweepLow = 0.01;          // fractions of the rate
constexpr double kSweepHigh = 0.36;
constexpr double kSwellHz = 0.25;

// The sine of a phase given in cycles; only the fraction matters, and taking
// it first keeps the precision for long runs.
double SineOfCycles(double cycles)
{
    return std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles)));
}

// splitmix64: a well-mixed hash, so that neighbouring indices give
// unrelated noise.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Nearly normal noise of unit deviation: the sum of four 16-bit uniform
// parts of one hash (variance 4/12), centred and scaled.
double Noise(int channel, std::int64_t index)
{
    const std::uint64_t h =
        Mix(static_cast<std::uint64_t>(index) ^ (static_cast<std::uint64_t>(channel) << 48));
    double sum = 0.0;
    for (int part = 0; part < 4; ++part)
        sum += static_cast<double>((h >> (16 * part)) & 0xFFFF) / 65536.0;
    return (sum - 2.0) * std::sqrt(3.0);
}

} // namespace

SignalGenerator::SignalGenerator(double rate, double gainFactor, double rangeMv)
    : m_sweepPeriod(std::max<std::int64_t>(1, std::llround(kSweepSeconds * rate))),
      m_swellStep(kSwellHz / rate),
      m_gainFactor(gainFactor),
      m_rangeMv(rangeMv)
{
}

double SignalGenerator::Sample(int channel, std::int64_t index) const
{
    const int slot = channel % 16;
    const double n = static_cast<double>(index);

    const double toneFraction = 0.05 + 0.006 * slot;
    const double tone = kToneMv * SineOfCycles(toneFraction * n)
                        + kHarmonicMv * SineOfCycles(2.0 * toneFraction * n);

    const double swell = 0.5 + 0.5 * SineOfCycles(m_swellStep * n);
    const double swellingTone = kSwellingToneMv * swell * SineOfCycles((0.30 - 0.004 * slot) * n);

    // Linear in frequency within one period: phase f0*m + (f1-f0)*m^2/(2P).
    const std::int64_t m = (index + m_sweepPeriod * (channel % 8) / 8) % m_sweepPeriod;
    const double md = static_cast<double>(m);
    const double period = static_cast<double>(m_sweepPeriod);
    const double sweep =
        kSweepMv * SineOfCycles(kSweepLow * md + (kSweepHigh - kSweepLow) * md * md / (2.0 * period));

    const double mv = tone + swellingTone + sweep + kNoiseSigmaMv * Noise(channel, index);
    return std::clamp(mv * m_gainFactor, -m_rangeMv, m_rangeMv);
}

} // namespace drivers
