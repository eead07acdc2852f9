// The module's own dialogs and outputs as the desktop shows them: the
// parameter dialog through its widgets, the clipboard, printing to a PDF
// file, print preview and the colour settings.

#include "DesktopFixture.h"

#include "desktop/ColorDialog.h"
#include "desktop/HostTexts.h"
#include "desktop/TemplateDialog.h"
#include "host/ColorKeys.h"
#include "host/CommandIds.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using desktop::TemplateDialog;

// Types into an edit as a user does: everything selected, then the keys.
void Type(TemplateDialog& d, int id, const QString& text)
{
    // The id must belong to an edit; for another kind of control the cast gives null. The ASSERT
    // then leaves this helper, but the calling test goes on with a failure recorded.
    auto* edit = dynamic_cast<QLineEdit*>(d.Control(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // With everything selected the first key replaces the old text; otherwise the new text would
    // be added to what the edit already held.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Moves a list's selection down as a user does with the keyboard, so the dialog hears of the
// change as it would from a real key press.
void PressDown(TemplateDialog& d, int id, int times = 1)
{
    d.Control(id)->setFocus();
    for (int i = 0; i < times; ++i)
        QTest::keyClick(d.Control(id), Qt::Key_Down);
}

void Click(TemplateDialog& d, int id)
{
    // Without a position the click lands on the middle of the control.
    QTest::mouseClick(d.Control(id), Qt::LeftButton);
}

// "设参数" with the steps done in the open dialog.
void SetParameters(desktop::MainWindow& main, const std::function<void(TemplateDialog&)>& steps)
{
    // The checks are inside the steps, so a dialog that never opened would let the test pass
    // without them. The flag makes that case fail.
    bool opened = false;
    // Set up before the command, which does not return while the dialog is open. The steps run
    // from inside that call and have to end by closing the dialog, with a button or Escape.
    ModalProbe probe([&](QWidget& modal) {
        auto* dialog = dynamic_cast<TemplateDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        steps(*dialog);
    });
    main.DispatchCommand(cmd::kSetParameters);
    EXPECT_TRUE(opened);
}

TEST_F(Desktop, TheParameterDialogSetsTheWindowsParametersThroughItsWidgets)
{
    Start();
    // The test does not create this folder itself; that it exists at the end is the work of
    // accepting the dialog.
    const std::string data = (dir.Path() / "records").string();
    SetParameters(*main, [&](TemplateDialog& d) {
        EXPECT_FALSE(d.IsWindowVisible(712));   // the generator has neither coupling
        EXPECT_FALSE(d.IsWindowVisible(713));   // nor input types
        Type(d, 25008, "Fan");
        Type(d, 25010, "7");
        Type(d, 25007, QString::fromStdString(data));
        PressDown(d, 1005, 2);   // two rates further down the list
        Click(d, 25001);         // "完成"
    });
    // Read after the dialog has closed, so these are the values that reached the window and not
    // what the edits showed.
    const auto state = StateOf(*window);
    EXPECT_EQ(state.at("m_strTestName"), "Fan");
    EXPECT_EQ(state.at("m_strTestNo"), "7");
    EXPECT_EQ(state.at("m_strDataPath"), data);
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST_F(Desktop, TheParameterDialogKeepsEachChannelsCouplingWhileItIsOpen)
{
    Start(0, 653);   // the A/D card, with coupling and input types
    SetParameters(*main, [](TemplateDialog& d) {
        EXPECT_TRUE(d.IsWindowVisible(712));
        EXPECT_TRUE(d.IsWindowVisible(711));
        EXPECT_TRUE(d.IsWindowVisible(713));
        EXPECT_EQ(d.GetCount(713), 4);
        // Remembered to prove later that the way down and up again ends at the same channel.
        const int channel = d.GetCurSel(1009);
        // 711 and 712 are a pair of which one is checked. The first channel is set to 711, the
        // next one must still show 712, and on return 711 must be back, so the choice is kept per
        // channel before anything is accepted.
        Click(d, 711);                       // this channel AC
        PressDown(d, 1009);                  // the next channel shows its own
        EXPECT_EQ(d.GetCheck(712), 1);
        EXPECT_EQ(d.GetCheck(711), 0);
        d.Control(1009)->setFocus();
        QTest::keyClick(d.Control(1009), Qt::Key_Up);   // and back
        EXPECT_EQ(d.GetCurSel(1009), channel);
        EXPECT_EQ(d.GetCheck(711), 1);
        EXPECT_EQ(d.GetCheck(712), 0);
        Click(d, 25002);                     // "撤消"
    });
}

TEST_F(Desktop, ThePlaybackLengthAppearsWithPlayback)
{
    Start();
    SetParameters(*main, [](TemplateDialog& d) {
        // The starting state is read and not assumed: the test asks that the length be shown
        // exactly when playback is checked, and that one click turns this over, whichever way it
        // began.
        const bool shownAtOpening = d.IsWindowVisible(25014);
        EXPECT_EQ(d.GetCheck(25012) == 1, shownAtOpening);
        Click(d, 25012);
        EXPECT_EQ(d.IsWindowVisible(25014), !shownAtOpening);
        EXPECT_EQ(d.IsWindowVisible(25013), !shownAtOpening);
        // Escape closes the dialog, so that the command can return.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
}

TEST_F(Desktop, ARefusedDataPathKeepsTheParameterDialogOpen)
{
    Start();
    QString told;
    bool openAfter = false;
    bool focusOnPath = false;
    SetParameters(*main, [&](TemplateDialog& d) {
        // The folders above the last one do not exist either, so this path is refused.
        Type(d, 25007, "/nonexistent/two/levels");
        // A second probe for the message box that comes up over the parameter dialog. The outer
        // one is still busy running these steps, and the click on 25001 does not return until the
        // box is closed.
        ModalProbe box([&](QWidget& modal) {
            if (auto* b = dynamic_cast<QMessageBox*>(&modal))
                told = b->text();
            modal.close();
        }, &d);
        Click(d, 25001);
        // Noted while the dialog still exists; after SetParameters returns there is nothing left
        // to ask.
        openAfter = d.isVisible();
        // The dialog's focus, which it gets back as it becomes active again.
        focusOnPath = d.focusWidget() == d.Control(25007);
        // The refusal left the dialog open, so it has to be cancelled here for the command to end.
        Click(d, 25002);
    });
    EXPECT_EQ(told, "数据路径设置不对!");
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(focusOnPath);
    EXPECT_NE(StateOf(*window).at("m_strDataPath"), "/nonexistent/two/levels");
}

TEST_F(Desktop, CopyGraphPutsThePictureOnTheClipboard)
{
    Start();
    // Emptied first, so that an image left there by something else cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    main->DispatchCommand(cmd::kCopyPicture);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), window->Client().size());
}

// The first bytes of a file.
std::string Head(const std::filesystem::path& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), static_cast<std::streamsize>(count));
    // Cut to the number of bytes really read: a shorter file gives a shorter string and a file
    // that cannot be opened gives an empty one, so a comparison fails without a separate check.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// A field of what pdfinfo says of a file, e.g. "Pages"; "" when it has none.
std::string PdfInfo(const std::filesystem::path& path, const std::string& field)
{
    std::string out;
    // The single quotes keep a path with spaces in one piece for the shell. The tool's error
    // output is thrown away; if it cannot run, no line matches and the result stays empty.
    FILE* pipe = popen(("pdfinfo '" + path.string() + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        // True when the line starts with the field's name and its colon. The colon keeps a short
        // name from matching a longer one, as "Page" would match "Pages".
        if (text.rfind(field + ":", 0) != 0)
            continue;
        // Skips the padding after the colon, and the next line drops the line's end: for "Pages:
        // 1\n" the search starts at 6, the value is found at 9, and the length is 10 - 9 = 1,
        // giving "1".
        const std::size_t value = text.find_first_not_of(' ', field.size() + 1);
        out = text.substr(value, text.find_last_not_of(" \n") + 1 - value);
    }
    pclose(pipe);
    return out;
}

TEST_F(Desktop, PrintingThroughThePrintDialogWritesOnePdfPage)
{
    Start();
    const std::filesystem::path pdf = dir.Path() / "page.pdf";
    main->Printer().setPageSize(QPageSize(QPageSize::A4));   // as "打印设置" would leave it
    // The output goes to a file set on the printer beforehand, so accepting the dialog is all that
    // remains to be done and no real printer is needed.
    main->Printer().setOutputFormat(QPrinter::PdfFormat);
    main->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    bool printDialog = false;
    ModalProbe probe([&](QWidget& modal) {
        printDialog = dynamic_cast<QPrintDialog*>(&modal) != nullptr;
        static_cast<QDialog&>(modal).accept();
    });
    main->DispatchCommand(cmd::kPrint);
    EXPECT_TRUE(printDialog);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(Head(pdf, 5), "%PDF-");
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    // PDF sizes are in points of 1/72 inch: 210 mm / 25.4 * 72 is about 595 and 297 mm gives about
    // 842.
    EXPECT_EQ(PdfInfo(pdf, "Page size"), "595 x 842 pts (A4)");
}

TEST_F(Desktop, PrintingDirectlyNeedsNoDialog)
{
    Start();
    const std::filesystem::path pdf = dir.Path() / "direct.pdf";
    main->Printer().setOutputFormat(QPrinter::PdfFormat);
    main->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    // No probe is set up here, so a dialog would have nobody to accept it. The file's first bytes
    // show that the page was written without one.
    main->DispatchCommand(cmd::kPrintDirect);
    EXPECT_EQ(Head(pdf, 5), "%PDF-");
}

TEST_F(Desktop, APrintThatCannotBeWrittenIsReported)
{
    Start();
    main->Printer().setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be created, and the user has to be told.
    main->Printer().setOutputFileName("/nonexistent/folder/page.pdf");
    const QString text = TextOfBoxAfter([&] { main->DispatchCommand(cmd::kPrintDirect); });
    EXPECT_EQ(text, main->Texts().printFailed);
}

TEST_F(Desktop, PrintPreviewShowsOnePage)
{
    Start();
    main->Printer().setOutputFormat(QPrinter::PdfFormat);
    // Stays 0 if the dialog does not open or holds no preview widget, so the check at the end
    // fails in those cases too.
    int pages = 0;
    ModalProbe probe([&](QWidget& modal) {
        ASSERT_NE(dynamic_cast<QPrintPreviewDialog*>(&modal), nullptr);
        if (auto* preview = modal.findChild<QPrintPreviewWidget*>())
            pages = preview->pageCount();
        modal.close();
    });
    main->DispatchCommand(cmd::kPrintPreview);
    EXPECT_EQ(pages, 1);
}

TEST_F(Desktop, AcceptedColoursGoToTheProfileAndThePicture)
{
    Start();
    bool choserOpened = false;
    ModalProbe probe([&](QWidget& modal) {
        // The cast to a reference throws if another dialog has opened, so the steps never run on
        // the wrong one.
        auto& dialog = dynamic_cast<desktop::ColorDialog&>(modal);
        // The background through Qt's colour chooser, as a user picks it.
        ModalProbe chooser([&](QWidget& inner) {
            auto& colours = dynamic_cast<QColorDialog&>(inner);
            choserOpened = true;
            colours.setCurrentColor(QColor(0, 0, 255));
            colours.accept();
        }, &dialog);
        // The click opens the colour chooser and returns once the inner probe has accepted it, so
        // the chosen colour can be read on the next line.
        QTest::mouseClick(dialog.Swatch(0), Qt::LeftButton);
        EXPECT_EQ(dialog.Chosen(0), platform::Rgb(0, 0, 255));
        dialog.accept();
    });
    main->DispatchCommand(cmd::kColourSet);
    Settle();
    EXPECT_TRUE(choserOpened);
    // The same blue is stored in two byte orders: the profile has red in the lowest byte, so blue
    // is 0xFF0000, while the surface has blue there, giving 0x0000FF. The default of -1 tells a
    // missing key from any real colour.
    EXPECT_EQ(host.GetProfileInt(host::kSettingsSection, "clrBk", -1), 0xFF0000);   // 0x00BBGGRR
    EXPECT_EQ(window->Surface().Surface().At(1, 1), 0x0000FFu);                     // 0x00RRGGBB
}

TEST_F(Desktop, CancelledColoursChangeNothing)
{
    Start();
    ModalProbe probe([](QWidget& modal) {
        auto& dialog = dynamic_cast<desktop::ColorDialog&>(modal);
        // Sets the colour directly, without the chooser. Yellow differs from the black background,
        // so a change that slipped through would show in the picture.
        dialog.Choose(0, platform::Rgb(255, 255, 0));
        dialog.reject();
    });
    main->DispatchCommand(cmd::kColourSet);
    // Getting the default back means that the key was never written, which is stricter than
    // finding the old colour in it.
    EXPECT_EQ(host.GetProfileInt(host::kSettingsSection, "clrBk", -1), -1);
    EXPECT_EQ(window->Surface().Surface().At(1, 1), 0u);
}

} // namespace
