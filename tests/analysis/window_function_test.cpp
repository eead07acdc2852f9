// Window functions on the frames of an audio file: levels corrected by the
// coherent gain, the scalloping loss between lines, the leakage far from a
// tone, and the loaded signal's columns weighted each one.

#include "analysis/Columns.h"
#include "analysis/WindowFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using analysis::WindowFunction;

constexpr double kRef = 1.0;          // mV that read 0 dB
constexpr double kAmplitude = 10.0;   // mV: 20 dB
constexpr double kToneDb = 20.0;
constexpr int kLine = 300;   // far from 0 Hz, where the tone's mirror image adds little

// The levels of one frame holding a cosine at (fractional) line `line`.
std::vector<double> LevelsOfTone(double line, WindowFunction window)
{
    double re[kFrame];
    double imag[kFrame] = {};
    for (int t = 0; t < kFrame; ++t)
        re[t] = kAmplitude * std::cos(2.0 * std::numbers::pi * line * t / kFrame + 0.3);
    std::vector<double> levels(kLines);
    analysis::ColumnLevels(re, imag, kRef, window, SpectrogramMatrix::ColumnSpan{levels.data(), kLines});
    return levels;
}

double Highest(const std::vector<double>& levels) { return *std::max_element(levels.begin(), levels.end()); }

struct WindowCase {
    const char* name;
    WindowFunction window;
    double scallopingDb;   // a tone halfway between two lines reads this much lower
    double leakageDb;      // 50 lines from such a tone the level stays below this, re the tone
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Scalloping losses of the periodic windows: 3.92 dB rectangular (2/pi),
// 1.42 dB Hann, 1.75 dB Hamming with 0.54/0.46 (the 1.78 dB often quoted
// belongs to the exact 25/46 form), 1.10 dB Blackman.
const WindowCase kWindows[] = {
    {"Rect", WindowFunction::Rect, 3.92, -40.0},
    {"Hann", WindowFunction::Hann, 1.42, -100.0},
    {"Hamming", WindowFunction::Hamming, 1.75, -55.0},
    {"Blackman", WindowFunction::Blackman, 1.10, -110.0},
    // Harris's minimum 4-term form: 0.83 dB; the 5-term flat top, under 0.01 dB.
    {"BlackmanHarris", WindowFunction::BlackmanHarris, 0.83, -90.0},
    {"Flattop", WindowFunction::Flattop, 0.0, -85.0},
};

class EachWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(EachWindow, AToneOnALineReadsItsLevel)
{
    const std::vector<double> levels = LevelsOfTone(kLine, GetParam().window);
    EXPECT_NEAR(levels[kLine], kToneDb, 1e-9);
    EXPECT_EQ(Highest(levels), levels[kLine]);
}

TEST_P(EachWindow, AToneHalfwayBetweenLinesLosesTheScallopingLoss)
{
    const std::vector<double> levels = LevelsOfTone(kLine + 0.5, GetParam().window);
    EXPECT_NEAR(kToneDb - std::max(levels[kLine], levels[kLine + 1]), GetParam().scallopingDb, 0.01);
}

TEST_P(EachWindow, BetweenLinesTheLossStaysWithinTheScallopingLoss)
{
    for (int step = 0; step <= 32; ++step) {
        const double line = kLine + step / 32.0;
        const double loss = kToneDb - Highest(LevelsOfTone(line, GetParam().window));
        EXPECT_GE(loss, -0.01) << "line " << line;
        EXPECT_LE(loss, GetParam().scallopingDb + 0.01) << "line " << line;
    }
}

TEST_P(EachWindow, FarFromAToneItsLeakageStaysBelowTheWindowsBound)
{
    const std::vector<double> levels = LevelsOfTone(kLine + 0.5, GetParam().window);
    EXPECT_LT(levels[kLine - 50] - kToneDb, GetParam().leakageDb);
    EXPECT_LT(levels[kLine + 50] - kToneDb, GetParam().leakageDb);
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindow, testing::ValuesIn(kWindows),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(WindowFunctionNamed, KnowsTheFourNamesAndNoOther)
{
    EXPECT_EQ(analysis::WindowFunctionNamed("rect"), WindowFunction::Rect);
    EXPECT_EQ(analysis::WindowFunctionNamed("hann"), WindowFunction::Hann);
    EXPECT_EQ(analysis::WindowFunctionNamed("hamming"), WindowFunction::Hamming);
    EXPECT_EQ(analysis::WindowFunctionNamed("blackman"), WindowFunction::Blackman);
    for (const char* other : {"", "Hann", "hanning", "rectangular", "kaiser"})
        EXPECT_EQ(analysis::WindowFunctionNamed(other), std::nullopt) << other;
}

// A rectangular frame goes to the transform as it is: nothing multiplies it.
TEST(WindowWeights, ARectangularFrameHasNone)
{
    EXPECT_TRUE(analysis::WindowWeights(WindowFunction::Rect).empty());
    EXPECT_EQ(analysis::WindowWeights(WindowFunction::Hann).size(), static_cast<std::size_t>(kFrame));
}

// A loaded signal: every column is weighted, the last one (done apart, in
// the caller's arrays) as well as those shared out to threads.
TEST(ComputeLoadedColumns, WeightsEveryFrameWithTheWindow)
{
    const auto samples = std::make_unique<SampleBuffer>();
    const auto matrix = std::make_unique<SpectrogramMatrix>();
    const std::span<double, kSampleCapacity> values = samples->All();
    for (int i = 0; i < kSampleCapacity; ++i)
        values[i] = kAmplitude * std::cos(2.0 * std::numbers::pi * (kLine + 0.5) * i / kFrame);
    double lastRe[kFrame];
    double lastImag[kFrame];

    analysis::ComputeLoadedColumns(*samples, kSampleCapacity, kRef, WindowFunction::Hann, *matrix, lastRe, lastImag);

    for (const int k : {0, 1, 250, 498, 499}) {
        const double highest = std::max(matrix->At(k, kLine), matrix->At(k, kLine + 1));
        EXPECT_NEAR(kToneDb - highest, 1.42, 0.01) << "column " << k;
    }
    // The last frame's magnitudes stay in the caller's array.
    EXPECT_NEAR(20.0 * std::log10(lastRe[kLine] / kRef), matrix->At(kColumns - 1, kLine), 1e-12);
}

// The batches of a second signal are made on the memory the first one's
// left behind: its columns are still each frame's own, as ColumnLevels
// takes a frame alone, the last batch's unused lanes included.
TEST(ComputeLoadedColumns, ASecondSignalGetsTheColumnsOfItsOwnFrames)
{
    const auto samples = std::make_unique<SampleBuffer>();
    const auto matrix = std::make_unique<SpectrogramMatrix>();
    double lastRe[kFrame];
    double lastImag[kFrame];
    const std::span<double, kSampleCapacity> values = samples->All();
    for (int i = 0; i < kSampleCapacity; ++i)
        values[i] = kAmplitude * std::sin(0.37 * i) * std::cos(0.0011 * i);
    analysis::ComputeLoadedColumns(*samples, kSampleCapacity, kRef, WindowFunction::Hann, *matrix, lastRe, lastImag);

    const int available = 300000;
    for (int i = 0; i < kSampleCapacity; ++i)
        values[i] = i < available ? kAmplitude * std::cos(2.0 * std::numbers::pi * (kLine + 0.25) * i / kFrame) : 0.0;
    analysis::ComputeLoadedColumns(*samples, available, kRef, WindowFunction::Hann, *matrix, lastRe, lastImag);

    for (int k = 0; k < kColumns; ++k) {
        double re[kFrame];
        double imag[kFrame] = {};
        samples->CopyLoadedFrame(k * samples->m_nHop, available, SampleBuffer::FrameSpan{re, kFrame});
        auto alone = std::make_unique<SpectrogramMatrix>();
        analysis::ColumnLevels(re, imag, kRef, WindowFunction::Hann, alone->Column(0));
        for (int j = 0; j < kLines; ++j)
            ASSERT_NEAR(matrix->At(k, j), alone->At(0, j), 1e-9) << "column " << k << ", line " << j;
    }
}

} // namespace
