/*
 * Drives cli::HeadlessUi through the calls a program makes of its user interface and checks what
 * it answers with nobody there. Queued answers, files and colours are used up by the calls that
 * ask for them, and an empty queue has a fixed outcome: the first button, a cancelled dialog,
 * colours left as they are. Where a test passes a stream, the text it expects follows the order of
 * the calls above it. The tests sit in platform or cli according to whose names they use
 * unqualified.
 */
#include "cli/headless/HeadlessUi.h"

#include "platform/gfx/DrawContext.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

namespace platform {
namespace {

using enum MessageAnswer;

TEST(HeadlessUi, AnswersFromTheQueueOrWithTheFirstButton)
{
    struct Case { MessageButtons buttons; std::optional<MessageAnswer> queued; MessageAnswer expected; };
    const Case cases[] = {
        {MessageButtons::Ok, std::nullopt, Ok},
        {MessageButtons::OkCancel, std::nullopt, Ok},
        {MessageButtons::YesNo, std::nullopt, Yes},
        {MessageButtons::YesNoCancel, std::nullopt, Yes},
        {MessageButtons::OkCancel, Cancel, Cancel},
        {MessageButtons::YesNo, No, No},
        {MessageButtons::YesNoCancel, Cancel, Cancel},
        {MessageButtons::YesNoCancel, No, No},
        // An answer the box does not offer gives its first button.
        {MessageButtons::YesNo, Cancel, Yes},
        {MessageButtons::YesNo, Ok, Yes},
        {MessageButtons::Ok, No, Ok},
        {MessageButtons::OkCancel, Yes, Ok},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no queued answer is carried from one box to the
        // next.
        cli::HeadlessUi ui;
        if (c.queued) ui.QueueAnswer(*c.queued);
        EXPECT_EQ(ui.MessageBox("text", "caption", c.buttons), c.expected)
            << static_cast<int>(c.buttons) << ' ' << (c.queued ? cli::HeadlessUi::AnswerName(*c.queued) : "none");
    }
}

// Cancel goes to the first box, which gives its first button, Yes; No answers the second; the
// third finds the queue empty and gives Yes again.
TEST(HeadlessUi, EachBoxUsesUpOneQueuedAnswer)
{
    cli::HeadlessUi ui;
    ui.QueueAnswer(Cancel);   // not offered by the first box, yet used up by it
    ui.QueueAnswer(No);
    EXPECT_EQ(ui.MessageBox("a", "c", MessageButtons::YesNo), Yes);
    EXPECT_EQ(ui.MessageBox("b", "c", MessageButtons::YesNo), No);
    EXPECT_EQ(ui.MessageBox("c", "c", MessageButtons::YesNo), Yes);
}

TEST(HeadlessUi, ReportsEachBoxOnOneLineAndRecordsIt)
{
    std::ostringstream report;
    cli::HeadlessUi ui(&report);
    ui.QueueAnswer(No);
    ui.MessageBox("文件已存在!\r\n是否覆盖?", "语图分析", MessageButtons::YesNo);
    ui.MessageBox("声卡不能工作!", "", MessageButtons::Ok);
    // The line break is reported as the characters \r\n, which keeps the box on one line; the
    // caption is not reported, and the record below keeps the text unescaped.
    EXPECT_EQ(report.str(), "message: 文件已存在!\\r\\n是否覆盖? -> no\n"
                            "message: 声卡不能工作! -> ok\n");

    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, "文件已存在!\r\n是否覆盖?");
    EXPECT_EQ(ui.Messages()[0].caption, "语图分析");
    EXPECT_EQ(ui.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ui.Messages()[0].answer, No);
    EXPECT_EQ(ui.Messages()[1].answer, Ok);
}

TEST(HeadlessUi, AnswerNames)
{
    EXPECT_STREQ(cli::HeadlessUi::AnswerName(Ok), "ok");
    EXPECT_STREQ(cli::HeadlessUi::AnswerName(Cancel), "cancel");
    EXPECT_STREQ(cli::HeadlessUi::AnswerName(Yes), "yes");
    EXPECT_STREQ(cli::HeadlessUi::AnswerName(No), "no");
}

// A queued nullopt and an empty queue both read as Cancel: the second call takes the one, the
// third meets the other. The request is changed between calls, yet the first one recorded must
// still have no default name.
TEST(HeadlessUi, FileDialogsTakeQueuedPathsThenCancel)
{
    cli::HeadlessUi ui;
    ui.QueueFile("/tmp/a.bmp");
    ui.QueueFile(std::nullopt);
    FileDialogRequest request;
    request.defaultExtension = "bmp";
    request.filter = "BMP Files (*.bmp)|*.bmp||";
    EXPECT_EQ(ui.FileDialog(request), "/tmp/a.bmp");
    request.defaultName = "second";
    EXPECT_EQ(ui.FileDialog(request), std::nullopt);
    EXPECT_EQ(ui.FileDialog(request), std::nullopt);

    ASSERT_EQ(ui.FileDialogs().size(), 3u);
    EXPECT_EQ(ui.FileDialogs()[0].defaultExtension, "bmp");
    EXPECT_EQ(ui.FileDialogs()[0].defaultName, "");
    EXPECT_EQ(ui.FileDialogs()[1].defaultName, "second");
}

TEST(HeadlessUi, PumpAndStatusPanes)
{
    cli::HeadlessUi ui;
    ui.PumpMessages();   // nothing to call yet
    int pumped = 0;
    ui.SetPump([&] { ++pumped; });
    ui.PumpMessages();
    ui.PumpMessages();
    EXPECT_EQ(pumped, 2);

    ui.SetStatusPaneText(1, "正在分析");
    ui.SetStatusPaneText(1, "就绪");
    EXPECT_EQ(ui.StatusPaneText(1), "就绪");
    EXPECT_EQ(ui.StatusPaneText(0), "");
}

} // namespace
} // namespace platform

namespace cli {
namespace {

// Pages are numbered from 1 and each paints a black bar 10 * page wide, so a pixel tells which
// page it is on: x = 19 is black on page 2 and paper on page 1. The expectations in DrawPage run
// while RunPrintJob draws.
class TestPages : public platform::PrintJob {
public:
    int pages = 1;
    int PageCount() const override { return pages; }
    void DrawPage(int page, platform::DrawContext& dc) override
    {
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.LogPixelsY(), 300);
        dc.FillRect({0, 0, 10 * page, 10}, platform::Brush::Solid(0x000000));
    }
};

// The report shows the colours as the call found them, so its first line still has 0xABCDEF
// although the setting is 0x010203 afterwards. clrNone matches no setting and changes nothing; the
// second call has no queued colours left and still returns true.
TEST(HeadlessColours, ReportsTheColoursShownAndAppliesTheQueuedOnesOnce)
{
    std::ostringstream report;
    HeadlessUi ui(&report);
    std::vector<platform::ColourSetting> settings = {{"clrBk", "背景", 0x000000}, {"clrText", "文字", 0xABCDEF}};
    ui.QueueColours({{"clrText", 0x010203}, {"clrNone", 0x040506}});
    EXPECT_TRUE(ui.EditColours(settings));
    EXPECT_EQ(settings[0].colour, 0x000000u);
    EXPECT_EQ(settings[1].colour, 0x010203u);
    EXPECT_TRUE(ui.EditColours(settings));
    EXPECT_EQ(settings[1].colour, 0x010203u);
    EXPECT_EQ(report.str(), "colours: clrBk=0x000000 clrText=0xABCDEF\n"
                            "colours: clrBk=0x000000 clrText=0x010203\n");
}

TEST(HeadlessClipboard, KeepsReportsAndWritesThePicture)
{
    std::ostringstream report;
    HeadlessUi ui(&report);
    const platform::Bitmap picture(3, 2, 0x123456);
    ui.SetClipboardImage(picture);
    EXPECT_EQ(report.str(), "clipboard 3x2\n");
    ASSERT_TRUE(ui.Clipboard());
    EXPECT_TRUE(*ui.Clipboard() == picture);

    TempCurrentDir dir;
    ui.SetClipboardFile("copy.bmp");
    ui.SetClipboardImage(picture);
    // 54 bytes of BMP headers and 2 rows of 3 pixels at 4 bytes each: 54 + 24 = 78.
    EXPECT_EQ(std::filesystem::file_size("copy.bmp"), 54u + 3 * 4 * 2);
    ui.SetClipboardFile((dir.Path() / "missing" / "copy.bmp").string());
    // Drops the line of the copy that succeeded; the next picture is still reported by its size
    // before the failed write is.
    report.str("");
    ui.SetClipboardImage(picture);
    EXPECT_EQ(report.str(), "clipboard 3x2\nclipboard: cannot write " + (dir.Path() / "missing" / "copy.bmp").string() + "\n");
}

TEST(HeadlessPrint, TheQueuedFileAnswersThePrintDialog)
{
    std::ostringstream report;
    HeadlessUi ui(&report);
    TestPages job;
    EXPECT_FALSE(ui.RunPrintJob(job, false, false));
    EXPECT_EQ(report.str(), "print: cancelled\n");

    TempCurrentDir dir;
    ui.QueueFile("page.bmp");
    EXPECT_TRUE(ui.RunPrintJob(job, true, false));
    ASSERT_EQ(ui.PrintedPages().size(), 1u);
    const platform::Bitmap& page = ui.PrintedPages()[0];
    // A4 at 300 dots per inch: 210 mm / 25.4 * 300 is about 2480, and 297 mm gives 3508.
    EXPECT_EQ(page.Width(), 2480);
    EXPECT_EQ(page.Height(), 3508);
    EXPECT_EQ(page.ColorAt(9, 9), 0x000000u);
    EXPECT_EQ(page.ColorAt(10, 9), 0xFFFFFFu);   // paper
    EXPECT_EQ(std::filesystem::file_size("page.bmp"), 54u + 2480u * 4 * 3508);

    job.pages = 2;
    ui.QueueFile("pages.PDF");
    EXPECT_TRUE(ui.RunPrintJob(job, false, true));
    // Two pages, not three: a job's pages replace those of the job before.
    EXPECT_EQ(ui.PrintedPages().size(), 2u);
    EXPECT_EQ(ui.PrintedPages()[1].ColorAt(19, 0), 0x000000u);
    ui.QueueFile((dir.Path() / "missing" / "p.pdf").string());
    EXPECT_FALSE(ui.RunPrintJob(job, false, false));
    EXPECT_EQ(report.str(), "print: cancelled\npreview: 1 page to page.bmp\nprint: 2 pages to pages.PDF\n"
                            "print: cannot write " + (dir.Path() / "missing" / "p.pdf").string() + "\n");
}

} // namespace
} // namespace cli

namespace platform {
namespace {

// The menu bar as a maximised sub-window lays it out: greyed menus move
// with the layout, the sub-window's buttons go with it.
TEST(HeadlessUiMenuBar, GreyedMenusFollowTheLayoutAndButtonsGoWithTheMaximisedOne)
{
    std::ostringstream report;
    cli::HeadlessUi ui(&report);
    const Window window(10, 10);
    // The maximised sub-window puts one item before the menus, so each menu stands one position
    // higher: greyed 1, 2 and 6 become 0, 1 and 5 when it is restored, while 10 is one of its
    // buttons and disappears.
    ui.SetSubWindowMaximized(window, true);
    for (int position : {1, 2, 6, 10})
        ui.EnableMenuBarItem(position, false);
    // Enabling or greying an item reports nothing by itself; drawing takes the greyed set and
    // writes one line.
    ui.DrawMenuBar();
    EXPECT_EQ(ui.GreyedMenuBarItemsDrawn(), (std::set<int>{1, 2, 6, 10}));

    ui.SetSubWindowMaximized(window, false);
    EXPECT_FALSE(ui.MenuBarItemEnabled(0));   // "文件" is now first
    EXPECT_FALSE(ui.MenuBarItemEnabled(1));
    EXPECT_FALSE(ui.MenuBarItemEnabled(5));
    EXPECT_TRUE(ui.MenuBarItemEnabled(2));
    for (int position : {0, 1, 5})
        ui.EnableMenuBarItem(position, true);
    ui.EnableMenuBarItem(12, false);   // no such position
    ui.DrawMenuBar();
    EXPECT_TRUE(ui.GreyedMenuBarItemsDrawn().empty());
    EXPECT_EQ(report.str(), "menu bar: greyed at 1 2 6 10\nmenu bar: nothing greyed\n");
}

TEST(HeadlessUiMainWindow, KeepsTheCloseCommandsAndTheControlBarAsTold)
{
    std::ostringstream report;
    cli::HeadlessUi ui(&report);
    const Window one(10, 10);
    const Window other(10, 10);
    EXPECT_TRUE(ui.MainWindowCloseEnabled());
    ui.EnableMainWindowClose(false);
    ui.EnableSubWindowClose(one, false);
    EXPECT_FALSE(ui.MainWindowCloseEnabled());
    EXPECT_FALSE(ui.SubWindowCloseEnabled(one));
    EXPECT_TRUE(ui.SubWindowCloseEnabled(other));
    ui.EnableControlBar(true);
    EXPECT_EQ(ui.ControlBarEnablings(), 1);
    // Three calls, two lines: the first reports the start, the second is only counted, and the
    // third, with its first field false, reports the end with its 5 blocks and the rate.
    ui.ShowRunProgress({true, 123, 0, 50000.0, 0, {}, {}});
    ui.ShowRunProgress({true, 123, 5, 50000.0, 0, {}, {}});
    ui.ShowRunProgress({false, 123, 5, 50000.0, 0, {}, {}});
    EXPECT_EQ(ui.RunProgressReports(), 3);
    EXPECT_EQ(report.str(), "close of the main window: greyed\n"
                            "close of the analysis window: greyed\n"
                            "control bar: enabled\n"
                            "run: device 123\n"
                            "run: ended after 5 blocks at 50000 Hz\n");
}

} // namespace
} // namespace platform
