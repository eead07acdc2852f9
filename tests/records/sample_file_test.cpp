/*
 * Checks the conversion of millivolt samples to the 16-bit values of the sample file, their byte
 * order, and the limit on how many samples a load takes. The device selects a format code and,
 * separately, a scale; the scale then feeds the sample conversion that frame encoding must agree
 * with.
 */
#include "records/SampleFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DeviceCase {
    int device;
    int formatCode;
    // The product is cut, not rounded: at 6.5536 counts per mV, 1.0 mV gives 6.
    int plusOneMv;    // stored value of 1.0 mV
};

class SavedFormat : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SavedFormat, FollowsTheDevice)
{
    const DeviceCase& c = GetParam();
    EXPECT_EQ(SavedFormatCode(c.device), c.formatCode);
    EXPECT_EQ(StoredSample(1.0, SavedScale(c.device)), c.plusOneMv);
    EXPECT_EQ(StoredSample(-1.0, SavedScale(c.device)), -c.plusOneMv);
}

// 802 and 803 say 718 but scale as every other device does.
INSTANTIATE_TEST_SUITE_P(Devices, SavedFormat,
                         ::testing::Values(DeviceCase{718, 718, 3}, DeviceCase{802, 718, 6},
                                           DeviceCase{803, 718, 6}, DeviceCase{653, 668, 6},
                                           DeviceCase{800, 668, 6}, DeviceCase{123, 668, 6},
                                           DeviceCase{0, 668, 6}));

TEST(SampleFile, StoredValuesTruncateTowardZeroAndAreHeldInSixteenBits)
{
    EXPECT_EQ(StoredSample(0.99, 6.5536), 6);
    EXPECT_EQ(StoredSample(-0.99, 6.5536), -6);
    EXPECT_EQ(StoredSample(4999.9, 6.5536), 32767);     // 32767.3
    EXPECT_EQ(StoredSample(5001.0, 6.5536), 32767);     // beyond: held, not wrapped to -32762
    // The product is about -32768.66, so truncation alone brings it to the lowest 16-bit value.
    EXPECT_EQ(StoredSample(-5000.1, 6.5536), -32768);
    // Converting a double that the integer type cannot hold, or a NaN, is undefined in C++, so the
    // limits must be applied before the cast.
    EXPECT_EQ(StoredSample(1e300, 6.5536), 32767);
    EXPECT_EQ(StoredSample(-std::numeric_limits<double>::infinity(), 3.2768), -32768);
    EXPECT_EQ(StoredSample(std::nan(""), 6.5536), 0);
}

TEST(SampleFile, AFrameIsLittleEndian)
{
    double samples[1024] = {};
    samples[0] = 1.0;       // 6 = 06 00
    samples[1] = -1.0;      // -6 = FA FF
    // 300 * 6.5536 is 1966.08, cut to 1966 or 0x07AE. Sample 1023 takes bytes 2046 and 2047, low
    // byte first.
    samples[1023] = 300.0;  // 1966 = AE 07
    unsigned char bytes[kSavedFrameBytes];
    EncodeFrame(samples, 6.5536, bytes);
    EXPECT_EQ(bytes[0], 0x06);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0xFA);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[2046], 0xAE);
    EXPECT_EQ(bytes[2047], 0x07);
}

// A block is 512 samples, so 600 blocks give 307200. Counts above 1000 blocks are held at 512000
// samples.
TEST(SampleFile, ALoadTakesAtMostAThousandBlocks)
{
    EXPECT_EQ(LoadedSampleCount(2), 1024);
    EXPECT_EQ(LoadedSampleCount(600), 307200);
    EXPECT_EQ(LoadedSampleCount(1000), 512000);
    EXPECT_EQ(LoadedSampleCount(1200), 512000);
}

} // namespace
