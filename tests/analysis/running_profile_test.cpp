// The long-term curves of a live run: the mean power and the maximum of
// every column the run made, however many scrolled out of the picture.

#include "analysis/LongTermProfile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// A column of one level in every row, with row 406 left without signal.
std::array<double, kLines> ColumnOf(double db)
{
    std::array<double, kLines> levels;
    levels.fill(db);
    levels[kLines - 1] = kNoSignalDb;
    return levels;
}

TEST(RunningProfile, MeanPowerAndMaximumOverMoreColumnsThanThePictureHolds)
{
    analysis::RunningProfile profile;
    // 600 columns at 0 dB and 600 at 10 dB: mean power (1 + 10) / 2 = 5.5.
    const std::array<double, kLines> low = ColumnOf(0.0);
    const std::array<double, kLines> high = ColumnOf(10.0);
    for (int k = 0; k < 600; ++k) {
        profile.Add(low);
        profile.Add(high);
    }
    const std::array<double, kLines> mean = profile.Profile(analysis::Summary::Mean);
    const std::array<double, kLines> max = profile.Profile(analysis::Summary::Max);
    EXPECT_NEAR(mean[0], 7.4036, 1e-4);
    EXPECT_NEAR(mean[200], 7.4036, 1e-4);
    EXPECT_NEAR(max[0], 10.0, 1e-12);
    EXPECT_EQ(mean[kLines - 1], kNoSignalDb);
    EXPECT_EQ(max[kLines - 1], kNoSignalDb);
}

TEST(RunningProfile, AgreesWithTheProfileOfThePicturesColumns)
{
    auto matrix = std::make_unique<SpectrogramMatrix>();
    analysis::RunningProfile profile;
    for (int k = 0; k < kColumns; ++k) {
        for (int r = 0; r < kLines; ++r)
            matrix->At(k, r) = -40.0 + 0.1 * ((k * 7 + r * 3) % 300);
        profile.Add(matrix->Column(k));
    }
    for (const analysis::Summary summary : {analysis::Summary::Mean, analysis::Summary::Max}) {
        const std::array<double, kLines> running = profile.Profile(summary);
        const std::array<double, kLines> picture = analysis::LongTermProfile(*matrix, summary);
        for (int r = 0; r < kLines; r += 29)
            EXPECT_NEAR(running[r], picture[r], 1e-9) << "row " << r;
    }
}

TEST(RunningProfile, ClearStartsAgain)
{
    analysis::RunningProfile profile;
    profile.Add(ColumnOf(30.0));
    EXPECT_FALSE(profile.Empty());
    profile.Clear();
    EXPECT_TRUE(profile.Empty());
    profile.Add(ColumnOf(-6.0));
    EXPECT_NEAR(profile.Profile(analysis::Summary::Max)[0], -6.0, 1e-12);
    EXPECT_NEAR(profile.Profile(analysis::Summary::Mean)[0], -6.0, 1e-12);
}

} // namespace
