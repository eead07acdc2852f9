#include "desktop/QtUi.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/ColorDialog.h"
#include "desktop/DesktopSettings.h"
#include "desktop/FileFilter.h"
#include "desktop/HostTexts.h"
#include "desktop/Images.h"
#include "desktop/MainWindow.h"
#include "desktop/Printing.h"
#include "desktop/TemplateDialog.h"
#include "platform/files/PlantedLink.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <utility>

namespace desktop {

namespace {

const QString kPngFilter = "PNG Files (*.png)";
// The bitmap the module writes for a PNG, beside it; its name ends in 'p'.
const QString kPngStageSuffix = ".staged.bmp";

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A file dialog's name among the remembered folders: open or save, and
// the first file type it lists ("save-bmp"), so that each dialog keeps its
// own folder whatever the interface language.
QString DialogName(const platform::FileDialogRequest& request)
{
    const QString filter = QString::fromStdString(request.filter);
    const qsizetype pattern = filter.indexOf("*.");
    qsizetype end = pattern < 0 ? -1 : pattern + 2;
    while (end >= 0 && end < filter.size() && filter[end].isLetterOrNumber())
        ++end;
    const QString type = pattern < 0 ? QString::fromStdString(request.defaultExtension)
                                     : filter.mid(pattern + 2, end - pattern - 2);
    return QString(request.save ? "save-" : "open-") + (type.isEmpty() ? "any" : type.toLower());
}

// Boxes and dialogs stand over the topmost modal window, or the main window.
QWidget* ModalParent(MainWindow& main)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : &main;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
};

ButtonSet ButtonsOf(platform::MessageButtons buttons)
{
    switch (buttons) {
    case platform::MessageButtons::Ok: return {QMessageBox::Ok, QMessageBox::Ok};
    case platform::MessageButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case platform::MessageButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case platform::MessageButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

// A box closed without a button (Esc, the close box) answers as its escape
// button would: Cancel where there is one, otherwise No or OK.
platform::MessageAnswer AnswerOf(int button, platform::MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return platform::MessageAnswer::Ok;
    case QMessageBox::Cancel: return platform::MessageAnswer::Cancel;
    case QMessageBox::Yes: return platform::MessageAnswer::Yes;
    case QMessageBox::No: return platform::MessageAnswer::No;
    default: break;
    }
    switch (buttons) {
    case platform::MessageButtons::Ok: return platform::MessageAnswer::Ok;
    case platform::MessageButtons::YesNo: return platform::MessageAnswer::No;
    default: return platform::MessageAnswer::Cancel;
    }
}

} // namespace

platform::MessageAnswer QtUi::MessageBox(std::string_view text, std::string_view caption,
                                         platform::MessageButtons buttons)
{
    return MessageBoxWithIcon(text, caption, buttons, platform::MessageIcon::None);
}

platform::MessageAnswer QtUi::MessageBoxWithIcon(std::string_view text, std::string_view caption,
                                                 platform::MessageButtons buttons,
                                                 platform::MessageIcon icon)
{
    QString body = FromUtf8(text);
    body.remove('\r');
    const ButtonSet set = ButtonsOf(buttons);
    const QMessageBox::Icon shown =
        icon == platform::MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(shown, caption.empty() ? m_main.Texts().appTitle : FromUtf8(caption),
                    body, set.buttons, ModalParent(m_main));
    box.setDefaultButton(set.first);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return AnswerOf(clicked ? box.standardButton(clicked) : QMessageBox::NoButton, buttons);
}

std::optional<std::string> QtUi::FileDialog(const platform::FileDialogRequest& request)
{
    QFileDialog dialog(ModalParent(m_main),
                       request.save ? m_main.Texts().saveFileCaption : m_main.Texts().openFileCaption);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    QStringList filters;
    for (const std::string& filter : QtFileFilters(request.filter))
        filters << QString::fromStdString(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // The folder this dialog was last used in, over the one proposed; the
    // proposed name stays.
    const QString name = DialogName(request);
    const QString remembered = RememberedFolder(name);
    const QFileInfo proposed(QString::fromStdString(request.defaultName));
    if (!remembered.isEmpty())
        dialog.setDirectory(remembered);
    else if (!request.defaultName.empty() && !proposed.path().isEmpty() && proposed.path() != ".")
        dialog.setDirectory(proposed.path());
    if (!request.defaultName.empty())
        dialog.selectFile(proposed.fileName());
    const bool offerPng = m_offerPng && request.save && request.defaultExtension == "bmp";
    m_offerPng = false;
    if (offerPng) {
        dialog.setNameFilters(filters << kPngFilter);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter == kPngFilter ? "png" : "bmp");
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().front();
    RememberFolder(name, QFileInfo(chosen).absolutePath());
    if (offerPng && chosen.endsWith(".png", Qt::CaseInsensitive)) {
        // The module puts 'p' in the last place of the name it is given,
        // which this one has there already.
        m_pngTarget = chosen;
        return (chosen + kPngStageSuffix).toStdString();
    }
    return chosen.toStdString();
}

void QtUi::FinishPngExport()
{
    m_offerPng = false;
    if (m_pngTarget.isEmpty())
        return;
    const QString target = std::exchange(m_pngTarget, QString());
    const QString staged = target + kPngStageSuffix;
    if (!QFileInfo::exists(staged))
        return;   // the module wrote nothing (and said why, if it did)
    const QImage picture(staged, "BMP");
    QFile::remove(staged);
    // The image writer follows links; another user's planted in a shared
    // folder is not written through.
    if (const auto link = platform::PlantedLink(target.toStdString())) {
        Tell(m_main.Texts().pngNotWritten.arg(target, QString::fromStdString(platform::PlantedLinkText(*link))));
        return;
    }
    QImageWriter writer(target, "png");
    if (picture.isNull() || !writer.write(picture))
        Tell(m_main.Texts().pngNotWritten.arg(target, writer.errorString()));
}

void QtUi::PumpMessages()
{
    m_main.PresentAll();
    QCoreApplication::processEvents();
}

void QtUi::SetStatusPaneText(int pane, std::string_view text)
{
    m_main.SetPaneText(pane, FromUtf8(text));
}

int QtUi::RunModalDialog(platform::Dialog& dialog, const platform::DialogTemplate& dialogTemplate)
{
    TemplateDialog shown(dialog, dialogTemplate, ModalParent(m_main));
    return shown.Run();
}

bool QtUi::EditColours(std::vector<platform::ColourSetting>& settings)
{
    ColorDialog dialog(settings, m_main.Texts(), ModalParent(m_main));
    return dialog.exec() == QDialog::Accepted;
}

// A copy: the picture is the module's and goes when the command ends.
void QtUi::SetClipboardImage(const platform::Bitmap& picture)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(ImageOf(picture));
}

// A preview prints when the user prints from it. A print that the user did
// not cancel but that could not be delivered is reported here.
bool QtUi::RunPrintJob(platform::PrintJob& job, bool preview, bool direct)
{
    QPrinter& printer = m_main.Printer();
    bool delivered = true;
    if (preview) {
        QPrintPreviewDialog dialog(&printer, ModalParent(m_main));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* target) { delivered = PrintPages(job, *target); });
        const bool printed = dialog.exec() == QDialog::Accepted;
        if (!delivered)
            Tell(m_main.Texts().printFailed);
        return printed && delivered;
    }
    if (!direct) {
        QPrintDialog dialog(&printer, ModalParent(m_main));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    delivered = PrintPages(job, printer);
    if (!delivered)
        Tell(m_main.Texts().printFailed);
    return delivered;
}

void QtUi::EnableMainWindowClose(bool enable)
{
    m_main.SetCloseEnabled(enable);
}

void QtUi::EnableSubWindowClose(const platform::Window& window, bool enable)
{
    if (AnalysisWindow* shown = m_main.AnalysisWindowOf(window))
        shown->SetCloseEnabled(enable);
}

bool QtUi::IsSubWindowMaximized(const platform::Window& window) const
{
    const AnalysisWindow* shown = m_main.AnalysisWindowOf(window);
    return shown && shown->isMaximized();
}

void QtUi::EnableMenuBarItem(int position, bool enable)
{
    m_main.EnableMenuBarItem(position, enable);
}

void QtUi::DrawMenuBar()
{
    m_main.menuBar()->update();
}

void QtUi::EnableControlBar(bool enable)
{
    m_main.ControlBar().setEnabled(enable);
}

void QtUi::ShowRunProgress(const platform::RunProgress& progress)
{
    m_main.ShowRunProgress(progress);
}

void QtUi::Tell(const QString& text)
{
    QMessageBox::warning(ModalParent(m_main), m_main.Texts().appTitle, text);
}

} // namespace desktop
