// The overview's pieces: frames transformed side by side, where the frames
// of each column lie, and how a column sums them up.

#include "analysis/Columns.h"
#include "analysis/FFT.h"
#include "analysis/Overview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using analysis::ColumnSummary;
using analysis::FrameBatch;
using analysis::OverviewFrames;
using analysis::Summary;

// kFftLanes frames of random samples, side by side and each alone.
struct Frames {
    // Sample t of frame b lies at index t * kFftLanes + b, so one sample of the frames fills a run
    // of kFftLanes neighbours before the next sample begins.
    std::vector<double> re, im;                     // side by side
    std::vector<std::vector<double>> aloneRe, aloneIm;

    // The vectors are sized here and n may be a length that FFTFrames refuses, as the 1000-sample
    // test needs. The same n and seed give the same samples again.
    Frames(int n, unsigned seed) : re(n * kFftLanes), im(n * kFftLanes), aloneRe(kFftLanes), aloneIm(kFftLanes)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (int b = 0; b < kFftLanes; ++b) {
            aloneRe[b].resize(n);
            aloneIm[b].resize(n);
            for (int t = 0; t < n; ++t) {
                // One draw is stored in both layouts by the chained assignment. Separate draws
                // would give the two transforms different input and make an exact comparison
                // meaningless.
                aloneRe[b][t] = re[t * kFftLanes + b] = value(random);
                aloneIm[b][t] = im[t * kFftLanes + b] = value(random);
            }
        }
    }
};

// ASSERT_EQ on doubles allows no tolerance, so the side-by-side transform must do its arithmetic
// with the same roundings as FFT. Reordering the operations in one of the two can break this even
// where the result is as accurate.
TEST(FftFrames, EachFrameComesOutBitForBitAsAlone)
{
    for (const int direction : {-1, +1}) {
        for (int n = 2; n <= 1024; n *= 2) {
            // The smallest seed is 2 - 1 = 1, so the cast to unsigned never sees a negative
            // number.
            Frames f(n, static_cast<unsigned>(n + direction));
            FFTFrames(f.re.data(), f.im.data(), n, direction);
            for (int b = 0; b < kFftLanes; ++b) {
                // Both transforms work in place. The reference arrays still hold the input here
                // and hold the expected bins afterwards.
                FFT(f.aloneRe[b].data(), f.aloneIm[b].data(), n, direction);
                for (int t = 0; t < n; ++t) {
                    ASSERT_EQ(f.re[t * kFftLanes + b], f.aloneRe[b][t]) << "n " << n << " frame " << b << " bin " << t;
                    ASSERT_EQ(f.im[t * kFftLanes + b], f.aloneIm[b][t]) << "n " << n << " frame " << b << " bin " << t;
                }
            }
        }
    }
}

// 1000 lies between 512 and 1024. The copy is taken before the call because the transform would
// overwrite its input.
TEST(FftFrames, ALengthThatIsNoPowerOfTwoLeavesThemUntouched)
{
    Frames f(1000, 7);
    const std::vector<double> re = f.re;
    FFTFrames(f.re.data(), f.im.data(), 1000, -1);
    EXPECT_EQ(f.re, re);
}

TEST(FrameBatchTest, LevelsAreThoseOfEachFrameAloneAndPowerTheirs)
{
    constexpr double kRef = 2.5;
    constexpr int kCount = 5;   // a batch need not be full
    std::vector<std::vector<double>> frames(kCount, std::vector<double>(kFrame));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (auto& frame : frames)
        for (double& x : frame)
            x = value(random);
    // Silencing a frame in the middle of the batch also shows that its neighbours' samples do not
    // leak into its lanes.
    frames[2].assign(kFrame, 0.0);   // silence: the floor, no power

    auto batch = std::make_unique<FrameBatch>();
    for (int b = 0; b < kCount; ++b)
        batch->Load(b, frames[b].data(), 1.5);
    batch->Compute(kCount, kRef, analysis::WindowFunction::Rect, true);

    for (int b = 0; b < kCount; ++b) {
        std::vector<double> re(kFrame), imag(kFrame, 0.0);
        for (int t = 0; t < kFrame; ++t)
            re[t] = frames[b][t] * 1.5;
        double levels[kLines];
        // The call reuses re for its result: the expected power below reads re[j] as the amplitude
        // of line j, no longer as sample j. The power check therefore has to come after this call.
        analysis::ColumnLevels(re.data(), imag.data(), kRef, analysis::WindowFunction::Rect,
                               SpectrogramMatrix::ColumnSpan{levels, kLines});
        for (int j = 0; j < kLines; ++j) {
            ASSERT_EQ(batch->Levels(b)[j], levels[j]) << "frame " << b << " line " << j;
            ASSERT_EQ(batch->Power(b)[j], (re[j] / kRef) * (re[j] / kRef)) << "frame " << b << " line " << j;
        }
    }
    // The loop compares two computations with each other. These two lines pin the silent frame to
    // fixed values, which an error common to both would miss.
    EXPECT_EQ(batch->Levels(2)[100], kNoSignalDb);
    EXPECT_EQ(batch->Power(2)[100], 0.0);
}

struct FramesCase {
    const char* name;
    std::int64_t total;
    int hop;
    int column;
    // Its size is also the frame count expected of the column.
    std::vector<std::int64_t> starts;   // of the column's frames
    int frame = kFrame;
};

void PrintTo(const FramesCase& c, std::ostream* out) { *out << c.name; }

class OverviewFramesAt : public ::testing::TestWithParam<FramesCase> {};

// The count is asserted before the loop, so a wrong count ends the test before FrameStart is asked
// for a frame the column does not have.
TEST_P(OverviewFramesAt, LieWhereTheColumnsStretchIs)
{
    const FramesCase& c = GetParam();
    const OverviewFrames frames(c.total, c.frame);
    EXPECT_EQ(frames.Hop(), c.hop);
    ASSERT_EQ(frames.FrameCount(c.column), static_cast<int>(c.starts.size()));
    for (std::size_t i = 0; i < c.starts.size(); ++i)
        EXPECT_EQ(frames.FrameStart(c.column, static_cast<int>(i)), c.starts[i]) << "frame " << i;
}

// Up to a full picture the hop is (total - frame) / 499, cut to a whole number: (256000 - 1024) /
// 499 = 510.97 gives 510, and column 3 starts at 1530. Beyond that it is total / 500: 1000499
// gives 2000, and the last column keeps 2499 samples from 998000 on. They take three frames, the
// last starting at 1000499 - 1024 = 999475 and the middle one halfway, at 998737.
INSTANTIATE_TEST_SUITE_P(
    Lengths, OverviewFramesAt,
    ::testing::Values(
        // Shorter than 500 frames: one frame a column, as a record's picture has them.
        FramesCase{"LessThanAFrame", 1000, 0, 499, {0}},
        FramesCase{"HalfAPicture", 256000, 510, 3, {1530}},
        FramesCase{"ExactlyAPicture", 512000, 1024, 499, {510976}},
        // Longer: a stretch of hop samples, frames spread from its first sample to its last.
        FramesCase{"TwoFramesAColumn", 1024000, 2048, 7, {14336, 15360}},
        FramesCase{"TwoOverlappingFrames", 1000000, 2000, 1, {2000, 2976}},
        FramesCase{"TheLastColumnTakesWhatIsLeft", 1000499, 2000, 499, {998000, 998737, 999475}},
        // Frames of 4096: a column of 10000 samples takes three, 2952 apart; fewer than
        // 500 frames spread as the classic ones, (2000000 - 4096) / 499 = 3999.8.
        FramesCase{"LongerFrames", 5000000, 10000, 2, {20000, 22952, 25904}, 4096},
        FramesCase{"FewerThan500LongerFrames", 2000000, 3999, 1, {3999}, 4096}),
    [](const auto& param) { return std::string(param.param.name); });

// The last total exceeds the largest 32-bit signed integer, 2147483647, so positions must be
// carried in 64 bits.
TEST(OverviewFramesCover, EverySampleOfEachStretchAndNothingOfTheNext)
{
    for (const std::int64_t total : {std::int64_t{512000}, std::int64_t{1000499}, std::int64_t{172800000},
                                     std::int64_t{4147200000}}) {
        const OverviewFrames frames(total);
        for (int k = 0; k < kColumns; ++k) {
            // Widened before multiplying: for the longest total the hop is 8294400, and 499 times
            // that does not fit in a 32-bit int.
            const std::int64_t begin = std::int64_t{frames.Hop()} * k;
            // The division by the column count drops a remainder, which the last column takes:
            // with 1000499 samples it ends there and not at 1000000.
            const std::int64_t end = k == kColumns - 1 ? total : begin + frames.Hop();
            const int count = frames.FrameCount(k);
            ASSERT_EQ(frames.FrameStart(k, 0), begin) << total << " column " << k;
            ASSERT_EQ(frames.FrameStart(k, count - 1) + kFrame, end) << total << " column " << k;
            for (int i = 1; i < count; ++i) {
                // A step of 0 would count a frame twice, and one above kFrame would leave samples
                // between two frames unread.
                const std::int64_t step = frames.FrameStart(k, i) - frames.FrameStart(k, i - 1);
                ASSERT_TRUE(step > 0 && step <= kFrame) << total << " column " << k << " frame " << i;
            }
        }
    }
    // The count is rounded up, as 337 frames reach only 345088 of the column's 345600 samples.
    EXPECT_EQ(OverviewFrames(172800000).FrameCount(0), 338);   // 345600 / 1024 = 337.5
}

// Two frames whose power on line 0 is 1 and 100 times the reference's (0 and 20 dB).
struct TwoFrames {
    double levels[2][kLines];
    double power[2][kLines];
    TwoFrames()
    {
        for (int f = 0; f < 2; ++f)
            for (int j = 0; j < kLines; ++j) {
                // Lines other than 0 stay without power, which gives the tests a line where the
                // summary must return the floor.
                power[f][j] = j == 0 ? (f == 0 ? 1.0 : 100.0) : 0.0;
                // Zero power is mapped to the floor by hand, since log10(0) would give minus
                // infinity.
                levels[f][j] = power[f][j] == 0.0 ? kNoSignalDb : 10.0 * std::log10(power[f][j]);
            }
    }
    // Feeds the first frames of the pair, 0 to 2 of them, to a fresh summary. Levels and powers
    // are passed together, so a test can make them disagree and see which one the result came
    // from.
    std::vector<double> Summed(Summary summary, int frames) const
    {
        ColumnSummary column(summary);
        for (int f = 0; f < frames; ++f)
            column.Add(SpectrogramMatrix::ConstColumnSpan{levels[f], kLines},
                       ColumnSummary::Powers{power[f], kLines});
        std::vector<double> out(kLines);
        column.Finish(SpectrogramMatrix::ColumnSpan{out.data(), kLines});
        return out;
    }
};

// The mean is taken over powers, (1 + 100) / 2 = 50.5, and turned into dB afterwards.
TEST(ColumnSummaryOf, TwoFramesIsTheirMeanPowerOrTheirMaximum)
{
    const TwoFrames two;
    EXPECT_NEAR(two.Summed(Summary::Mean, 2)[0], 10.0 * std::log10(50.5), 1e-12);   // 17.03 dB, not 10
    EXPECT_NEAR(two.Summed(Summary::Max, 2)[0], 20.0, 1e-12);
    EXPECT_EQ(two.Summed(Summary::Mean, 2)[1], kNoSignalDb);   // no power in any frame
    EXPECT_EQ(two.Summed(Summary::Max, 2)[1], kNoSignalDb);
}

TEST(ColumnSummaryOf, OneFrameIsItsLevelsExactlyAndNoFrameTheFloor)
{
    TwoFrames one;
    one.levels[0][0] = 0.1234567890123;   // the levels win over what the power says
    EXPECT_EQ(one.Summed(Summary::Mean, 1)[0], 0.1234567890123);
    EXPECT_EQ(one.Summed(Summary::Max, 1)[0], 0.1234567890123);
    EXPECT_EQ(one.Summed(Summary::Mean, 0), std::vector<double>(kLines, kNoSignalDb));
}

} // namespace
