// The band a picture's rows are zoomed and panned to: shares of the band
// on its scale, and the limits 0 .. half the rate and a line's width.

#include "analysis/FrequencyBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using analysis::BandLimits;
using analysis::FrequencyEnds;
using analysis::FrequencyScale;

// At 8000 Hz with 1024 points: up to 4000 Hz, a line 7.8125 Hz wide.
constexpr BandLimits kAt8k{0.0, 4000.0, 7.8125};
// The same 1024 points at 48000 Hz: 48000 / 1024 = 46.875 Hz a line.
constexpr BandLimits kAt48k{0.0, 24000.0, 46.875};
// A logarithmic axis cannot start at 0 Hz, so the floor is above it.
constexpr BandLimits kLogAt48k{20.0, 24000.0, 46.875};

// The shares from and to are positions on the scale within band, 0 at fmin and 1 at fmax. Values
// outside 0 to 1 reach beyond the band, which is how zooming out and panning are expressed.
struct BandCase {
    const char* name;
    FrequencyScale scale;
    FrequencyEnds band;
    double from;
    double to;
    BandLimits limits;
    FrequencyEnds expected;
};

// GoogleTest finds this by overload and shows the case's name in its messages instead of the raw
// bytes.
void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class BandBetween : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandBetween, IsTheSharesWithinTheLimits)
{
    const BandCase& c = GetParam();
    const FrequencyEnds band = analysis::BandBetween(c.scale, c.band, c.from, c.to, c.limits);
    // The tolerance grows with the upper end, so bands of different heights are held to the same
    // relative accuracy.
    EXPECT_NEAR(band.fmin, c.expected.fmin, 1e-9 * c.expected.fmax);
    EXPECT_NEAR(band.fmax, c.expected.fmax, 1e-9 * c.expected.fmax);
}

// The zoom to a quarter takes shares 0.05 to 0.85 of 900 to 1100, so 910 to 1070, and 950 Hz stays
// a quarter of the way up. A pan past a limit is shifted back with its width kept: 3400 to 4200
// becomes 3200 to 4000. On the log scale the width kept is in decades: 3.16 to 31.6 becomes 20 to
// 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandBetween,
    ::testing::Values(
        BandCase{"a box of the whole band", FrequencyScale::Linear, {0, 4000}, 0.225, 0.275, kAt8k, {900, 1100}},
        BandCase{"the same box drawn downwards", FrequencyScale::Linear, {0, 4000}, 0.275, 0.225, kAt8k, {900, 1100}},
        BandCase{"zoomed in about a quarter", FrequencyScale::Linear, {900, 1100}, 0.25 - 0.25 * 0.8,
                 0.25 + 0.75 * 0.8, kAt8k, {910, 1070}},
        BandCase{"zoomed out past both ends: all", FrequencyScale::Linear, {0, 3171.875}, -0.5, 1.5, kAt8k,
                 {0, 4000}},
        BandCase{"panned past half the rate: stops there", FrequencyScale::Linear, {3000, 3800}, 0.5, 1.5, kAt8k,
                 {3200, 4000}},
        BandCase{"panned below 0 Hz: stops there", FrequencyScale::Linear, {100, 300}, -1.0, 0.0, kAt8k, {0, 200}},
        BandCase{"narrower than a line: a line about its middle", FrequencyScale::Linear, {900, 1100}, 0.5, 0.51,
                 kAt8k, {1001 - 3.90625, 1001 + 3.90625}},
        BandCase{"a line at the top end: below it", FrequencyScale::Linear, {3000, 4000}, 0.999, 1.0, kAt8k,
                 {4000 - 7.8125, 4000}},
        BandCase{"log: half the decades", FrequencyScale::Log, {100, 10000}, 0.0, 0.5, kLogAt48k, {100, 1000}},
        BandCase{"log: zoomed out about the middle", FrequencyScale::Log, {100, 1000}, -0.5, 1.5, kLogAt48k,
                 {100 / std::sqrt(10.0), 1000 * std::sqrt(10.0)}},
        BandCase{"log: past the floor, kept its decades", FrequencyScale::Log, {100, 1000}, -1.5, -0.5, kLogAt48k,
                 {20, 200}},
        BandCase{"mel: rows evenly spaced in mel", FrequencyScale::Mel, {0, 700}, 0.0, 0.5, kAt48k,
                 {0, 700 * (std::sqrt(2.0) - 1)}}));

TEST(BandLimits, AreZeroToHalfTheRateAndALineWide)
{
    analysis::AnalysisChoice linear;
    // The default choice gives lines of 48000 / 1024 Hz, and the ceiling is half the rate, not the
    // 19031.25 passed in.
    const BandLimits classic = analysis::BandLimitsOf(linear, 48000, {0, 19031.25});
    EXPECT_EQ(classic.floor, 0.0);
    EXPECT_EQ(classic.ceiling, 24000.0);
    EXPECT_EQ(classic.least, 46.875);

    analysis::AnalysisChoice log;
    log.scale = FrequencyScale::Log;
    log.fft = 4096;
    // The log floor is the lower of the first line, 48000 / 4096 = 11.71875 Hz, and the fmin
    // passed in: 20 gives way to the line, 5 stands.
    EXPECT_EQ(analysis::BandLimitsOf(log, 48000, {20, 19031.25}).floor, 11.71875) << "the first line";
    EXPECT_EQ(analysis::BandLimitsOf(log, 48000, {5, 19031.25}).floor, 5.0) << "the choice's own lower fmin";
}

TEST(BandRoom, IsWhatTheLimitsLeaveInSharesOfTheBand)
{
    // The band is 200 Hz wide, so 900 Hz of room below is 4.5 bands and 2900 Hz above is 14.5.
    const analysis::BandRoom linear = analysis::RoomAbout(FrequencyScale::Linear, {900, 1100}, kAt8k);
    EXPECT_DOUBLE_EQ(linear.below, 4.5);
    EXPECT_DOUBLE_EQ(linear.above, 14.5);
    // On the log scale the unit is the band's span in decades, here exactly one.
    const analysis::BandRoom log = analysis::RoomAbout(FrequencyScale::Log, {200, 2000}, kLogAt48k);
    EXPECT_DOUBLE_EQ(log.below, 1.0) << "a decade below, down to 20 Hz";
    EXPECT_DOUBLE_EQ(log.above, std::log10(12.0)) << "24 kHz is 1.079 decades above 2 kHz";
}

// The labels of a band zoomed to: on a log axis narrower than a few of
// its 1-2-5 steps, round steps of Hz; a wide one keeps 1-2-5 a decade.
TEST(BandLabels, AreRoundStepsOfHzInANarrowLogBand)
{
    // Of the 1-2-5 steps only 1000 lies between 900 and 1100, too few to read the axis by, so
    // steps of 20 Hz take over. Both ends are included, which makes 11 labels where 10 were asked
    // for.
    const std::vector<double> narrow = analysis::RoundFrequencies(FrequencyScale::Log, 900, 1100, 10);
    ASSERT_EQ(narrow.size(), 11u);
    for (std::size_t i = 0; i < narrow.size(); ++i)
        EXPECT_NEAR(narrow[i], 900.0 + 20.0 * static_cast<double>(i), 1e-9) << i;
    EXPECT_EQ(narrow, analysis::RoundFrequencies(FrequencyScale::Linear, 900, 1100, 10));
    EXPECT_EQ(analysis::RoundFrequencies(FrequencyScale::Log, 20, 20000, 10),
              (std::vector<double>{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}));
    EXPECT_EQ(analysis::RoundFrequencies(FrequencyScale::Log, 150, 1100, 10), (std::vector<double>{200, 500, 1000}))
        << "three of 1-2-5 are enough";
}

} // namespace
