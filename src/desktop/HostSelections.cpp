// The "选区" panel beside the analysis windows: it shows the active
// window's boxes, and loads and saves them as a selection table or as
// label lines. A table belongs to the record or audio file the boxes were
// made on and is kept beside it as NAME.selections.txt; opening that file
// again offers it.

#include "desktop/AnalysisWindow.h"
#include "desktop/FileFilter.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"
#include "desktop/SelectionPanel.h"

#include "platform/files/PlantedLink.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolBar>

namespace desktop {

namespace {

// A selection table of 100,000 boxes is some 20 MB.
constexpr qint64 kLargestBoxFile = 64 << 20;

bool IsLabelFile(const QString& path) { return path.endsWith(".labels.txt", Qt::CaseInsensitive); }

} // namespace

QString BoxesFileOf(const std::string& file)
{
    const QFileInfo info(QString::fromStdString(file));
    return info.dir().filePath(info.completeBaseName() + ".selections.txt");
}

void MainWindow::BuildSelectionPanel()
{
    m_selections = new SelectionPanel(m_texts, this);
    m_selections->SetFileActions([this] { LoadBoxes(); }, [this] { SaveBoxes(); });
    addDockWidget(Qt::RightDockWidgetArea, m_selections);
    // Out of the way until there are boxes: a panel that comes and goes
    // while a run draws would make the window jump. The host bar opens it.
    m_selections->hide();
    m_hostBar->addSeparator();
    m_hostBar->addAction(m_selections->toggleViewAction());
    connect(m_area, &QMdiArea::subWindowActivated, this,
            [this] { m_selections->Follow(ActiveAnalysisWindow()); });
}

void MainWindow::WatchBoxes(AnalysisWindow& window)
{
    window.SetBoxesListener([this, w = &window] {
        if (m_selections->Followed() != w)
            return;
        m_selections->Refresh();
        if (!w->Boxes().empty())
            m_selections->show();
    });
    window.SetShownFileListener([this, w = &window] { OfferBoxes(*w); });
    window.SetUnsavedBoxesListener([this, w = &window] { KeepUnsavedBoxes(*w); });
}

std::optional<QString> MainWindow::ChooseBoxFile(AnalysisWindow& window, bool save)
{
    if (window.BoxesFile().empty()) {
        Tell(m_texts.boxNoPicture);
        return std::nullopt;
    }
    // Beside the file, whatever folder another dialog was last used in.
    const QFileInfo proposed(BoxesFileOf(window.BoxesFile()));
    QFileDialog dialog(this, save ? m_texts.saveFileCaption : m_texts.openFileCaption, proposed.path());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& filter : QtFileFilters(m_texts.boxFileFilter.toStdString()))
        filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix("txt");
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void MainWindow::SaveBoxes()
{
    AnalysisWindow* window = m_selections->Followed();
    if (!window)
        return;
    const std::optional<QString> path = ChooseBoxFile(*window, true);
    if (path)
        WriteBoxFile(*window, *path);
}

bool MainWindow::WriteBoxFile(AnalysisWindow& window, const QString& path)
{
    const std::string text = IsLabelFile(path) ? window.View().BoxLabels(window.Boxes()) : window.MeasuredBoxes().table;
    // A link another user planted in a shared folder is not written through.
    if (const auto link = platform::PlantedLink(path.toStdString())) {
        Tell(m_texts.boxFileUnwritten.arg(path, QString::fromStdString(platform::PlantedLinkText(*link))));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        Tell(m_texts.boxFileUnwritten.arg(path, file.errorString()));
        return false;
    }
    if (!IsLabelFile(path))
        window.MarkBoxesSaved();
    return true;
}

void MainWindow::LoadBoxes()
{
    AnalysisWindow* window = m_selections->Followed();
    if (!window)
        return;
    const std::optional<QString> path = ChooseBoxFile(*window, false);
    if (path)
        ReadBoxFile(*window, *path);
}

bool MainWindow::ReadBoxFile(AnalysisWindow& window, const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        Tell(m_texts.boxFileUnread.arg(path, file.errorString()));
        return false;
    }
    if (file.size() > kLargestBoxFile) {
        Tell(m_texts.boxFileUnread.arg(path, "> 64 MB"));
        return false;
    }
    const QByteArray text = file.readAll();
    std::string error;
    std::optional<std::vector<platform::PictureBox>> boxes =
        window.View().ReadBoxes(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &error);
    if (!boxes) {
        Tell(m_texts.boxFileUnread.arg(path, QString::fromStdString(error)));
        return false;
    }
    window.SetBoxes(std::move(*boxes), false);
    return true;
}

void MainWindow::KeepUnsavedBoxes(AnalysisWindow& window)
{
    const QString path = BoxesFileOf(window.BoxesFile());
    const auto answer = QMessageBox::question(this, m_texts.appTitle, m_texts.boxesUnsaved.arg(path),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        WriteBoxFile(window, path);
}

void MainWindow::OfferBoxes(AnalysisWindow& window)
{
    const QString path = BoxesFileOf(window.BoxesFile());
    if (!QFileInfo(path).isFile())
        return;
    const auto answer = QMessageBox::question(this, m_texts.appTitle, m_texts.boxOffer.arg(path),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        ReadBoxFile(window, path);
}

} // namespace desktop
