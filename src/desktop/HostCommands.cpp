// The commands the module leaves to its host: windows, bars, exit, about,
// page setup, and the suite's main menu, other modules and help, which this
// host does not have.

#include "desktop/AnalysisWindow.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include "resources/CommandIds.h"

#include <QMdiArea>
#include <QMessageBox>
#include <QPageSetupDialog>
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
    case cmd::kToolbar: ToggleBar(*m_controlBar, id); break;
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
    QMessageBox::about(this, m_texts.aboutCaption, m_texts.aboutText.arg(PEL_VERSION));
}

// The page set up here is the one printing starts from.
void MainWindow::ShowPageSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void MainWindow::Tell(const QString& text)
{
    QMessageBox::information(this, m_texts.appTitle, text);
}

} // namespace desktop
