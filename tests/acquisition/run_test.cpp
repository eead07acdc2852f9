// "进行分析": the checks, the window's locking and unlocking, the clearing
// and the end of a run, on the signal generator and on no device.

#include "LiveWindow.h"
#include "support/MatrixCells.h"

#include "analysis/ChosenColumns.h"
#include "analysis/LongTermProfile.h"
#include "display/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Positions = std::set<int>;

// The lock as the first pump of a run sees it.
struct LockSeen {
    Positions greyed;
    // Both flags start as true, the unlocked state, so a run that never pumps fails the checks for
    // a locked window instead of passing them by default.
    bool mainClose = true;
    bool subClose = true;
};

class RunTest : public testing::Test {
protected:
    CPELView& OpenGenerator()
    {
        CPELView& v = w.Open(drivers::kDeviceGenerator);
        w.card.SetPacing(false);
        return v;
    }

    // Records the lock at the first pump, then stops at the pump after blocks.
    void WatchLockAndStopAfter(std::int64_t blocks)
    {
        // Replaces any earlier pump hook. The lock has to be recorded here because it is gone
        // again once Run returns.
        w.onPump = [this, blocks] {
            if (w.pumps == 1)
                seen = {w.ui.GreyedMenuBarItemsDrawn(), w.ui.MainWindowCloseEnabled(),
                        w.ui.SubWindowCloseEnabled(w.window)};
            // Pumps come every fifth block, so a number between two pumps is overshot: 7 would
            // stop the run at 10.
            if (w.ui.LastRunProgress().blocks >= blocks)
                g_bRunning = 0;
        };
    }

    LiveWindow w;
    LockSeen seen;
};

} // namespace

TEST_F(RunTest, ACardThatDoesNotWorkGetsOnlyItsMessage)
{
    // Set before the view is opened, so the failed status is in place from the start.
    w.host.Context().cardStatus = 0;
    CPELView& v = OpenGenerator();
    // Opening the view may log calls of its own; the comparison at the end is with this count, not
    // with zero.
    const std::size_t calls = w.card.CallLog().size();
    w.Run();
    EXPECT_EQ(w.MessageTexts(), std::vector<std::string>{"采集卡工作异常!\n退出后重来。"});
    EXPECT_EQ(v.m_nDataState, DATA_NONE);
    EXPECT_EQ(w.ui.StatusPaneText(0), "");
    EXPECT_EQ(w.ui.MenuBarDrawings(), 0);
    EXPECT_EQ(w.ui.ControlBarEnablings(), 0);
    EXPECT_EQ(w.card.CallLog().size(), calls);
    EXPECT_FALSE(w.window.NeedsPaint());
}

TEST_F(RunTest, NoDeviceLocksAndUnlocksAtOnceAndLeavesTheFloor)
{
    CPELView& v = w.Open(drivers::kDeviceNone);
    // This cell, the sample and the rate get values that a cleared view would not hold, so the
    // checks after the run show that it reset them even without a device.
    v.m_dSpectrogram.At(0, 100) = 3.0;
    v.m_dSamples.All()[7] = 1.0;
    v.m_dSampleRate = 1234.0;
    w.Run();

    EXPECT_TRUE(w.ui.Messages().empty());
    EXPECT_EQ(v.m_nDataState, DATA_READY);
    EXPECT_EQ(w.ui.StatusPaneText(0), "示波");
    EXPECT_EQ(w.ui.MenuBarDrawings(), 2);
    EXPECT_TRUE(w.Unlocked());
    EXPECT_TRUE(w.ui.ControlBarEnabled());
    EXPECT_EQ(w.ui.ControlBarEnablings(), 1);
    // With no device there are no blocks, and without blocks the pump is never reached.
    EXPECT_EQ(w.pumps, 0);
    EXPECT_EQ(v.m_dSampleRate, v.m_dRequestedRate);
    // An empty cell holds the no-signal level, while an empty sample is 0.
    EXPECT_EQ(v.m_dSpectrogram.At(0, 100), kNoSignalDb);
    EXPECT_EQ(v.m_dSamples.All()[7], 0.0);
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 0);
    EXPECT_FALSE(w.ui.LastRunProgress().running);
}

// After a stretch taken from later in an audio file.
TEST_F(RunTest, ARunsTimeScaleCountsFromTheRunsStart)
{
    CPELView& v = w.Open(drivers::kDeviceNone);
    v.m_dStartSeconds = 2.5;
    w.Run();
    EXPECT_EQ(v.m_dStartSeconds, 0.0);
}

TEST_F(RunTest, TheTitleIsWrittenOnTheWindowUntilTheNextFullPaint)
{
    w.Open(drivers::kDeviceNone);
    w.Run();
    // "语图分析!" in the text colour (white) from R.right - 100, R.top + 20.
    auto whitePixels = [this] {
        // Counts the white pixels in a box of 100 by 20 where the title goes; each comparison that
        // holds adds 1.
        int white = 0;
        for (int y = 20; y < 40; ++y)
            for (int x = 520; x < 620; ++x)
                white += w.window.Surface().ColorAt(x, y) == 0xFFFFFF;
        return white;
    };
    EXPECT_GT(whitePixels(), 30);
    EXPECT_TRUE(w.window.NeedsPaint());
    // Carries out the paint still pending after the run, which covers the title.
    w.Pump();
    EXPECT_EQ(whitePixels(), 0);
}

TEST_F(RunTest, LocksWhileRunningAndAClickEndsItUnlockedAfterAShift)
{
    CPELView& v = OpenGenerator();
    WatchLockAndStopAfter(10);
    w.Run();

    // Menu positions of a window that is not maximised; the maximised case further down has them
    // one higher.
    EXPECT_EQ(seen.greyed, (Positions{0, 1, 5}));
    EXPECT_FALSE(seen.mainClose);
    EXPECT_FALSE(seen.subClose);
    EXPECT_TRUE(w.Unlocked());
    EXPECT_TRUE(w.ui.ControlBarEnabled());
    EXPECT_EQ(w.ui.StatusPaneText(0), "示波");
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 10);
    // One pump after block 5 and one after block 10.
    EXPECT_EQ(w.pumps, 2);
    // The live column goes up to 505 and each shift takes it back by five. Ending at 500 shows
    // that the run stopped just after a shift, not between two.
    EXPECT_EQ(v.m_nLiveColumn, 500);
    EXPECT_EQ(v.m_nBlockIndex, 10);
    EXPECT_EQ(v.m_nHop, 1024);
    EXPECT_TRUE(w.ui.Messages().empty());
    // The card was stopped after the last block.
    EXPECT_EQ(w.card.CallLog().back(), drivers::CardOp::StopAcquisition);
}

TEST_F(RunTest, AClickAtTheFirstPumpStopsAfterFiveBlocks)
{
    CPELView& v = OpenGenerator();
    // A threshold of 0 is already met at the first pump, and as that follows the fifth block, five
    // blocks is the shortest run a click can give.
    w.StopAfter(0);
    w.Run();
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 5);
    EXPECT_EQ(v.m_nLiveColumn, 500);
}

TEST_F(RunTest, AMaximisedWindowGreysItsIconShiftedPositionsAndTheCloseButton)
{
    OpenGenerator();
    w.ui.SetSubWindowMaximized(w.window, true);
    WatchLockAndStopAfter(5);
    w.Run();
    // The window's icon takes position 0 of the menu bar, so 0, 1 and 5 become 1, 2 and 6;
    // position 10 is the close button.
    EXPECT_EQ(seen.greyed, (Positions{1, 2, 6, 10}));
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(RunTest, AWindowRestoredDuringTheRunGetsItsMenusBack)
{
    OpenGenerator();
    w.ui.SetSubWindowMaximized(w.window, true);
    // The lock greyed the shifted positions, but by the unlock the icon is gone and the items have
    // moved back by one. An unlock that reused the positions of the lock would leave some items
    // grey.
    w.onPump = [this] {
        w.ui.SetSubWindowMaximized(w.window, false);
        g_bRunning = 0;
    };
    w.Run();
    // Checks all of 0 to 6, not just the greyed positions, since a wrong shift could leave a
    // neighbour disabled.
    for (int position = 0; position < 7; ++position)
        EXPECT_TRUE(w.ui.MenuBarItemEnabled(position)) << "position " << position;
    EXPECT_TRUE(w.Unlocked());
}

TEST_F(RunTest, ANewRunClearsWhatThePreviousOneLeft)
{
    CPELView& v = OpenGenerator();
    w.StopAfter(20);
    w.Run();
    // These two are preconditions: if the first run had left nothing here, finding the places
    // empty after the second would prove nothing. Sample 10 * 1024 begins block 10, and 20 blocks
    // fill columns 480 to 499.
    ASSERT_NE(v.m_dSamples.All()[10 * 1024], 0.0);
    ASSERT_NE(v.m_dSpectrogram.At(480, 0), kNoSignalDb);

    w.StopAfter(5);
    w.Run();
    EXPECT_EQ(v.m_nBlockIndex, 5);
    EXPECT_NE(v.m_dSamples.All()[4 * 1024], 0.0);
    const std::span<const double> samples = v.m_dSamples.All();
    // Five blocks fill samples 0 to 5119; everything behind them must be zero again.
    EXPECT_TRUE(std::all_of(samples.begin() + 5 * 1024, samples.end(), [](double s) { return s == 0.0; }));
    const std::span<const double> cells = MatrixCells(v.m_dSpectrogram);
    // The cells lie column by column, kLines to a column. After one shift the five new columns are
    // 495 to 499, so the first 495 must be at the no-signal level.
    EXPECT_TRUE(std::all_of(cells.begin(), cells.begin() + 495 * kLines, [](double db) { return db == kNoSignalDb; }));
    EXPECT_NE(v.m_dSpectrogram.At(495, 10), kNoSignalDb);
    // The column extremes are cleared to 0, not to the no-signal level.
    EXPECT_EQ(v.m_dColMax[494], 0.0);
    EXPECT_GT(v.m_dColMax[495], 0.0);
}

TEST_F(RunTest, TheRunTellsTheUiItsDeviceBlocksAndRate)
{
    OpenGenerator();
    std::vector<platform::RunProgress> told;
    w.onPump = [this, &told] {
        told.push_back(w.ui.LastRunProgress());
        // Stops at the third pump, so the reports are for 5, 10 and 15 blocks.
        if (told.size() == 3)
            g_bRunning = 0;
    };
    w.Run();
    ASSERT_EQ(told.size(), 3u);
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_TRUE(told[i].running);
        EXPECT_EQ(told[i].deviceCode, drivers::kDeviceGenerator);
        EXPECT_EQ(told[i].blocks, static_cast<std::int64_t>(5 * (i + 1)));
        EXPECT_EQ(told[i].sampleRate, 50000.0);
    }
    // The last report drops the running flag but keeps the number of blocks, so the total can
    // still be read after the run.
    EXPECT_FALSE(w.ui.LastRunProgress().running);
    EXPECT_EQ(w.ui.LastRunProgress().blocks, 15);
}

namespace {

// The profile strip's peak hold of a run: every column the run made, from
// its start on (what an earlier run held is gone).
TEST_F(RunTest, APeakHoldChoiceSumsUpTheRunsColumnsFromItsStart)
{
    CPELView& v = OpenGenerator();
    ASSERT_EQ(v.SetAnalysisChoice("--profile max").problem, "");
    const std::array<double, kLines> loud = [] {
        std::array<double, kLines> levels;
        levels.fill(200.0);
        return levels;
    }();
    v.m_runProfile.Add(loud);   // as a run before this one left it
    w.StopAfter(20);
    w.Run();

    // Fewer blocks than columns: every column of the run is still in the picture.
    ASSERT_EQ(v.m_chosen.maxProfile.size(), static_cast<std::size_t>(kLines));
    const auto expected = analysis::LongTermProfile(v.m_dSpectrogram, analysis::Summary::Max);
    for (int r = 0; r < kLines; r += 23)
        EXPECT_DOUBLE_EQ(v.m_chosen.maxProfile[r], expected[r]) << "row " << r;
    EXPECT_FALSE(v.m_chosen.rowsChosen);   // the run keeps its own rows
    EXPECT_EQ(v.m_nHop, 1024);
}

TEST_F(RunTest, WithTheClassicProfileARunSumsUpNothing)
{
    CPELView& v = OpenGenerator();
    w.StopAfter(10);
    w.Run();
    EXPECT_TRUE(v.m_runProfile.Empty());
    EXPECT_TRUE(v.m_chosen.meanProfile.empty());
    EXPECT_TRUE(v.m_chosen.maxProfile.empty());
}

} // namespace

namespace {

// The amplitude the run reads 0 dB at: gain x calibration x 20.
double RunRef(const CPELView& v)
{
    return v.m_dGainTable[std::clamp(v.m_settings.m_nGainIndex, 0, 19)] * v.m_settings.m_dCalibration * 20.0;
}

// A run's columns in the rows of a log scale: each one as the chosen
// analysis makes it of its block, which the ring keeps; the run's
// transform, hop and time scale stay its own.
TEST_F(RunTest, ADisplayChoiceGivesTheRunsColumnsItsRowsAndKeepsItsTiming)
{
    CPELView& v = OpenGenerator();
    ASSERT_EQ(v.SetAnalysisChoice("--fft 4096 --hop 100 --scale log --fmin 100 --fmax 10000 --weighting a").problem,
              "");
    w.StopAfter(20);
    w.Run();

    EXPECT_EQ(v.m_nHop, 1024);
    ASSERT_TRUE(v.m_chosen.rowsChosen);
    EXPECT_NEAR(v.m_chosen.rows[0], 100.0, 1e-9);
    EXPECT_NEAR(v.m_chosen.rows[kLines - 1], 10000.0, 1e-6);
    analysis::AnalysisChoice live;
    live.scale = analysis::FrequencyScale::Log;
    live.fmin = 100.0;
    live.fmax = 10000.0;
    live.weighting = analysis::Weighting::A;
    const analysis::ChosenAnalysis expected(live, v.m_dSampleRate, {100.0, 10000.0}, kFrame, RunRef(v), nullptr);
    std::vector<double> frame(kFrame), power(kFrame / 2 + 1);
    std::array<double, kLines> column{};
    const SampleBuffer::ConstFrameSpan last = v.m_dSamples.Slot((v.m_nBlockIndex + kRingFrames - 1) % kRingFrames);
    expected.Column(last, 0, frame, power, column);
    for (int r = 0; r < kLines; r += 31)
        EXPECT_DOUBLE_EQ(v.m_dSpectrogram.At(kColumns - 1, r), column[r]) << "row " << r;
}

TEST_F(RunTest, AnFmaxAboveTheRunsHalfRateLeavesTheClassicRows)
{
    CPELView& v = OpenGenerator();
    ASSERT_EQ(v.SetAnalysisChoice("--fmax 40000 --profile mean").problem, "");   // nothing shown yet to refuse it
    w.StopAfter(10);
    w.Run();
    EXPECT_FALSE(v.m_chosen.rowsChosen);
    EXPECT_EQ(v.m_chosen.meanProfile.size(), static_cast<std::size_t>(kLines));
}

} // namespace

namespace {

// The peak hold shows in the profile strip while the run goes, with its
// legend, and without the cursor's, which a run does not have.
TEST_F(RunTest, ThePeakHoldIsDrawnInTheStripWhileTheRunGoes)
{
    CPELView& v = OpenGenerator();
    ASSERT_EQ(v.SetAnalysisChoice("--profile max").problem, "");
    const display::Layout layout = display::ComputeLayout(v.PictureRect(), false, false);
    const platform::Rect strip = layout.ProfileStrip();
    int redInStrip = -1;
    std::size_t curveRows = 0;
    w.onPump = [&] {
        if (w.ui.LastRunProgress().blocks < 20)
            return;
        curveRows = v.m_chosen.maxProfile.size();
        redInStrip = 0;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                redInStrip += w.window.Surface().ColorAt(x, y) == 0x0000E0;
        g_bRunning = 0;
    };
    w.Run();
    EXPECT_EQ(curveRows, static_cast<std::size_t>(kLines));
    EXPECT_GT(redInStrip, 100);
}

} // namespace
