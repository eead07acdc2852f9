// The host's own items: an audio file dropped on an analysis window or
// opened with "打开音频文件" loads into it, "复制频谱数据" puts the cursor
// column's spectrum on the clipboard as text, and "存位图" also offers PNG.

#include "DesktopFixture.h"
#include "TypedFileName.h"

#include "desktop/HostTexts.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// Drives the desktop through its own actions, commands and drop events, then reads the result from
// the window's state, the clipboard and the files written. Each case calls Start before it touches
// main or window. A command that opens a dialog does not return until the dialog is closed, so the
// code that answers it, a ModalProbe or TextOfBoxAfter, is in place before the command runs. Acted
// is asserted afterwards, so a dialog that did not appear fails the test instead of passing
// unnoticed.
class AudioFiles : public Desktop {
protected:
    // One second of 1000 Hz at -6 dBFS; at 32000 Hz it is line 32 exactly.
    std::string WriteTone(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        // One channel of 32000 frames at 32000 Hz is the one second. Lines are 32000 / 1024 =
        // 31.25 Hz apart, so 1000 Hz falls on 1000 / 31.25 = 32 with no loss between lines.
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32000, 1, 32000, Tone(1000.0, -6.0, 32000));
        return path;
    }
};

TEST_F(AudioFiles, ADroppedFileLoadsIntoTheWindow)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));

    const auto state = StateOf(*window);
    // 141 is the state with data loaded; a window whose load failed stays at 140, as the
    // unreadable file below shows.
    EXPECT_EQ(state.at("m_nDataState"), "141");
    EXPECT_EQ(state.at("m_dSampleRate"), "32000.000000");
    EXPECT_EQ(state.at("m_szUnit"), "mV");
}

TEST_F(AudioFiles, DragsWithoutLocalFilesAreRefused)
{
    Start();
    QMimeData data;
    data.setText("not a file");
    // The event only points at the mime data, so data has to outlive it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(AudioFiles, AFileTheLibraryCannotReadIsReportedInABox)
{
    Start();
    const std::string path = (dir.Path() / "notes.wav").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the drop reads it.
    std::ofstream(path) << "words, not sound\n";
    const QString text = TextOfBoxAfter([&] { Drop({path}); });
    EXPECT_TRUE(text.contains("Format not recognised")) << text.toStdString();
    EXPECT_EQ(StateOf(*window).at("m_nDataState"), "140");
}

TEST_F(AudioFiles, TheOpenButtonLoadsTheChosenFileIntoTheActiveWindow)
{
    Start();
    const std::string path = WriteTone("chosen.wav");
    ASSERT_TRUE(main->HostBar().actions().contains(&main->OpenAudioAction()));
    QStringList filters;
    ModalProbe probe([&](QWidget& modal) {
        // The cast to a reference throws if some other modal widget comes up, so the name cannot
        // be typed into the wrong box.
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        filters = dialog.nameFilters();
        TypeFileName(dialog, QString::fromStdString(path));
        // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so
        // the file dialog's own handling of the typed name still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    main->OpenAudioAction().trigger();
    Settle();

    ASSERT_TRUE(probe.Acted());
    // Stops here on an empty list, because front() below needs an element.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.front().contains("*.flac")) << filters.front().toStdString();
    EXPECT_EQ(StateOf(*window).at("m_dSampleRate"), "32000.000000");
}

TEST_F(AudioFiles, CopySpectrumPutsTheCursorColumnOnTheClipboardAsText)
{
    Start();
    ASSERT_TRUE(Drop({WriteTone("tone.wav")}));
    // Emptied first, so that text left by an earlier copy cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();

    main->CopySpectrumAction().trigger();

    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 408);
    EXPECT_EQ(lines[0], "频率 (Hz)\t电平 (dB)");
    EXPECT_EQ(lines[33], "1000\t36.92");   // line 32: 140 mV x 10^(-6/20) re 1 mV
}

TEST_F(AudioFiles, CopySpectrumWithoutAPictureSaysSo)
{
    Start();
    const QString text = TextOfBoxAfter([&] { main->CopySpectrumAction().trigger(); });
    EXPECT_EQ(text, desktop::HostTextsFor(0).noSpectrum);
}

TEST_F(AudioFiles, BothItemsAreInTheWindowsContextMenu)
{
    Start();
    // With this policy Qt builds the context menu from the widget's actions(), so an action in
    // that list is an item of the menu.
    EXPECT_EQ(window->Client().contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(window->Client().actions().contains(&main->OpenAudioAction()));
    EXPECT_TRUE(window->Client().actions().contains(&main->CopySpectrumAction()));
}

} // namespace

namespace {

TEST_F(Desktop, SaveBitmapAlsoOffersPngAndWritesItWithQtsImageWriter)
{
    Start();
    const QString target = QString::fromStdString((dir.Path() / "pic.png").string());
    QStringList filters;
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        filters = dialog.nameFilters();
        dialog.selectNameFilter("PNG Files (*.png)");
        TypeFileName(dialog, target);
        static_cast<QDialog&>(dialog).accept();
    });
    main->DispatchCommand(cmd::kSaveBitmap);
    Settle();

    ASSERT_TRUE(probe.Acted());
    EXPECT_EQ(filters, (QStringList{"BMP Files (*.bmp)", "PNG Files (*.png)"}));
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), "png");
    const QImage picture = reader.read();
    EXPECT_EQ(picture.size(), QSize(1280, 900));
    // The mask drops the alpha byte that pixel() returns on top of the colour. Row 899 is the last
    // of the 900.
    EXPECT_EQ(picture.pixel(0, 899) & 0xFFFFFF, 0xFFFFFFu);   // white under the text lines
    // Saving as PNG must leave no bitmap file behind in the folder.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path().string())).entryList({"*.bmp"}, QDir::Files), QStringList());
}

TEST_F(Desktop, SaveBitmapAsBmpStaysTheModulesBitmapFile)
{
    Start();
    const QString target = QString::fromStdString((dir.Path() / "pic.bmp").string());
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        TypeFileName(dialog, target);
        static_cast<QDialog&>(dialog).accept();
    });
    main->DispatchCommand(cmd::kSaveBitmap);
    Settle();

    ASSERT_TRUE(probe.Acted());
    // 1280 x 900 x 4 = 4608000 bytes of pixels, plus 54 bytes of BMP headers.
    EXPECT_EQ(std::filesystem::file_size(target.toStdString()), 4608054u);   // 32-bit, 1280 x 900
}

// What a file dialog shows when it opens, then answered: the file chosen,
// or cancelled when none is given.
struct DialogSeen {
    QString folder;
    QString file;   // the name proposed
};

// Runs the command with a probe waiting and returns what the dialog showed. The lambda writes to
// seen by reference, which works because command() returns only after the dialog has been
// answered.
DialogSeen Answer(const std::function<void()>& command, const QString& choose = {})
{
    DialogSeen seen;
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        seen.folder = dialog.directory().absolutePath();
        // Read before anything is typed, so this is the dialog's own proposal; it is empty where
        // none is made, as when opening a file.
        const QStringList selected = dialog.selectedFiles();
        seen.file = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
        if (choose.isEmpty()) {
            dialog.reject();
            return;
        }
        TypeFileName(dialog, choose);
        static_cast<QDialog&>(dialog).accept();
    });
    command();
    QCoreApplication::processEvents();
    return seen;
}

// Each file dialog opens in the folder it was last used in, also in the
// next session; one dialog's folder is not another's. The bitmap dialog
// keeps the name it proposes.
TEST_F(AudioFiles, EachFileDialogOpensInTheFolderItLastUsed)
{
    Start();
    std::filesystem::create_directory(dir.Path() / "sounds");
    std::filesystem::create_directory(dir.Path() / "pictures");
    const QString sounds = QString::fromStdString((dir.Path() / "sounds").string());
    const QString pictures = QString::fromStdString((dir.Path() / "pictures").string());
    // WriteTone does not create folders, so "sounds" has to exist by now.
    const QString tone = QString::fromStdString(WriteTone("sounds/tone.wav"));
    const auto openAudio = [&] { main->OpenAudioAction().trigger(); };
    const auto saveBitmap = [&] { main->DispatchCommand(cmd::kSaveBitmap); };

    // The first dialog has no reason to be in "sounds" yet; accepting the tone there is what makes
    // the next one open in it.
    EXPECT_NE(Answer(openAudio, tone).folder, sounds);
    EXPECT_EQ(Answer(openAudio).folder, sounds);
    const DialogSeen firstBitmap = Answer(saveBitmap, pictures + "/one.bmp");
    EXPECT_NE(firstBitmap.folder, sounds);
    EXPECT_EQ(firstBitmap.file, "Vesk.bmp");

    // The next session.
    main.reset();
    main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
    main->show();
    // The old pointer went with the old main window, so the fixture's window has to be set again
    // before anything uses it.
    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    const DialogSeen bitmap = Answer(saveBitmap);
    EXPECT_EQ(bitmap.folder, pictures);
    // Still the proposed name and not "one.bmp": the folder is remembered, the file name is not.
    EXPECT_EQ(bitmap.file, "Vesk.bmp");
    EXPECT_EQ(Answer(openAudio).folder, sounds);
}

// Qt's image writer follows links: another user's link planted in a shared
// folder in the PNG file's place is refused, with a message.
TEST_F(Desktop, SaveAsPngDoesNotWriteThroughAnotherUsersLinkInASharedFolder)
{
    const std::filesystem::path shared = dir.Path() / "shared";
    const std::filesystem::path victim = dir.Path() / "victim";
    std::filesystem::create_directory(shared);
    // Set with chmod because the umask would trim the mode of a newly created folder. The leading
    // 1 is the sticky bit, which together with write access for all makes this a shared folder
    // like /tmp.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    std::ofstream(victim) << "victim's";
    std::filesystem::create_symlink(victim, shared / "pic.png");
    // lchown changes the owner of the link itself, where chown would follow it to the target. It
    // is tried only as the super-user, and the skip comes before Start, so no desktop is opened
    // for nothing.
    if (geteuid() != 0 || lchown((shared / "pic.png").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    Start();
    const QString target = QString::fromStdString((shared / "pic.png").string());
    // Optional because it can only be made once the file dialog is open: it takes that dialog as
    // its second argument.
    std::optional<ModalProbe> messageProbe;
    QString message;
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        dialog.selectNameFilter("PNG Files (*.png)");
        TypeFileName(dialog, target);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);   // as if the user said yes to replacing it
        messageProbe.emplace(
            [&](QWidget& box) {
                message = dynamic_cast<QMessageBox&>(box).text();
                // Closed here, or the message would hold up the command and DispatchCommand would
                // not return.
                box.close();
            },
            &modal);
        static_cast<QDialog&>(dialog).accept();
    });
    main->DispatchCommand(cmd::kSaveBitmap);
    Settle();

    ASSERT_TRUE(probe.Acted());
    ASSERT_TRUE(messageProbe && messageProbe->Acted());
    EXPECT_TRUE(message.contains(QString::fromStdString((shared / "pic.png").string() + " 是别的用户在共用文件夹里建的符号链接")))
        << message.toStdString();
    std::ifstream in(victim);
    // Reads the link's target byte for byte; unchanged content shows that nothing was written
    // through the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim's");
    EXPECT_EQ(QDir(QString::fromStdString(shared.string())).entryList({"*.bmp"}, QDir::Files), QStringList());
}

} // namespace
