// The desktop's Ui as the module uses it: message boxes, file dialogs, the
// status bar and the message pump.

#include "DesktopFixture.h"
#include "TypedFileName.h"

#include <QFileDialog>
#include "desktop/HostTexts.h"
#include "host/CommandIds.h"
#include <QPushButton>

#include <filesystem>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

// One row of the table. The shown buttons must be listed by ascending StandardButton value,
// because the test sorts what it collected before comparing: Ok before Cancel, and Yes before No
// before Cancel.
struct BoxCase {
    const char* name;
    MessageButtons buttons;
    std::vector<QMessageBox::StandardButton> shown;
    QMessageBox::StandardButton pressed;   // NoButton: the box is closed with Esc
    MessageAnswer answer;
};

// GoogleTest finds this through the parameter's namespace and prints a failing row by its name
// instead of dumping the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxes : public Desktop, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, ShowTheButtonsAskedForAndAnswerWithThePressedOne)
{
    Start();
    const BoxCase& c = GetParam();
    std::vector<QMessageBox::StandardButton> shown;
    QString text, caption;
    // The probe must be set up before MessageBox is called, as the call blocks until the box
    // closes and this lambda is what closes it. What is checked later has to be copied out here,
    // while the box exists.
    ModalProbe probe([&](QWidget& modal) {
        auto& box = dynamic_cast<QMessageBox&>(modal);
        for (QAbstractButton* button : box.buttons())
            shown.push_back(box.standardButton(button));
        text = box.text();
        caption = box.windowTitle();
        if (c.pressed == QMessageBox::NoButton)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.button(c.pressed)->click();
    });
    // The arguments exercise two conversions: the CR LF pair reaches the box as a single newline,
    // and the empty caption is replaced by the application's title.
    const MessageAnswer answer = main->Ui().MessageBox("数据路径设置不对!\r\n", "", c.buttons);
    EXPECT_EQ(answer, c.answer);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(text, "数据路径设置不对!\n");
    EXPECT_EQ(caption, "语图分析");
}

using SB = QMessageBox::StandardButton;
INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxes,
    ::testing::Values(
        BoxCase{"Ok", MessageButtons::Ok, {SB::Ok}, SB::Ok, MessageAnswer::Ok},
        BoxCase{"OkCancelCancelled", MessageButtons::OkCancel, {SB::Ok, SB::Cancel}, SB::Cancel,
                MessageAnswer::Cancel},
        BoxCase{"OkCancelEsc", MessageButtons::OkCancel, {SB::Ok, SB::Cancel}, SB::NoButton,
                MessageAnswer::Cancel},
        BoxCase{"YesNoNo", MessageButtons::YesNo, {SB::Yes, SB::No}, SB::No, MessageAnswer::No},
        BoxCase{"YesNoCancelYes", MessageButtons::YesNoCancel, {SB::Yes, SB::No, SB::Cancel}, SB::Yes,
                MessageAnswer::Yes}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Desktop, TheFileDialogOffersTheRequestedNameFilterAndOverwritePrompt)
{
    Start();
    // Created relative to the working directory but named through dir.Path() below, so the test
    // relies on both being the same place once Start() has run.
    std::filesystem::create_directory("pictures");
    const std::string folder = (dir.Path() / "pictures").string();
    platform::FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "bmp";
    request.defaultName = folder + "/Vesk.bmp";
    // Description and pattern are separated by a bar and the list ends with two. The dialog must
    // turn this into one Qt filter, with no empty entry for the terminator.
    request.filter = "BMP Files (*.bmp)|*.bmp||";
    request.overwritePrompt = true;

    // The starting values differ from the expected ones, so a probe that did not run fails the
    // checks below.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix, directory;
    bool confirms = false;
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        mode = dialog.acceptMode();
        filters = dialog.nameFilters();
        suffix = dialog.defaultSuffix();
        directory = dialog.directory().absolutePath();
        confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        TypeFileName(dialog, "Fan");   // the suffix is added
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    const std::optional<std::string> chosen = main->Ui().FileDialog(request);
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(filters, QStringList{"BMP Files (*.bmp)"});
    EXPECT_EQ(suffix, "bmp");
    EXPECT_EQ(directory.toStdString(), folder);
    EXPECT_TRUE(confirms);
    // The default name supplied the folder; the typed Fan replaces Vesk and gains the suffix bmp.
    EXPECT_EQ(chosen, folder + "/Fan.bmp");
}

TEST_F(Desktop, ACancelledFileDialogAnswersNothing)
{
    Start();
    platform::FileDialogRequest request;
    request.save = false;
    ModalProbe probe([](QWidget& modal) { dynamic_cast<QFileDialog&>(modal).reject(); });
    EXPECT_EQ(main->Ui().FileDialog(request), std::nullopt);
}

TEST_F(Desktop, StatusPanesTakeTheModulesTexts)
{
    Start();
    main->Ui().SetStatusPaneText(0, "示波");
    main->Ui().SetStatusPaneText(1, "语图分析");
    main->Ui().SetStatusPaneText(5, "ignored");
    EXPECT_EQ(main->PaneText(0), "示波");
    EXPECT_EQ(main->PaneText(1), "语图分析");
}

TEST_F(Desktop, PumpingMessagesPaintsTheWindowsThatWaitForIt)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    for (desktop::AnalysisWindow* w : main->AnalysisWindows())
        w->Surface().Invalidate();
    // No Settle follows, so the painting has to be finished by the time PumpMessages returns, in
    // the new window as well as the first.
    main->Ui().PumpMessages();
    for (desktop::AnalysisWindow* w : main->AnalysisWindows())
        EXPECT_FALSE(w->Surface().NeedsPaint());
}

} // namespace
