#include "cli/HeadlessUi.h"

#include <gtest/gtest.h>

#include <optional>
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
        cli::HeadlessUi ui;
        if (c.queued) ui.QueueAnswer(*c.queued);
        EXPECT_EQ(ui.MessageBox("text", "caption", c.buttons), c.expected)
            << static_cast<int>(c.buttons) << ' ' << (c.queued ? cli::HeadlessUi::AnswerName(*c.queued) : "none");
    }
}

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
