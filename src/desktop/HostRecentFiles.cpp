// "最近的文件": the records and audio files opened last, in "文件" beside
// the module's load and save.

#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include "host/CommandIds.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace desktop {

void MainWindow::BuildRecentFiles()
{
    m_recentMenu = new QMenu(m_texts.recentFiles, this);
    m_recentMenu->menuAction()->setObjectName("hostRecentFiles");
    m_recentMenu->menuAction()->setStatusTip(m_texts.recentFilesTip);
    const auto filePopup = m_menu.popupOf.find(cmd::kSaveRecord);
    // With no save item in the menu there is no place for the list: the submenu joins no popup and
    // is not filled here.
    if (filePopup == m_menu.popupOf.end())
        return;
    QMenu& popup = *filePopup->second;
    // After the module's save, ahead of the separator that follows it.
    const QList<QAction*> items = popup.actions();
    const qsizetype save = items.indexOf(CommandAction(cmd::kSaveRecord));
    // With save at index 4 the submenu goes before item 5; with save last, before is null and
    // insertMenu appends.
    QAction* before = save + 1 < items.size() ? items[save + 1] : nullptr;
    popup.insertMenu(before, m_recentMenu);
    // Filled again at each opening, as files may have been opened since; the direct call below
    // sets the enabled state beforehand.
    connect(&popup, &QMenu::aboutToShow, this, [this] { ListRecentFiles(); });
    ListRecentFiles();
}

void MainWindow::ListRecentFiles()
{
    m_recentMenu->clear();
    const QStringList files = RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The lambda keeps this full path, as the entry shows only the number and file name: "&1
        // take.wav", picked with the key 1.
        const QString path = files[i];
        QAction* action = m_recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setStatusTip(path);
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->menuAction()->setEnabled(!files.isEmpty());
}

void MainWindow::OpenRecentFile(const QString& path)
{
    // A folder of that name counts as gone too. The menu is rebuilt before the message, which says
    // the entry has been taken off.
    if (!QFileInfo(path).isFile()) {
        ForgetRecentFile(path);
        ListRecentFiles();
        Tell(m_texts.recentFileGone.arg(path));
        return;
    }
    AnalysisWindow* window = ActiveAnalysisWindow();
    if (!window)
        window = OpenAnalysisWindow();
    if (window)
        window->OpenFile(path.toStdString());
}

} // namespace desktop
