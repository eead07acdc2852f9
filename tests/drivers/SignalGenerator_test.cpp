#include "drivers/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using drivers::SignalGenerator;

// Amplitude of the component at a frequency (cycles per sample) over n
// samples, by projection; n is chosen to hold whole cycles of it.
double Amplitude(const SignalGenerator& g, int channel, double fraction, int n)
{
    double s = 0.0, c = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = g.Sample(channel, i);
        s += x * std::sin(2.0 * std::numbers::pi * fraction * i);
        c += x * std::cos(2.0 * std::numbers::pi * fraction * i);
    }
    return 2.0 / n * std::hypot(s, c);
}

TEST(SignalGenerator, SameIndexGivesTheSameSample)
{
    const SignalGenerator a(50000.0, 1.0, 1000.0);
    const SignalGenerator b(50000.0, 1.0, 1000.0);
    for (std::int64_t i : {0LL, 1LL, 1023LL, 1024LL, 123456789LL})
        EXPECT_EQ(a.Sample(3, i), b.Sample(3, i)) << i;
}

TEST(SignalGenerator, SteadyToneReadsFortyDecibelsAboveOneMillivolt)
{
    // Channel 0's tone is at 0.05 of the rate: 1000 whole cycles in 20000 samples.
    const SignalGenerator g(50000.0, 1.0, 1000.0);
    EXPECT_NEAR(Amplitude(g, 0, 0.05, 20000), 100.0, 3.0);
    EXPECT_NEAR(Amplitude(g, 0, 0.10, 20000), 31.6, 3.0);   // its harmonic
    // Channel 5 has moved its tone away from there.
    EXPECT_LT(Amplitude(g, 5, 0.05, 20000), 5.0);
    EXPECT_NEAR(Amplitude(g, 5, 0.08, 20000), 100.0, 3.0);
}

TEST(SignalGenerator, NoiseIsSmallAndChannelsDiffer)
{
    const SignalGenerator g(50000.0, 1.0, 1000.0);
    int differing = 0;
    double peak = 0.0;
    for (int i = 0; i < 50000; ++i) {
        differing += g.Sample(0, i) != g.Sample(1, i);
        peak = std::max(peak, std::abs(g.Sample(0, i)));
    }
    EXPECT_EQ(differing, 50000);
    // The components add up to about 370 mV; the noise cannot add much more.
    EXPECT_GT(peak, 250.0);
    EXPECT_LT(peak, 500.0);
}

TEST(SignalGenerator, GainScalesAndTheRangeClips)
{
    const SignalGenerator plain(50000.0, 1.0, 5000.0);
    const SignalGenerator doubled(50000.0, 2.0, 5000.0);
    const SignalGenerator clipped(50000.0, 16.0, 5000.0);
    bool sawClip = false;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_DOUBLE_EQ(doubled.Sample(2, i), 2.0 * plain.Sample(2, i));
        const double c = clipped.Sample(2, i);
        EXPECT_LE(std::abs(c), 5000.0);
        sawClip = sawClip || std::abs(c) == 5000.0;
    }
    EXPECT_TRUE(sawClip);
}

} // namespace
