// pel-cli as a user runs it: a process with a script, its output and its files.

#include "support/ImageTool.h"
#include "support/PulseServer.h"
#include "support/ScopedEnv.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "support/Tone.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using CliRun = CommandRun;

// Runs pel-cli in the current directory with the script text; its errors
// go to stderr.txt.
CliRun RunCli(const std::string& script, const std::string& args = "")
{
    // The temporary stream closes the file at the end of this statement, before the program is
    // started on it.
    std::ofstream("script.txt") << script;
    // Options go before the script name. Each run overwrites stderr.txt, so it has to be read
    // before the next run, while standard output comes back in the result.
    return RunCommand(std::string(PEL_CLI_PATH) + " " + args + " script.txt 2>stderr.txt");
}

// Another program, its errors mixed into its output.
CliRun RunTool(const std::string& command)
{
    // The parentheses make the redirection hold for a whole pipeline and not for its last program
    // only.
    return RunCommand("(" + command + ") 2>&1");
}

// Each test runs in a temporary current folder of its own, so the pel.dat that a run writes on
// closing reaches later runs of the same test but no other test.
class PelCli : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(PelCli, ExportsTheBitmapAndWritesTheSettingsOnQuit)
{
    const CliRun run = RunCli("# export\ncommand 32793\nquit\n", "");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    // No file answer was queued: the dialog is cancelled and nothing written.
    EXPECT_FALSE(std::filesystem::exists("Vesk.bmp"));

    // An answer is queued ahead of the command that asks for it. This script has no quit: its end
    // closes the window as well.
    const CliRun second = RunCli("file " + (dir.Path() / "out.bmp").string() + "\ncommand 32793\n");
    EXPECT_EQ(second.status, 0) << ReadText("stderr.txt");
    // 54 bytes of bitmap headers and 4608000 of pixels, which at four bytes each are 1152000
    // pixels.
    EXPECT_EQ(std::filesystem::file_size("out.bmp"), 4608054u);
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

TEST_F(PelCli, StateShowsTheDeviceRate)
{
    // The sixth field, 2, is the index of the rate, which the device turns into 25000 Hz. The
    // eighth, 3, is the colour mode, and the name with its two numbers and the path come last.
    std::ofstream("pel.dat") << "0.05 20 80 0 0 2 0 3 Fan 7 9 /data";
    const CliRun run = RunCli("state\n", "--device 800");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_NE(run.out.find("m_dSampleRate=25000.000000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("m_nColorMode=3\n"), std::string::npos);
    EXPECT_NE(run.out.find("m_strTestName=Fan\n"), std::string::npos);
    // Closing writes the settings back with six decimals for the first three fields and the rest
    // as they were read.
    EXPECT_EQ(ReadText("pel.dat"), "0.050000 20.000000 80.000000 0 0 2 0 3 Fan 7 9 /data");
}

TEST_F(PelCli, AnUnknownCommandEndsWithStatusTwoAfterClosingTheWindow)
{
    // The first state is carried out, the second line stops the script, and the last state is not
    // reached.
    const CliRun run = RunCli("state\nfrobnicate 3\nstate\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(ReadText("stderr.txt").find("未知命令：frobnicate 3"), std::string::npos);
    EXPECT_EQ(run.out.find("m_nHop"), run.out.rfind("m_nHop"));   // one state only
    // The window was closed in the usual way in spite of the error, since that is when the
    // settings are written.
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

TEST_F(PelCli, BadOptionsAreRefused)
{
    EXPECT_EQ(RunCli("", "--size 0x0").status, 2);
    EXPECT_EQ(RunCli("", "--device abc").status, 2);
    EXPECT_EQ(RunCli("", "--language 7").status, 2);
    // Checks the last of the three runs, as each one replaces the file.
    EXPECT_FALSE(ReadText("stderr.txt").empty());
}

// What a script shows is its result: where it cannot go, the run failed.
TEST_F(PelCli, LostStandardOutputEndsWithStatusOneAndAMessage)
{
    // Written by hand instead of through RunCli, because standard output has to go to /dev/full
    // here, where each write fails.
    std::ofstream("script.txt") << "state\n";
    const CliRun run = RunCommand(std::string(PEL_CLI_PATH) + " --language 1 script.txt >/dev/full 2>stderr.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadText("stderr.txt"), "pel-cli: cannot write the standard output: what the script showed is lost\n");
    const CliRun chinese = RunCommand(std::string(PEL_CLI_PATH) + " script.txt >/dev/full 2>stderr.txt");
    EXPECT_EQ(chinese.status, 1);
    EXPECT_EQ(ReadText("stderr.txt"), "pel-cli: 标准输出写不进去：脚本显示的内容丢失了\n");
}

// Without /proc the program cannot tell where it lies; a libpel.so in the
// current folder, which anyone may have put there, is still never loaded.
TEST_F(PelCli, WithoutProcTheModuleIsNotTakenFromTheCurrentFolder)
{
    // Hiding /proc needs a mount namespace, which an ordinary user gets only together with a user
    // namespace. Where the system forbids that, the test is skipped.
    if (RunCommand("unshare -r -m true 2>/dev/null").status != 0)
        GTEST_SKIP() << "no user and mount namespaces here to hide /proc in";
    // The copy is a working module, the very one beside the program. Were it taken from the
    // current folder, the script would run and print its state, so status 1 with empty output
    // shows that it was not loaded.
    const std::filesystem::path module = std::filesystem::path(PEL_CLI_PATH).parent_path() / "libpel.so";
    std::filesystem::copy_file(module, "libpel.so");
    std::ofstream("script.txt") << "state\n";
    // A leak check needs /proc: under the sanitizers it is left out here.
    const CliRun run = RunCommand("unshare -r -m sh -c 'mount -t tmpfs none /proc && ASAN_OPTIONS=detect_leaks=0 "
                                  + std::string(PEL_CLI_PATH) + " script.txt' 2>stderr.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The sanitizers may add their own warnings about the missing /proc.
    const std::string error = ReadText("stderr.txt");
    // The reason given is that the program cannot read its own place, not that a file is missing.
    EXPECT_NE(error.find("pel-cli: 分析模块 libpel.so 没有找到：读不出程序自己所在的位置"),
              std::string::npos)
        << error;
}

TEST_F(PelCli, AnUnknownDeviceCodeIsSaidSo)
{
    const CliRun run = RunCli("run 5\n", "--device 99999");
    // A device that cannot run is told in a message of the window. The script itself did nothing
    // wrong, so the status stays 0.
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_NE(run.out.find("设备代码99999未知(卡驱动程序库不认识这个设备),请检查主程序的设备代码!"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("程控倍数"), std::string::npos) << run.out;
}

TEST_F(PelCli, ColoursChangeTheHostProfileAndThePicture)
{
    std::ofstream("host.ini") << "[settings]\nclrGrid=0x0000FF\n";
    const CliRun unchanged = RunCli("command 32777\n", "--host host.ini");
    EXPECT_EQ(unchanged.status, 0) << ReadText("stderr.txt");
    // Without a colours line the command shows the colours in use and leaves them: clrGrid comes
    // from the profile, the others are defaults, and the file keeps its bytes.
    EXPECT_EQ(unchanged.out, "colours: clrBk=0x000000 clrWaveBk=0x000000 clrWaveLine=0x00FF00 "
                             "clrWaveFill=0xC0FFC0 clrAxis=0x808080 clrGrid=0x0000FF "
                             "clrText=0xFFFFFF clrCursor=0x0000FF\n");
    EXPECT_EQ(ReadText("host.ini"), "[settings]\nclrGrid=0x0000FF\n");

    // The colours line is the answer for the command after it, and the snapshot comes last so as
    // to show the result.
    const CliRun run = RunCli("colours clrBk=0x102030 clrGrid=0x00ff00\ncommand 32777\nsnapshot s.bmp\n",
                              "--host host.ini");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    // The output lists the colours as they were before the change.
    EXPECT_NE(run.out.find("clrBk=0x000000"), std::string::npos);
    const std::string ini = ReadText("host.ini");
    EXPECT_NE(ini.find("clrBk=0x102030"), std::string::npos) << ini;
    // Digits given in lower case are written back in upper case.
    EXPECT_NE(ini.find("clrGrid=0x00FF00"), std::string::npos) << ini;
    const std::optional<platform::Bitmap> shot = DecodeWithImageTool("s.bmp");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->ColorAt(0, 0), 0x102030u);
    EXPECT_EQ(shot->ColorAt(59, 100), 0x00FF00u);   // the frame

    // A colour name that does not exist is an error of the script, with status 2.
    EXPECT_EQ(RunCli("colours clrFoo=0x000000\n").status, 2);
}

TEST_F(PelCli, CopiesThePictureToTheClipboardFile)
{
    // Nothing happens between the copy and the snapshot, so the two pictures have to agree pixel
    // for pixel.
    const CliRun run = RunCli("key Right\ncommand 32794\nsnapshot s.bmp\n", "--size 300x200 --clipboard-out copy.bmp");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_EQ(run.out, "clipboard 300x200\n");
    const std::optional<platform::Bitmap> copy = DecodeWithImageTool("copy.bmp");
    const std::optional<platform::Bitmap> shot = DecodeWithImageTool("s.bmp");
    ASSERT_TRUE(copy && shot);
    EXPECT_TRUE(*copy == *shot);

    // Without a clipboard file the copy is still made and reported, at the default size of 620 by
    // 507.
    const CliRun nowhere = RunCli("command 32794\n");
    EXPECT_EQ(nowhere.out, "clipboard 620x507\n");
}

// The page goes to the file answering the print dialog: a PDF page of A4
// at 300 dots per inch, or the page as a bitmap.
TEST_F(PelCli, PrintsAndPreviewsToTheAnsweredFile)
{
    // A file answer serves one command. The first print has none and is cancelled, the second goes
    // to the PDF, and the preview takes the bitmap queued after it.
    const CliRun run = RunCli("command 57607\nfile page.pdf\ncommand 57607\nfile page.bmp\ncommand 57609\n");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_EQ(run.out, "print: cancelled\nprint: 1 page to page.pdf\npreview: 1 page to page.bmp\n");

    const CliRun info = RunTool("pdfinfo page.pdf");
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    // 2480 by 3508 dots at 300 per inch, in points of 1/72 inch: 2480 * 72 / 300 = 595.2 and 3508
    // * 72 / 300 = 841.92.
    EXPECT_NE(info.out.find("Page size:       595.2 x 841.92 pts (A4)"), std::string::npos) << info.out;

    // Rendered at the page's own 300 dots per inch, so that one dot becomes one pixel and the two
    // pages can be compared exactly.
    ASSERT_EQ(RunTool("pdftocairo -png -singlefile -r 300 page.pdf rendered").status, 0);
    ASSERT_EQ(RunTool("pngtopnm rendered.png 2>/dev/null | ppmtobmp 2>/dev/null > rendered.bmp").status, 0);
    const std::optional<platform::Bitmap> pdfPage = DecodeWithImageTool("rendered.bmp");
    const std::optional<platform::Bitmap> bmpPage = DecodeWithImageTool("page.bmp");
    // Both pictures must have been decoded, and have the same size, before the loops below look up
    // their pixels.
    ASSERT_TRUE(pdfPage) << "rendered.bmp";
    ASSERT_TRUE(bmpPage) << "page.bmp";
    ASSERT_EQ(pdfPage->Width(), 2480);
    ASSERT_EQ(pdfPage->Height(), 3508);
    ASSERT_EQ(bmpPage->Width(), 2480);
    ASSERT_EQ(bmpPage->Height(), 3508);
    // The same picture above the date line, which may have ticked on.
    for (int y = 0; y < 1500; ++y)
        for (int x = 0; x < 2480; ++x)
            ASSERT_EQ(pdfPage->At(x, y), bmpPage->At(x, y)) << x << "," << y;
    // A spot outside the picture is plain white paper.
    EXPECT_EQ(bmpPage->ColorAt(2000, 3000), 0xFFFFFFu);
    // Column 59, row 400 of a 1280 by 800 picture that lies at 280,140 and is 1870 by 1403 dots
    // large. In whole numbers, multiplied before divided, that is 280 + 86 = 366 and 140 + 701 =
    // 841.
    EXPECT_EQ(bmpPage->ColorAt(280 + 59 * 1870 / 1280, 140 + 400 * 1403 / 800), 0x000000u);   // the frame
}

// "run N" starts the analysis and, after N blocks, clicks the plot: the run
// stops at that pump, and the window is locked only meanwhile.
TEST_F(PelCli, RunStopsAfterItsBlocksWithTheWindowUnlocked)
{
    const CliRun run = RunCli("run 10\nstate\n");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    // The order matters: everything is greyed before the device starts and enabled again after the
    // run has ended. The output must begin with exactly these lines, so a further line between
    // them fails the test.
    const std::string expected = "close of the main window: greyed\n"
                                 "close of the analysis window: greyed\n"
                                 "menu bar: greyed at 0 1 5\n"
                                 "run: device 123\n"
                                 "run: ended after 10 blocks at 50000 Hz\n"
                                 "close of the main window: enabled\n"
                                 "close of the analysis window: enabled\n"
                                 "menu bar: nothing greyed\n"
                                 "control bar: enabled\n";
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    // The block index in the state agrees with the 10 asked for: no block was analysed after the
    // click.
    EXPECT_NE(run.out.find("m_nBlockIndex=10\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("m_nDataState=141\n"), std::string::npos);
}

TEST_F(PelCli, ASoundCardWithoutAnAudioServerIsNone)
{
    // Changes this process's environment, which the program inherits, until the end of the test.
    // It therefore has to be set before the run and live through it.
    const ScopedEnv server("PULSE_SERVER", kNoAudioServer);
    const CliRun run = RunCli("run 5\n", "--device 800");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_NE(run.out.find("message: 没有声卡! -> ok\n"), std::string::npos) << run.out;
    // The run still ends in order, with no block, and the script goes on to status 0.
    EXPECT_NE(run.out.find("run: ended after 0 blocks"), std::string::npos) << run.out;
}

// The same fresh folder as in PelCli, on top of a fixture that provides the audio server.
class PelCliWithAudio : public AudioServerTest {
protected:
    TempCurrentDir dir;
};

TEST_F(PelCliWithAudio, RunsTheSoundCardAt44100Hz)
{
    const CliRun run = RunCli("run 20\nstate\n", "--device 800");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_EQ(run.out.find("message:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("run: ended after 20 blocks at 44100 Hz\n"), std::string::npos) << run.out;
    // The running card decides the rate: the state now shows 44100 and not the rate that its index
    // alone would give, as in StateShowsTheDeviceRate.
    EXPECT_NE(run.out.find("m_dSampleRate=44100.000000\n"), std::string::npos) << run.out;
}

TEST_F(PelCliWithAudio, RunsBackToBackOnTheMonitorOfAPlayedSinkAllGetTheirData)
{
    // As a user's server has it: a player of default latency on the sink,
    // which then renders two seconds ahead of its monitor.
    ASSERT_TRUE(Server().AddNullSink("nullout", 44100));
    const std::string tone = (dir.Path() / "long.raw").string();
    // The player has to be still at it during the last of the five runs, so the tone is a long
    // one.
    WriteRaw(tone, SineSamples(1000.0, 16384.0, 44100, 40.0));
    const pid_t player = Server().PlayAtDefaultLatency("nullout", tone);
    // Has to stop the test on failure: kill with 0 or -1 in place of a process number would signal
    // a whole group, or every process it may reach.
    ASSERT_GT(player, 0);
    // Only EXPECT is used in the loop, so a failed run does not leave the test early and the
    // player below is still ended.
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const CliRun cli = RunCli("run 10\n", "--device 800 --sound-source nullout.monitor");
        EXPECT_EQ(cli.status, 0) << ReadText("stderr.txt");
        EXPECT_EQ(cli.out.find("message:"), std::string::npos) << cli.out;
        EXPECT_NE(cli.out.find("run: ended after 10 blocks at 44100 Hz\n"), std::string::npos) << cli.out;
    }
    kill(player, SIGTERM);
    // The player is waited for while the server of the fixture still exists.
    PulseServer::Wait(player);
}

TEST_F(PelCli, AModuleThatCannotBeLoadedEndsWithStatusOneAndItsName)
{
    // Long enough to hold an ELF header, so the loader objects to its contents and not to its
    // length.
    std::ofstream("not-a-library.so") << std::string(4096, 'x');
    const CliRun run = RunCli("state\n", "--module not-a-library.so");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    const std::string error = ReadText("stderr.txt");
    EXPECT_EQ(error.rfind("pel-cli: 不能载入分析模块 not-a-library.so：", 0), 0u) << error;
    EXPECT_NE(error.find("invalid ELF header"), std::string::npos) << error;
    // One line only: the loader's reason stands in the same line as the module's name.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // The program gave up before there was a window, so no settings were written on closing.
    EXPECT_FALSE(std::filesystem::exists("pel.dat"));
}

TEST_F(PelCli, ParamsSetsTheDialogAndTheSettingsKeepIt)
{
    std::ofstream("pel.dat") << "0.05 20 80 0 0 0 0 0 ABC 1 1 data";
    // Three dialogs in a row: the first is accepted, the second is refused because the parents of
    // a/b/c are missing, and the third is cancelled. The name Lost may therefore appear nowhere.
    const CliRun run = RunCli("params name=Fan rate=2 channel=3 coupling=1 inputtype=ICP\n"
                              "params path=a/b/c name=Lost\n"
                              "params cancel name=Lost\n"
                              "state\n",
                              "--device 653");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    EXPECT_EQ(run.out.rfind("message: 数据路径设置不对! -> ok\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("m_ChannelSetup.m_dCoupling[3]=1.000000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("m_ChannelSetup.m_dInputType[3]=1.000000\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_directory("data"));
    // What the first dialog set is in the file: channel 3 in the fourth field, rate index 2 in the
    // sixth and the name Fan.
    EXPECT_EQ(ReadText("pel.dat"), "0.050000 20.000000 80.000000 3 0 2 0 0 Fan 1 1 data");
}

TEST_F(PelCli, ParamsWithAnUnknownFieldEndsWithStatusTwo)
{
    std::ofstream("pel.dat") << "0.05 20 80 0 0 0 0 0 ABC 1 1 data";
    const CliRun run = RunCli("params name=Fan loudness=3\nstate\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(ReadText("stderr.txt").find("pel-cli: params：未知字段 'loudness'"), std::string::npos)
        << ReadText("stderr.txt");
    // The state line after the error is not carried out.
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The window was closed and the file rewritten, as the six decimals show, but the name is
    // still ABC: the valid field before the unknown one was not applied.
    EXPECT_EQ(ReadText("pel.dat"), "0.050000 20.000000 80.000000 0 0 0 0 0 ABC 1 1 data");
}

TEST_F(PelCli, AClickAfterARunPlaysTheStretchThroughTheLoudspeakerCalls)
{
    const CliRun run = RunCli("run 10\nclick 300 200\n");
    ASSERT_EQ(run.status, 0) << ReadText("stderr.txt");
    std::vector<std::string> calls;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("speaker: ", 0) == 0)
            calls.push_back(line);
    // At least the opening, one block and the closing. This also allows front and back to be
    // called below.
    ASSERT_GE(calls.size(), 3u) << run.out;
    EXPECT_EQ(calls.front(), "speaker: open 50000");
    EXPECT_EQ(calls.back(), "speaker: close");
    // The blocks follow each other through the ring, a frame apart.
    long previous = -1;
    // The first and last calls are left out, being the open and close checked above.
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        long offset = -1;
        ASSERT_EQ(std::sscanf(calls[i].c_str(), "speaker: block %ld", &offset), 1) << calls[i];
        // The first block has no predecessor and may start anywhere; from then on each offset is
        // 1024 above the last, e.g. 2048 after 1024.
        if (previous >= 0) {
            EXPECT_EQ(offset, previous + 1024) << calls[i];
        }
        previous = offset;
    }
}

TEST_F(PelCli, SizeSetsTheWindow)
{
    const CliRun run = RunCli("snapshot s.bmp\n", "--size 800x600");
    EXPECT_EQ(run.status, 0) << ReadText("stderr.txt");
    // 54 bytes of headers and four bytes for each of 800 * 600 pixels, 1920054 in all.
    EXPECT_EQ(std::filesystem::file_size("s.bmp"), 54u + 800u * 4 * 600);
}

// "保存" and "调入" from a script, with the identification from pel.dat.
TEST_F(PelCli, ScriptsSaveAndLoadRecordsWithTheirMessages)
{
    // The plus binds tighter than <<, so the settings line is joined first and then written. Name
    // and numbers make the record's file name: Fan, 7 and 2 give Fan7#2.
    std::ofstream("pel.dat") << "0.05 20 80 0 0 0 0 0 Fan 7 2 " + (dir.Path() / "data").string();
    const CliRun missing = RunCli("command 57601\n");
    EXPECT_EQ(missing.status, 0) << ReadText("stderr.txt");
    EXPECT_EQ(missing.out, "message: 找不到文件 " + (dir.Path() / "data" / "Fan7#2.tsp").string() + " -> ok\n");

    // The first save finds no file and asks nothing. The second asks whether to stop and gets the
    // default yes, so the old record stays. The third uses the queued no and overwrites it. Then
    // the record is loaded and the state shown.
    const CliRun saved = RunCli("command 57603\ncommand 57603\nanswer no\ncommand 57603\ncommand 57601\nstate\n");
    EXPECT_EQ(saved.status, 0) << ReadText("stderr.txt");
    // The message is printed with its line breaks as visible \r\n, which the doubled backslashes
    // stand for, so that it keeps to one line.
    const std::string question = "message: 同名文件存在，继续存盘将覆盖以下文件：\\r\\nFan7#2.sts \\r\\n停止存盘？";
    EXPECT_EQ(saved.out.find(question + " -> yes\n" + question + " -> no\n"), 0u) << saved.out;
    EXPECT_NE(saved.out.find("m_nDataState=141\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "data" / "Fan7#2.sts"), 1024000u);
}

// Started in a folder that was deleted, pel-cli writes neither its settings
// nor the A/D card's channel table anywhere, rather than into the root folder.
TEST_F(PelCli, ADeletedCurrentDirectoryLeavesNoFilesInTheRootFolder)
{
    // Either file may have been there already, so the test compares before and after instead of
    // asking that there be none.
    const bool settingsBefore = std::filesystem::exists("/pel.dat");
    const bool tableBefore = std::filesystem::exists("/pel-channels.ini");
    // The shell removes the folder it stands in and the program inherits that place. The script
    // comes through a pipe, as no file can be created there.
    const std::string command = "mkdir gone && cd gone && rmdir ../gone && echo quit | "
        + std::string(PEL_CLI_PATH) + " --device 653 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::exists("/pel.dat"), settingsBefore);
    EXPECT_EQ(std::filesystem::exists("/pel-channels.ini"), tableBefore);
}

} // namespace

namespace {

// A calibration that gives no finite levels is a bad field of pel.dat: a run
// and F9 then fit a finite range, and the file written back holds no inf
// or nan.
struct CalibrationCase {
    const char* name;
    const char* text;   // in pel.dat
};

// Shows the case by its name in gtest's messages.
void PrintTo(const CalibrationCase& c, std::ostream* out) { *out << c.name; }

class UnusableCalibration : public testing::TestWithParam<CalibrationCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(UnusableCalibration, NeitherARunNorF9PutsInfOrNanInTheSettings)
{
    const std::string text = GetParam().text;
    // The bad text takes the place of the first field; the rest is an ordinary settings line with
    // this test's folder as data path.
    std::ofstream("pel.dat") << text << " 20 80 0 0 0 0 0 ABC 1 1 " << dir.Path().string();
    // F9 comes after the run, so the range is fitted to levels that the run has produced.
    std::ofstream("script.txt") << "run 5\nkey F9\n";
    const CommandOutcome run =
        RunCommandApart(std::string(PEL_CLI_PATH) + " --device 653 --access-mode 0 script.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    // The message quotes the text just as the file had it, not the number it was read as.
    EXPECT_NE(run.out.find("标定值“" + text + "”不是可用的数"), std::string::npos) << run.out;
    const std::string written = ReadText("pel.dat");
    // The default calibration is used and saved in place of the bad one.
    EXPECT_EQ(written.rfind("0.050000 ", 0), 0u) << written;
    EXPECT_EQ(written.find("inf"), std::string::npos) << written;
    EXPECT_EQ(written.find("nan"), std::string::npos) << written;
    // The file as it was found is kept under another name, so the user's original line is not lost
    // when the new one is written.
    EXPECT_EQ(ReadText("pel.dat.bad").rfind(text, 0), 0u);
}

// 1e-320 is finite and above zero, but lies below the smallest normal double, about 2.2e-308, and
// 1 divided by it overflows to infinity. A test for zero alone would let it through.
INSTANTIATE_TEST_SUITE_P(Calibrations, UnusableCalibration,
                         testing::Values(CalibrationCase{"Zero", "0"}, CalibrationCase{"NotANumber", "nan"},
                                         CalibrationCase{"Infinite", "inf"}, CalibrationCase{"Tiny", "1e-320"},
                                         CalibrationCase{"Negative", "-0.05"}),
                         [](const testing::TestParamInfo<CalibrationCase>& p) { return std::string(p.param.name); });

} // namespace
