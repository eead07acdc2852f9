// The analyst's choice of analysis in the window: the audio stretch or the
// record shown analysed again as chosen, refused choices changing nothing,
// and the classic picture back bit for bit with the defaults.

#include "analysis/ChosenColumns.h"
#include "analysis/LongTermProfile.h"
#include "display/DrawTools.h"
#include "display/Labels.h"
#include "view/records/AudioLoad.h"
#include "records/RecordFixture.h"
#include "view/display/ViewPicture.h"

#include "support/AudioFiles.h"
#include "support/MatrixCells.h"
#include "support/WindowedView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// Opens a view on a two-second tone, gives it analysis options as text, and reads back its matrix,
// its stored choice and the input of its picture. Where a test is about change, it copies the
// matrix first and compares the new one with that copy, elsewhere with a level worked out from the
// tone. SetAnalysisChoice answers with a problem, empty on success, and with the options now kept.
// The choice stays in the view and governs later loads, so the order of loads and choices decides
// what a test sees.
constexpr int kToneRate = 32000;   // 1000 Hz: line 32 of 1024 points, bin 128 of 4096
constexpr int kToneRow = 32;
constexpr double kToneDbfs = -6.0;
constexpr double kToneDb = 36.9226;   // 140 mV x 10^(-6/20) re 1 mV

// Returns a copy and not the span, so that a matrix taken before a choice keeps its values when
// the view is analysed again.
std::vector<double> MatrixOf(const CPELView& v)
{
    const std::span<const double> cells = MatrixCells(v.m_dSpectrogram);
    return {cells.begin(), cells.begin() + kColumns * kLines};
}

class ChosenAudio : public ::testing::Test, protected WindowedView {
protected:
    ChosenAudio()
    {
        Open();
        WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 1, 2 * kToneRate,
                       Tone(1000.0, kToneDbfs, kToneRate));
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor; after a failed load the test body still runs.
        EXPECT_EQ(LoadAudioRecord(*view, "tone.wav"), "");
    }
    double Level(int column, int row) const { return view->m_dSpectrogram.At(column, row); }
    // Builds what the picture is drawn from, so that rows, labels and profiles can be checked as
    // numbers and not as pixels.
    display::PictureInput InputOfView() const
    {
        return display::PictureInputOf(*view, display::ComputeLayout(window.GetClientRect(), false, false), false,
                                       display::MakePictureFont(display::ScreenFontHeight(96)));
    }
};

TEST_F(ChosenAudio, TheDefaultsGiveTheClassicPictureBackBitForBit)
{
    const std::vector<double> classic = MatrixOf(*view);
    const int hop = view->m_nHop;

    // Leaves the classic picture first; with the ASSERT_NE below, the test cannot pass merely
    // because choices have no effect.
    ASSERT_EQ(view->SetAnalysisChoice("--fft 4096 --window hann --level dbfs").problem, "");
    ASSERT_NE(MatrixOf(*view), classic);
    // Empty options mean the defaults, not "keep what was chosen", so the kept text comes back
    // empty too.
    const platform::ChoiceOutcome back = view->SetAnalysisChoice("");

    EXPECT_EQ(back.problem, "");
    EXPECT_EQ(back.kept, "");
    EXPECT_EQ(MatrixOf(*view), classic);
    EXPECT_EQ(view->m_nHop, hop);
    EXPECT_FALSE(view->m_chosen.rowsChosen);
    EXPECT_TRUE(InputOfView().params.rowHz.empty());
}

TEST_F(ChosenAudio, AChoiceAnalysesTheStretchShownAgain)
{
    const platform::ChoiceOutcome outcome = view->SetAnalysisChoice("--level dbfs --window hann --fft 4096");

    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.kept, "--fft 4096 --window hann --level dbfs");   // in the module's order
    EXPECT_EQ(view->m_nHop, analysis::SpreadHopOf(4096, 2 * kToneRate));
    ASSERT_TRUE(view->m_chosen.rowsChosen);
    // Row 32 is still 1000 Hz though the transform is four times as long: 32 x 31.25 Hz on the old
    // lines, 128 x 7.8125 Hz on the new bins.
    EXPECT_DOUBLE_EQ(view->m_chosen.rows[kToneRow], 1000.0);
    for (int k : {0, 250, 400})
        EXPECT_NEAR(Level(k, kToneRow), kToneDbfs, 0.05) << "column " << k;
    EXPECT_TRUE(window.NeedsPaint());
    // The range is fitted to the new levels, as an open fits it.
    EXPECT_LT(view->m_settings.m_dDbHigh, 10.0);
}

TEST_F(ChosenAudio, ALogScaleGivesThePictureItsRowsAndLabels)
{
    ASSERT_EQ(view->SetAnalysisChoice("--scale log --fmin 100 --fmax 10000").problem, "");

    const display::PictureInput in = InputOfView();
    ASSERT_EQ(in.params.rowHz.size(), static_cast<std::size_t>(kLines));
    // Rows are evenly spaced in the logarithm: row r stands at 100 x 100^(r / (kLines - 1)), so
    // half way up the exponent is 1/2 and the row is 100 x 10 = 1000 Hz.
    EXPECT_NEAR(in.params.rowHz[0], 100.0, 1e-9);
    EXPECT_NEAR(in.params.rowHz[kLines - 1], 10000.0, 1e-6);
    EXPECT_NEAR(in.params.rowHz[203], 1000.0, 1e-6);   // the middle row of two decades
    EXPECT_THAT(std::vector<double>(in.params.labelHz.begin(), in.params.labelHz.end()),
                testing::IsSupersetOf({100.0, 1000.0, 10000.0}));
}

TEST_F(ChosenAudio, AChoiceThatDoesNotFitIsRefusedWithTheReasonAndChangesNothing)
{
    // A choice other than the defaults is in force first, so a refusal that fell back to the
    // defaults would show.
    ASSERT_EQ(view->SetAnalysisChoice("--fft 2048").problem, "");
    const std::vector<double> before = MatrixOf(*view);
    // Options replace the whole choice and are not added to the one kept: --frame 4096 is measured
    // against a transform of 1024, not the 2048 in force. With 500 columns, --hop 1100 ends the
    // last frame at 499 x 1100 + 1024 = 549924, past 512000; a hop of 1024 would end exactly
    // there. A null problem accepts any non-empty text.
    const struct {
        const char* name;
        const char* options;
        const char* problem;
    } cases[] = {
        {"not a power of two", "--fft 1000", "--fft：应为 64 到 65536 之间的 2 的幂：1000"},
        {"frame past the transform", "--frame 4096", "--frame：4096 个样本的帧比变换长（--fft 1024）"},
        {"fmax past half the rate", "--fmax 20000", "--fmax 20000 Hz 高于采样率的一半（16000 Hz）"},
        {"fmin not below fmax", "--fmin 5000 --fmax 4000", "--fmin 5000 必须低于 --fmax 4000"},
        {"hop past the samples held", "--hop 1100",
         "--hop 1100：最后一列的帧超出了窗口保存的 512000 个样本"},
        {"window parameter", "--window kaiser:80", nullptr},
        {"calibration file missing", "--calibration missing.txt", nullptr},
    };
    for (const auto& c : cases) {
        const platform::ChoiceOutcome outcome = view->SetAnalysisChoice(c.options);
        if (c.problem)
            EXPECT_EQ(outcome.problem, c.problem) << c.name;
        else
            EXPECT_NE(outcome.problem, "") << c.name;
        EXPECT_EQ(outcome.kept, "--fft 2048") << c.name;
        EXPECT_EQ(MatrixOf(*view), before) << c.name;
        EXPECT_EQ(view->m_choice.fft, 2048) << c.name;
    }
}

TEST_F(ChosenAudio, TheChoiceHoldsForTheNextLoad)
{
    ASSERT_EQ(view->SetAnalysisChoice("--fft 4096 --level dbfs").problem, "");
    // No options are given after this load, so the -6 dBFS below can only come from the choice the
    // view kept; the classic level would be about 36.9.
    ASSERT_EQ(LoadAudioRecord(*view, "tone.wav"), "");
    EXPECT_TRUE(view->m_chosen.rowsChosen);
    EXPECT_NEAR(Level(250, kToneRow), kToneDbfs, 0.05);
}

// A load leaves the columns to the choice; where the choice does not fit
// the file loaded (an fmax above its half rate) they are the classic ones.
TEST_F(ChosenAudio, AChoiceThatDoesNotFitTheNextLoadLeavesItTheClassicPicture)
{
    const std::vector<double> classic = MatrixOf(*view);
    WriteAudioFile("wide.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, 48000, Tone(1000.0, kToneDbfs, 48000));
    ASSERT_EQ(LoadAudioRecord(*view, "wide.wav"), "");
    // Half of 48000 is 24000 Hz, so the choice fits here; given while tone.wav was loaded, it
    // would have been refused and not carried to the next load.
    ASSERT_EQ(view->SetAnalysisChoice("--fmax 20000").problem, "");
    ASSERT_TRUE(view->m_chosen.rowsChosen);

    ASSERT_EQ(LoadAudioRecord(*view, "tone.wav"), "");   // 32 kHz: no line above 16000 Hz
    EXPECT_FALSE(view->m_chosen.rowsChosen);
    EXPECT_EQ(MatrixOf(*view), classic);
}

TEST_F(ChosenAudio, ACalibrationFileOfSixDbLowersTheLevelsBySix)
{
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // choice reads it. Both points carry 6 dB, so the tone in between reads 36.92 - 6 = 30.92.
    std::ofstream("flat.txt") << "\"Freq(Hz)\" \"dB\"\n20 6.0\n20000 6.0\n";
    ASSERT_EQ(view->SetAnalysisChoice("--calibration flat.txt").problem, "");
    EXPECT_NEAR(Level(250, kToneRow), kToneDb - 6.0, 0.01);
}

TEST_F(ChosenAudio, TheProfileCurvesAreThoseOfAllColumnsAndLeaveTheColumnsAlone)
{
    const std::vector<double> classic = MatrixOf(*view);
    ASSERT_EQ(view->SetAnalysisChoice("--profile max").problem, "");

    EXPECT_EQ(MatrixOf(*view), classic);
    // Computed from the view's own columns, so the curve has to cover all of them. Only the
    // maximum was asked for, hence the empty mean.
    const auto expected = analysis::LongTermProfile(view->m_dSpectrogram, analysis::Summary::Max);
    EXPECT_EQ(view->m_chosen.maxProfile, std::vector<double>(expected.begin(), expected.end()));
    EXPECT_TRUE(view->m_chosen.meanProfile.empty());
    EXPECT_EQ(InputOfView().params.maxProfile.size(), static_cast<std::size_t>(kLines));
}

class ChosenRecord : public RecordTest {};

// A tone on line 64 of 50000 Hz, 3277 counts (500.03 mV) in a record of 1 mV reference.
std::string RecordTone()
{
    // 64 cycles in 1024 samples are 16 samples a cycle, or 3125 Hz, so a frame of 1024 holds whole
    // cycles wherever it starts.
    return CountsOf(512000, [](int i) { return std::lround(3277 * std::sin(2.0 * std::numbers::pi * 64 * i / 1024.0)); });
}

TEST_F(ChosenRecord, ARecordIsAnalysedAgainButHasNoFullScale)
{
    WriteRecord(kExampleLine, RecordTone());
    view->OnCommand(57601);
    ASSERT_TRUE(ui.Messages().empty());
    const std::vector<double> classic = MatrixOf(*view);

    const platform::ChoiceOutcome dbfs = view->SetAnalysisChoice("--level dbfs");
    EXPECT_EQ(dbfs.problem, "--level dbfs 用于满量程已知的音频文件；记录的满量程是其声卡的");
    EXPECT_EQ(MatrixOf(*view), classic);

    // The tone is now on bin 128, and 128 x 50000 / 2048 is again 3125 Hz. The level expected is
    // 20 log10(500.03), about 53.98 dB.
    ASSERT_EQ(view->SetAnalysisChoice("--fft 2048 --window flattop").problem, "");
    // Line 64 of 1024 points at 50000 Hz is 3125 Hz: row 64 of the classic rows.
    EXPECT_NEAR(view->m_dSpectrogram.At(250, 64), 20.0 * std::log10(3277 / kCountsPerMv), 0.02);

    // A record loaded under the choice is analysed with it.
    view->OnCommand(57601);
    EXPECT_TRUE(view->m_chosen.rowsChosen);
    EXPECT_NE(MatrixOf(*view), classic);
}

} // namespace
