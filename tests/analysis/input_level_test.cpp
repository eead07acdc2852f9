// The input level of a sound-card block in dBFS, worked by hand at the edges.

#include "analysis/InputLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct LevelCase {
    const char* name;
    std::vector<std::int16_t> block;
    double peak;   // dBFS
    double rms;
    bool clipped;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class InputLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(InputLevel, IsThePeakAndTheRmsAgainstFullScale)
{
    const LevelCase& c = GetParam();
    const platform::InputLevel level = analysis::LevelOf16Bit(c.block);
    EXPECT_NEAR(level.peakDbfs, c.peak, 1e-9);
    EXPECT_NEAR(level.rmsDbfs, c.rms, 1e-9);
    EXPECT_EQ(level.clipped, c.clipped);
}

// 20 log10(16384 / 32768) = -6.0206; a square wave's RMS is its peak.
INSTANTIATE_TEST_SUITE_P(
    Blocks, InputLevel,
    ::testing::Values(
        LevelCase{"HalfScaleSquare", {16384, -16384, 16384, -16384}, -6.020599913279624, -6.020599913279624, false},
        LevelCase{"NegativeFullScaleIsClippedAt0Dbfs", {-32768, 0, 0, 0}, 0.0, -6.020599913279624, true},
        LevelCase{"PositiveLimitIsClipped", {32767}, 20.0 * std::log10(32767.0 / 32768.0),
                  20.0 * std::log10(32767.0 / 32768.0), true},
        // One count in four: peak -90.31, RMS half of it in amplitude.
        LevelCase{"OneCountInFour", {1, 0, 0, 0}, -90.30899869919435, -96.32959861247398, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(InputLevelOfSilence, IsMinusInfinity)
{
    const platform::InputLevel level = analysis::LevelOf16Bit(std::vector<std::int16_t>(1024, 0));
    EXPECT_TRUE(std::isinf(level.peakDbfs) && level.peakDbfs < 0);
    EXPECT_TRUE(std::isinf(level.rmsDbfs) && level.rmsDbfs < 0);
    EXPECT_FALSE(level.clipped);
}

} // namespace
