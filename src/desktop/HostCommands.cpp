// The commands the module leaves to its host: windows, bars, exit, about,
// page setup, and the suite's main menu, other modules and help, which this
// host does not have; and the host's own items: an audio file into the
// active window, the cursor column's spectrum as text; and the files of
// the command line.

#include "desktop/AnalysisWindow.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"
#include "desktop/PageSetupDialog.h"
#include "desktop/QtUi.h"

#include "host/CommandIds.h"
#include "host/Version.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace desktop {

void MainWindow::HandleHostCommand(int id)
{
    switch (id) {
    case cmd::kNewWindow: OpenAnalysisWindow(); break;
    case cmd::kCascade: m_area->cascadeSubWindows(); break;
    case cmd::kTile: m_area->tileSubWindows(); break;
    case cmd::kArrangeIcons: ArrangeIcons(); break;
    case cmd::kToolbar:
        ToggleBar(*m_controlBar, id);
        m_hostBar->setVisible(!m_controlBar->isHidden());   // the host's bar goes with it
        break;
    case cmd::kStatusBar: ToggleBar(*statusBar(), id); break;
    case cmd::kExit: close(); break;
    case cmd::kAbout: ShowAbout(); break;
    case cmd::kPrintSetup: ShowPageSetup(); break;
    case cmd::kLoadMainMenu:
    case cmd::kExitToMainMenu: Tell(m_texts.noMainMenu); break;
    case cmd::kSpectrogram:
    case cmd::kReverbTime: Tell(m_texts.noOtherModules); break;
    case cmd::kHelpTopics: Tell(m_texts.noHelp); break;
    default: break;   // a view command with no view to take it
    }
}

void MainWindow::ToggleBar(QWidget& bar, int id)
{
    bar.setVisible(bar.isHidden());
    if (QAction* action = CommandAction(id))
        action->setChecked(!bar.isHidden());
}

// Minimised windows in rows along the bottom of the area, left to right.
void MainWindow::ArrangeIcons()
{
    const QRect client = m_area->viewport()->rect();
    int x = 0;
    int bottom = client.height();
    int rowHeight = 0;
    for (AnalysisWindow* window : AnalysisWindows()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        window->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

void MainWindow::ShowAbout()
{
    QMessageBox::about(this, m_texts.aboutCaption, m_texts.aboutText.arg(host::ProgramVersion()));
}

// The page set up here is the one printing starts from.
void MainWindow::ShowPageSetup()
{
    QPrinter& printer = Printer();
    PageSetupDialog dialog(printer.pageLayout(), m_texts, this);
    if (dialog.exec() == QDialog::Accepted && !printer.setPageLayout(dialog.Layout()))
        Tell(m_texts.pageSetupRefused);
}

void MainWindow::OpenAudioFile()
{
    platform::FileDialogRequest request;
    request.save = false;
    request.filter = m_texts.audioFileFilter.toStdString();
    const std::optional<std::string> path = m_ui->FileDialog(request);
    if (!path)
        return;
    AnalysisWindow* window = ActiveAnalysisWindow();
    if (!window)
        window = OpenAnalysisWindow();
    if (window)
        window->OpenAudioFile(*path);
}

void MainWindow::OpenFiles(const std::vector<std::string>& paths)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<AnalysisWindow*> open = AnalysisWindows();
        AnalysisWindow* window = i == 0 && !open.empty() ? open.front() : OpenAnalysisWindow();
        if (!window)
            return;
        window->OpenFile(paths[i]);
    }
}

void MainWindow::CopySpectrum()
{
    AnalysisWindow* window = ActiveAnalysisWindow();
    const std::string text = window ? window->View().SelectionText() : std::string();
    if (text.empty()) {
        Tell(m_texts.noSpectrum);
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void MainWindow::Tell(const QString& text)
{
    QMessageBox::information(this, m_texts.appTitle, text);
}

} // namespace desktop
