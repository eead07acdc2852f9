/*
 * Feeds script lines to a ScriptRunner over a real view and window, and checks what comes back:
 * the result and error of a line, the text printed to a string stream, the pixels of the window
 * and the files written. Two fixtures set this up, one with the view as the support code opens it
 * and one with a view remade over a playback driver that prints its calls. Dialogs are answered by
 * a headless UI, whose pump callback leads back into the runner. Tests that check printed text
 * clear the stream first when earlier lines may have written to it.
 */
#include "cli/script/ScriptRunner.h"
#include "host/OwnTexts.h"

#include "cli/headless/SpeakerReport.h"

#include "support/ImageTool.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>

namespace {

class Runner : public ::testing::Test, protected WindowedView {
protected:
    Runner()
    {
        Open();
        runner = std::make_unique<ScriptRunner>(*view, window, ui, out, host::kEnglish);
        // The callback looks up runner through this at each call, so it must not be called before
        // the line above has made the runner.
        ui.SetPump([this] { runner->Pump(); });
        runner->Pump();
    }

    // Runs lines that must all succeed.
    void RunAll(std::initializer_list<const char*> lines)
    {
        // A fatal assertion leaves only this function: the remaining lines are not run, but the
        // calling test goes on. The fresh error string keeps one line's reason from showing up
        // under another.
        for (const char* line : lines) {
            std::string error;
            ASSERT_EQ(runner->Run(line, &error), ScriptRunner::Result::Continue) << line << ": " << error;
        }
    }

    std::string StateValue(const std::string& name)
    {
        // Throws away whatever was printed before, so a test that still needs earlier output must
        // read it before asking for a state value.
        out.str("");
        RunAll({"state"});
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + "=", 0) == 0)
                return line.substr(name.size() + 1);
        // No state line began with the name and an equals sign. The marker makes the comparison
        // fail with a readable text instead of an empty one, which could be a real value.
        return "(missing)";
    }

    // Declared before runner and so destroyed after it: the runner gets the stream once, at
    // construction, and writes to it on later lines.
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(Runner, StatePrintsTheNamedMembers)
{
    RunAll({"state"});
    const std::string text = out.str();
    // Each text ends with its newline, so a longer value does not match: "m_nHop=1024" would also
    // be found in "m_nHop=10240". The order of the lines is not checked.
    for (const char* line : {"m_dSampleRate=50000.000000\n", "m_nHop=1024\n", "m_nBlockIndex=0\n",
                             "m_nDataState=140\n", "m_nCursorCol=250\n", "m_nCursorLine=203\n",
                             "m_dDbLow=20.000000\n", "m_dDbHigh=80.000000\n", "m_nColorMode=0\n",
                             "m_bShowTimeDomain=0\n", "m_szUnit=μPa\n", "m_strTestName=ABC\n",
                             "m_strTestNo=1\n", "m_strPointNo=1\n", "m_dCalibration=0.050000\n",
                             "m_nRateIndex=0\n", "m_nGainIndex=0\n", "m_nChannel=0\n",
                             "m_bPlayback=1\n", "m_nPlaySeconds=2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("m_strDataPath="), std::string::npos);
}

TEST_F(Runner, KeysMoveTheCrosshairToWhereTheStateSays)
{
    Fill([](int, int r) { return 20.0 + 0.1 * r; });
    RunAll({"pump", "key Right", "key Right", "key Right", "key Up", "key PageUp", "key Down"});
    EXPECT_EQ(StateValue("m_nCursorCol"), "254");
    EXPECT_EQ(StateValue("m_nCursorLine"), "204");

    // Mode 0 draws a red crosshair on the left edge of the column and the
    // bottom edge of the line: x = 60 + 254, y = 457 - 204.
    const platform::Pixel red = platform::PixelFromColor(0x0000FF);
    EXPECT_EQ(window.Surface().At(314, 100), red);
    EXPECT_EQ(window.Surface().At(314, 400), red);
    EXPECT_EQ(window.Surface().At(100, 253), red);
    EXPECT_EQ(window.Surface().At(500, 253), red);
    // The old crosshair is gone.
    EXPECT_NE(window.Surface().At(310, 100), red);
    EXPECT_NE(window.Surface().At(100, 254), red);
}

TEST_F(Runner, AnswersAndFilesAreQueuedForTheDialogs)
{
    // Answers are queued before any dialog asks. The two file lines come out in the order they
    // were given, and "cancel" becomes an empty optional rather than a file of that name.
    RunAll({"answer no", "file /tmp/x.bmp", "file cancel"});
    EXPECT_EQ(ui.MessageBox("q", "c", platform::MessageButtons::YesNo), platform::MessageAnswer::No);
    EXPECT_EQ(ui.FileDialog({}), std::optional<std::string>("/tmp/x.bmp"));
    EXPECT_EQ(ui.FileDialog({}), std::nullopt);
}

TEST_F(Runner, BlankLinesAndCommentsAreSkipped)
{
    RunAll({"", "   ", "# a comment", "  # indented comment"});
    EXPECT_TRUE(out.str().empty());
}

TEST_F(Runner, QuitEndsTheScript)
{
    std::string error;
    // Quit is a result of its own, so RunAll, which accepts only Continue, cannot run this line.
    EXPECT_EQ(runner->Run("quit", &error), ScriptRunner::Result::Quit);
}

TEST_F(Runner, BadLinesAreErrorsWithAReason)
{
    // Covers unknown words, missing, surplus and non-numeric arguments, and numbers that parse but
    // are refused. A colour needs the 0x prefix and hex digits and must fit in 24 bits: 0x1000000
    // is one above the largest value, 0xFFFFFF.
    for (const char* line : {"frobnicate", "key Escape", "key", "click 10", "click a b",
                             "command", "command 12x", "command 1", "answer maybe", "file",
                             "snapshot", "state now", "pump 3", "colours", "colours clrBk",
                             "colours clrFoo=0x000000", "colours clrBk=000000", "colours clrBk=0x",
                             "colours clrBk=0x1000000", "colours clrBk=0xGG0000",
                             "colours clrText=0xFFFFFF clrBk=red", "run", "run 7", "run -5", "run x",
                             "wait", "wait -1", "wait soon", "command 32775"}) {
        std::string error;
        EXPECT_EQ(runner->Run(line, &error), ScriptRunner::Result::Error) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

// The colours line sets what the next colour dialog changes; a refused
// line queues none of its pairs.
TEST_F(Runner, ColoursAreQueuedForTheNextColourDialog)
{
    std::string error;
    ASSERT_EQ(runner->Run("colours clrBk=0x204060 clrBk=red", &error), ScriptRunner::Result::Error);
    // 0xff00 has only four digits and is in lower case, yet is taken as 0x00FF00. The -1 passed to
    // the reads below is the fallback for an absent entry, so a colour that was never stored
    // cannot pass.
    RunAll({"colours clrBk=0x204060 clrCursor=0xff00", "command 32777"});
    EXPECT_EQ(host.GetProfileInt("settings", "clrBk", -1), 0x204060);
    EXPECT_EQ(host.GetProfileInt("settings", "clrCursor", -1), 0x00FF00);
    EXPECT_EQ(window.Surface().ColorAt(0, 0), 0x204060u);   // painted in the new colours

    out.str("");
    RunAll({"command 32777"});   // nothing queued: accepted as shown
    EXPECT_EQ(host.GetProfileInt("settings", "clrBk", -1), 0x204060);
}

// "run N" on a device that does not work: the message, and the command
// ends at once; "wait" only pumps.
TEST_F(Runner, RunEndsWithTheRunWhateverEndsIt)
{
    host.Context().cardStatus = 0;
    RunAll({"run 5", "wait 20"});
    // Exactly one message also shows that "wait 20" brought up no second one. The assertion is
    // fatal because the next line indexes the list.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "采集卡工作异常!\n退出后重来。");
    // The same value a fresh view prints, so the failed run has not left the view in a running
    // state.
    EXPECT_EQ(StateValue("m_nDataState"), "140");
}

// Clicks through the headless card driver, which reports each playback call.
class SpeakerRunner : public ::testing::Test, protected WindowedView {
protected:
    SpeakerRunner()
    {
        Open();
        host.SetDevices(&speaker, &kit);
        view = std::make_unique<CPELView>(host);   // the view takes its driver when it is made
        view->AttachWindow(&window);
        view->OnInitialUpdate();
        // Made only after the view has been replaced, because it is handed the view by reference;
        // one made before would refer to the destroyed view.
        runner = std::make_unique<ScriptRunner>(*view, window, ui, out, host::kEnglish);
        ui.SetPump([this] { runner->Pump(); });
        Fill([](int, int) { return 50.0; });
    }

    std::ostringstream out;
    // Prints to the same stream as the runner, so it stands after out, which must exist when it is
    // built.
    cli::SpeakerReport speaker{card, out};
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(SpeakerRunner, AClickPrintsOneLinePerPlaybackCall)
{
    std::string error;
    // x = 70 is column 70 - 60 = 10, and at 1024 samples a column playback starts at sample 10240.
    // 100000 / 1024 is 97.7, rounded up to 98 blocks, the last one starting at 10240 + 1024 * 97 =
    // 109568.
    ASSERT_EQ(runner->Run("click 70 254", &error), ScriptRunner::Result::Continue) << error;
    // fs 50000, 2 s: 100000 samples from column 10, in 98 blocks.
    std::string expected = "speaker: open 50000\n";
    for (int b = 0; b < 98; ++b)
        expected += "speaker: block " + std::to_string(10240 + 1024 * b) + " 512000\n";
    expected += "speaker: close\n";
    EXPECT_EQ(out.str(), expected);

    out.str("");
    ASSERT_EQ(runner->Run("click 10 10", &error), ScriptRunner::Result::Continue) << error;
    EXPECT_EQ(out.str(), "");   // outside the plot
}

TEST_F(Runner, SnapshotWritesWhatTheWindowShows)
{
    Fill([](int c, int r) { return 10.0 * (c % 9) + 0.1 * r; });
    // The key moves the crosshair first, so the picture to be saved includes what a key handler
    // draws, not only what a paint leaves.
    RunAll({"key Left", "snapshot shot.bmp"});
    // A 54-byte BMP header, then 507 rows of 620 pixels at 4 bytes each: 1257414 bytes in all.
    // Rows of 4-byte pixels need no padding.
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "shot.bmp"), 54u + 620u * 4 * 507);
    // Read back by an outside program, so a mistake shared by this program's own writer and reader
    // could not hide.
    const std::optional<platform::Bitmap> decoded = DecodeWithImageTool((dir.Path() / "shot.bmp").string());
    ASSERT_TRUE(decoded) << "bmptopnm (netpbm, installed by scripts/setup) could not read the file";
    EXPECT_TRUE(*decoded == window.Surface());
}

// A view whose key handler fails as one would when memory runs out.
class FailingView : public platform::View {
public:
    void OnDraw(platform::DrawContext*) override {}
    // Marks the window as painted without drawing anything, so that the later "pump" has no paint
    // left over.
    void OnPaint() override { GetWindow()->ValidateAll(); }
    bool OnCommand(int) override { return false; }
    void OnKeyDown(unsigned, unsigned, unsigned) override { throw std::bad_alloc(); }
    void OnLButtonDown(unsigned, platform::Point) override {}
};

TEST(RunnerGuard, AHandlerThatThrowsFailsTheLineWithTheReason)
{
    platform::Window window(100, 80);
    FailingView view;
    view.AttachWindow(&window);
    cli::HeadlessUi ui;
    std::ostringstream out;
    ScriptRunner runner(view, window, ui, out, host::kEnglish);
    std::string error;
    EXPECT_EQ(runner.Run("  key Right", &error), ScriptRunner::Result::Error);
    // The line is quoted without its leading blanks. The last part is the exception's what() text,
    // whose wording the C++ standard leaves to the library.
    EXPECT_EQ(error, "key Right: failed: std::bad_alloc");
    // The exception fails only its own line; the same runner goes on to take the next one.
    EXPECT_EQ(runner.Run("pump", &error), ScriptRunner::Result::Continue);
}

} // namespace
