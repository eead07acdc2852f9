// The columns of the analyst's choices: where both apply they are the
// classic columns; rows, windows, levels, weightings and calibrations
// checked against hand-worked values.

#include "analysis/ChosenColumns.h"
#include "platform/text/LanguageText.h"
#include "analysis/Columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using analysis::AnalysisChoice;

constexpr double kRate = 48000.0;

AnalysisChoice Chosen(std::string_view text)
{
    std::string error;
    const std::optional<AnalysisChoice> choice = analysis::ParseChoiceText(text, platform::kEnglish, &error);
    EXPECT_TRUE(choice) << error;
    return choice.value_or(AnalysisChoice{});
}

// The 500 columns of the samples as chosen, against 1 mV.
std::unique_ptr<SpectrogramMatrix> Columns(const AnalysisChoice& choice, const std::vector<double>& samples,
                                           const analysis::Calibration* calibration = nullptr)
{
    std::string error;
    const auto ends = analysis::EndsAt(choice, kRate, platform::kEnglish, &error);
    EXPECT_TRUE(ends) << error;
    const int hop = choice.hop.value_or(analysis::SpreadHopOf(choice.Frame(), static_cast<int>(samples.size())));
    const analysis::ChosenAnalysis analysis(choice, kRate, *ends, hop, 1.0, calibration);
    auto matrix = std::make_unique<SpectrogramMatrix>();
    analysis.Compute(samples, *matrix);
    return matrix;
}

std::vector<double> Noise(std::size_t count, double sigma)
{
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0.0, sigma);
    std::vector<double> samples(count);
    for (double& x : samples)
        x = gauss(random);
    return samples;
}

std::vector<double> Cosine(std::size_t count, double amplitude, double hz)
{
    std::vector<double> samples(count);
    for (std::size_t t = 0; t < count; ++t)
        samples[t] = amplitude * std::cos(2.0 * std::numbers::pi * hz * static_cast<double>(t) / kRate + 0.3);
    return samples;
}

class BothTransforms : public testing::TestWithParam<analysis::WindowFunction> {};

// The classic picture's rows with FFTW's transform in place of the split-radix one.
TEST_P(BothTransforms, AgreeWithin1e9Db)
{
    const std::vector<double> samples = Noise(kSampleCapacity, 10.0);
    const auto buffer = std::make_unique<SampleBuffer>();
    std::copy(samples.begin(), samples.end(), buffer->All().begin());
    const auto classic = std::make_unique<SpectrogramMatrix>();
    double lastRe[kFrame];
    double lastImag[kFrame];
    analysis::ComputeLoadedColumns(*buffer, kSampleCapacity, 1.0, GetParam(), *classic, lastRe, lastImag);

    AnalysisChoice choice;
    choice.window = {GetParam(), 0.0};
    const auto chosen = Columns(choice, samples);
    double worst = 0.0;
    for (int k = 0; k < kColumns; ++k)
        for (int j = 0; j < kLines; ++j)
            worst = std::max(worst, std::abs(chosen->At(k, j) - classic->At(k, j)));
    EXPECT_LT(worst, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Analysis, BothTransforms,
                         testing::Values(analysis::WindowFunction::Rect, analysis::WindowFunction::Hann,
                                         analysis::WindowFunction::Blackman));

// 4096 points at 48 kHz: bins 11.72 Hz apart; a tone at 1000.5 bins' worth between two.
TEST(ChosenColumns, AFlattopToneBetweenBinsReadsItsLevelWithin002Db)
{
    const double binHz = kRate / 4096;
    for (const double share : {0.0, 0.25, 0.5, 0.75}) {
        const double hz = (600.0 + share) * binHz;
        const auto matrix = Columns(Chosen("--fft 4096 --hop 512 --window flattop --scale log --fmin 5000 --fmax "
                                           "9000"),
                                    Cosine(600000, 10.0, hz));
        double highest = -1000.0;
        for (int j = 0; j < kLines; ++j)
            highest = std::max(highest, matrix->At(250, j));
        EXPECT_NEAR(highest, 20.0, 0.02) << "share " << share;
    }
}


class EveryWindow : public testing::TestWithParam<const char*> {};

// Each divided by its coherent gain: a tone on a bin reads its level.
TEST_P(EveryWindow, AToneOnABinReadsItsLevel)
{
    const auto matrix = Columns(Chosen(std::string("--fft 2048 --frame 2048 --hop 700 --window ") + GetParam()),
                                Cosine(400000, 10.0, 300 * kRate / 2048));
    // Row r of the default linear rows holds the bins in its span, 1024/2048 of a row each: bin 300 in row 150.
    // Within what the mirror image at -150 rows leaks through the truncated Gaussian.
    EXPECT_NEAR(matrix->At(100, 150), 20.0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Analysis, EveryWindow,
                         testing::Values("rect", "hann", "blackman-harris", "flattop", "kaiser:0", "kaiser:12",
                                         "gauss:0.4", "tukey:0", "tukey:0.5", "tukey:1"),
                         [](const auto& p) {
                             std::string name = p.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// With the defaults row r is bin r, bit for bit the classic level's place.
TEST(RowSources, WithTheDefaultsRowRIsBinR)
{
    const std::vector<analysis::RowSource> rows =
        analysis::RowSources(analysis::FrequencyScale::Linear, 0.0, 406 * kRate / 1024, kRate / 1024, 512);
    for (int r = 0; r < kLines; ++r) {
        EXPECT_EQ(rows[r].first, r);
        EXPECT_EQ(rows[r].last, r);
    }
    EXPECT_EQ(analysis::RowCentres(analysis::FrequencyScale::Linear, 0.0, 406 * kRate / 1024)[32], 1500.0);
}

// Rows wider than bins take their largest; narrower ones interpolate in dB.
TEST(RowSources, WideRowsTakeTheirBinsNarrowOnesInterpolate)
{
    // 0 .. 4060 Hz over 1 Hz bins: each row 10 bins wide, row 1 from 5 to 14.
    const auto wide = analysis::RowSources(analysis::FrequencyScale::Linear, 0.0, 4060.0, 1.0, 5000);
    EXPECT_EQ(wide[1].first, 5);
    EXPECT_EQ(wide[1].last, 14);
    // 0 .. 40.6 Hz over 1 Hz bins: a tenth of a bin each, row 15 at bin 1.5.
    const auto narrow = analysis::RowSources(analysis::FrequencyScale::Linear, 0.0, 40.6, 1.0, 5000);
    EXPECT_GT(narrow[15].first, narrow[15].last);
    EXPECT_DOUBLE_EQ(narrow[15].at, 1.5);
}

TEST(RowSources, ANarrowRowReadsTheLevelBetweenItsBinsInDb)
{
    // Bins 46.875 Hz apart, rows from bin 99 to bin 101: row 203 is bin 100, where a Hann-weighted tone
    // reads 20 dB and bin 99 half its amplitude, 6.02 dB less; row 102 lies 0.5025 of the way between.
    const double binHz = kRate / 1024;
    const auto matrix = Columns(Chosen("--window hann --fmin " + std::to_string(99 * binHz) + " --fmax "
                                       + std::to_string(101 * binHz)),
                                Cosine(600000, 10.0, 100 * binHz));
    const double binBelow = 20.0 + 20.0 * std::log10(0.5);
    EXPECT_NEAR(matrix->At(0, 203), 20.0, 1e-6);
    EXPECT_NEAR(matrix->At(0, 102), binBelow + (102.0 * 2 / 406) * (20.0 - binBelow), 1e-3);
}

// IEC 61672's tables: A is -19.1 dB at 100 Hz and -2.5 dB at 10 kHz; C -0.3 and -4.4.
TEST(WeightingDb, FollowsTheStandardsTable)
{
    EXPECT_NEAR(*analysis::WeightingDb(analysis::Weighting::A, 100.0), -19.1, 0.1);
    EXPECT_NEAR(*analysis::WeightingDb(analysis::Weighting::A, 10000.0), -2.5, 0.1);
    EXPECT_NEAR(*analysis::WeightingDb(analysis::Weighting::A, 1000.0), 0.0, 1e-12);
    EXPECT_NEAR(*analysis::WeightingDb(analysis::Weighting::C, 100.0), -0.3, 0.1);
    EXPECT_NEAR(*analysis::WeightingDb(analysis::Weighting::C, 10000.0), -4.4, 0.1);
    EXPECT_EQ(*analysis::WeightingDb(analysis::Weighting::Z, 0.0), 0.0);
    EXPECT_FALSE(analysis::WeightingDb(analysis::Weighting::A, 0.0));
}

TEST(ChosenColumns, AWeightingLowersA100HzToneBy191Db)
{
    const auto plain = Columns(Chosen("--fft 8192 --hop 1000 --window hann --scale log"), Cosine(600000, 10.0, 100.0));
    const auto weighted =
        Columns(Chosen("--fft 8192 --hop 1000 --window hann --scale log --weighting a"), Cosine(600000, 10.0, 100.0));
    const analysis::RowFrequencies rows = analysis::RowCentres(analysis::FrequencyScale::Log, 20.0, 406 * kRate / 1024);
    const int r = static_cast<int>(std::lower_bound(rows.begin(), rows.end(), 100.0) - rows.begin());
    EXPECT_NEAR(weighted->At(250, r) - plain->At(250, r), -19.1, 0.15);
}

TEST(Calibration, ParsesTheCommonTextAndInterpolatesOverLogFrequency)
{
    std::string error;
    const auto calibration = analysis::Calibration::Parse(
        "\"Sens Factor =-0.7dB, SERNO: 123\"\r\n* note\r\n100\t0\t-3.2\r\n1000;6\r\n\r\n10000, 6 ,1\r\n",
        platform::kEnglish, &error);
    ASSERT_TRUE(calibration) << error;
    EXPECT_EQ(calibration->DeviationDb(10.0), 0.0);        // held at the first
    EXPECT_NEAR(calibration->DeviationDb(std::sqrt(10.0) * 100.0), 3.0, 1e-12);   // halfway in log f
    EXPECT_EQ(calibration->DeviationDb(1000.0), 6.0);
    EXPECT_EQ(calibration->DeviationDb(5000.0), 6.0);
    EXPECT_EQ(calibration->DeviationDb(40000.0), 6.0);     // held at the last
}

TEST(Calibration, RefusesFilesWithTheLineAtFault)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"freq dB\n", "no line holds a frequency in Hz and a deviation in dB"},
        {"", "no line holds a frequency in Hz and a deviation in dB"},
        {"100 1\n100 2\n", "line 2: the frequencies must rise from line to line"},
        {"head\n200 1\n100 2\n", "line 3: the frequencies must rise from line to line"},
        {"0 1\n", "line 1: the frequency must be above 0 Hz"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(analysis::Calibration::Parse(c.text, platform::kEnglish, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ChosenColumns, ACalibrationOfSixDbLowersEveryLevelBySix)
{
    std::string error;
    const auto six = analysis::Calibration::Parse("20 6\n20000 6\n", platform::kEnglish, &error);
    const std::vector<double> samples = Noise(300000, 1.0);
    const auto plain = Columns(Chosen("--scale erb --hop 500"), samples);
    const auto calibrated = Columns(Chosen("--scale erb --hop 500 --calibration six.txt"), samples, &*six);
    for (int k = 0; k < kColumns; k += 99)
        for (int j = 0; j < kLines; j += 37)
            EXPECT_NEAR(calibrated->At(k, j), plain->At(k, j) - 6.0, 1e-9);
}

} // namespace
