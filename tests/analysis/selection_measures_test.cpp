// The measurements of a box on hand-made pictures whose values are worked
// out by hand: powers placed in chosen cells, everything else silent.

#include "analysis/FrequencyRows.h"
#include "platform/text/LanguageText.h"
#include "analysis/SelectionMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using analysis::SelectionBox;

constexpr double kColumnSeconds = 0.01;   // column k at 2 + k / 100 s
constexpr double kStart = 2.0;
constexpr double kRowHz = 10.0;           // row r at 10 r Hz

struct Picture {
    std::unique_ptr<SpectrogramMatrix> levels = std::make_unique<SpectrogramMatrix>();
    analysis::RowFrequencies rows{};

    Picture()
    {
        levels->Clear();
        for (int r = 0; r < kLines; ++r)
            rows[r] = kRowHz * r;
    }
    analysis::MeasuredPicture View() const { return {*levels, kStart, kColumnSeconds, rows}; }
    void Put(int firstColumn, int endColumn, int row, double power)
    {
        for (int k = firstColumn; k < endColumn; ++k)
            levels->At(k, row) = 10.0 * std::log10(power);
    }
};

analysis::SelectionMeasures Measured(const Picture& picture, const SelectionBox& box)
{
    EXPECT_EQ(analysis::BoxProblem(box, picture.View(), platform::kEnglish), std::nullopt);
    std::string problem;
    const auto measures = analysis::MeasureBox(box, picture.View(), platform::kEnglish, &problem);
    EXPECT_TRUE(measures) << problem;
    return measures.value_or(analysis::SelectionMeasures{});
}

// Two tones over 75 columns, powers 1 at 100 Hz and 3 at 200 Hz: the
// spectrum's running sum reaches 1/4 at 100 Hz, all of it at 200 Hz.
TEST(SelectionMeasures, TwoTonesOfKnownPowersGiveTheCentreAndThePercentilesByTheirShares)
{
    Picture picture;
    picture.Put(100, 175, 10, 1.0);
    picture.Put(100, 175, 20, 3.0);
    // Columns 50 .. 249 (2.5 to 4.5 s), rows 5 .. 29 (50 to 300 Hz).
    const auto m = Measured(picture, {2.5, 4.5, 50.0, 300.0, {}});
    EXPECT_DOUBLE_EQ(m.freq5, 100.0);        // 0.05 <= 1/4
    EXPECT_DOUBLE_EQ(m.centerFreq, 200.0);   // 1/4 < 0.5
    EXPECT_DOUBLE_EQ(m.freq95, 200.0);
    EXPECT_DOUBLE_EQ(m.bw90, 100.0);
    EXPECT_DOUBLE_EQ(m.peakFreq, 200.0);
    EXPECT_NEAR(m.peakPower, 10.0 * std::log10(3.0), 1e-12);
    // Evenly over columns 100 .. 174: 5 % (3.75 columns) is reached in
    // column 103, half (37.5) in 137, 95 % (71.25) in 171.
    EXPECT_NEAR(m.time5, kStart + 1.03, 1e-12);
    EXPECT_NEAR(m.centerTime, kStart + 1.37, 1e-12);
    EXPECT_NEAR(m.time95, kStart + 1.71, 1e-12);
    EXPECT_NEAR(m.dur90, 0.68, 1e-12);
    EXPECT_NEAR(m.peakTime, kStart + 1.00, 1e-12);   // the first cell of the greatest power
    EXPECT_NEAR(m.energy, 10.0 * std::log10(300.0), 1e-9);
    EXPECT_NEAR(m.avgPower, 10.0 * std::log10(300.0 / (200 * 25)), 1e-9);
    EXPECT_DOUBLE_EQ(m.deltaTime, 2.0);
    EXPECT_DOUBLE_EQ(m.deltaFreq, 250.0);
}

TEST(SelectionMeasures, TheStrongerToneBelowMovesTheCentreDown)
{
    Picture picture;
    picture.Put(100, 200, 10, 3.0);
    picture.Put(100, 200, 20, 1.0);
    const auto m = Measured(picture, {2.5, 4.5, 50.0, 300.0, {}});
    EXPECT_DOUBLE_EQ(m.freq5, 100.0);
    EXPECT_DOUBLE_EQ(m.centerFreq, 100.0);   // 3/4 >= 0.5
    EXPECT_DOUBLE_EQ(m.freq95, 200.0);       // 3/4 < 0.95
}

// Levels 0, 10 and 6 dB around row 100: the parabola through (-1, 0),
// (0, 10), (1, 6) has its vertex at 0.5 (0 - 6) / (0 - 20 + 6) = 3/14 of a row.
TEST(SelectionMeasures, ThePeakIsRefinedToTheVertexOfTheParabolaThroughItsDbLevels)
{
    Picture picture;
    picture.Put(10, 11, 99, 1.0);
    picture.Put(10, 11, 100, 10.0);
    picture.Put(10, 11, 101, std::pow(10.0, 0.6));
    const auto m = Measured(picture, {kStart, kStart + 1.0, 500.0, 1500.0, {}});
    EXPECT_DOUBLE_EQ(m.peakFreq, 1000.0);
    EXPECT_NEAR(m.peakFreqInterp, 1000.0 + kRowHz * 3.0 / 14.0, 1e-9);
}

TEST(SelectionMeasures, APeakWithoutANeighbourOnOneSideStaysWhereItIs)
{
    Picture picture;
    picture.Put(10, 11, 0, 10.0);
    const auto m = Measured(picture, {kStart, kStart + 1.0, 0.0, 50.0, {}});
    EXPECT_DOUBLE_EQ(m.peakFreqInterp, 0.0);
}

TEST(SelectionMeasures, ABoxOverSilenceSaysSoAndGivesNoNumbers)
{
    Picture picture;
    std::string problem;
    const SelectionBox box{2.5, 3.0, 100.0, 200.0, {}};
    ASSERT_EQ(analysis::BoxProblem(box, picture.View(), platform::kEnglish), std::nullopt);
    EXPECT_FALSE(analysis::MeasureBox(box, picture.View(), platform::kEnglish, &problem));
    EXPECT_EQ(problem, "it holds no signal (silence): nothing to measure");
}

// The picture spans 2 to 7 s (500 columns of 10 ms) and 0 to 4065 Hz
// (the top row 4060 Hz plus half a row).
TEST(SelectionMeasures, BoxesThatCannotBeMeasuredAreRefusedWithTheReason)
{
    const struct {
        const char* name;
        SelectionBox box;
        const char* problem;
    } cases[] = {
        {"begin at end", {3.0, 3.0, 100.0, 200.0, {}}, "its begin time 3 s is not before its end time 3 s"},
        {"begin after end", {3.5, 3.0, 100.0, 200.0, {}}, "its begin time 3.5 s is not before its end time 3 s"},
        {"low at high", {3.0, 3.5, 200.0, 200.0, {}},
         "its low frequency 200 Hz is not below its high frequency 200 Hz"},
        {"NaN", {3.0, 3.5, std::nan(""), 200.0, {}},
         "its low frequency nan Hz is not below its high frequency 200 Hz"},
        {"before the stretch", {1.5, 3.0, 100.0, 200.0, {}}, "it lies outside the stretch analysed, 2 to 7 s"},
        {"after the stretch", {3.0, 7.01, 100.0, 200.0, {}}, "it lies outside the stretch analysed, 2 to 7 s"},
        {"above the band", {3.0, 3.5, 100.0, 4070.0, {}}, "it lies outside the band analysed, 0 to 4065 Hz"},
        {"between two columns", {3.001, 3.009, 100.0, 200.0, {}},
         "no column's frame starts within it (columns are 0.01 s apart)"},
        {"between two rows", {3.0, 3.5, 101.0, 109.0, {}}, "no row's centre lies within it"},
    };
    const Picture picture;
    for (const auto& c : cases)
        EXPECT_EQ(analysis::BoxProblem(c.box, picture.View(), platform::kEnglish).value_or("measured"), c.problem)
            << c.name;
}

TEST(SelectionMeasures, TheWholePictureIsABox)
{
    Picture picture;
    picture.Put(0, kColumns, kLines - 1, 2.0);
    const auto m = Measured(picture, {kStart, picture.View().EndSeconds(), 0.0, picture.View().TopHz(), {}});
    EXPECT_DOUBLE_EQ(m.peakFreq, kRowHz * (kLines - 1));
    EXPECT_NEAR(m.energy, 10.0 * std::log10(2.0 * kColumns), 1e-9);
}

} // namespace
