// Back from any zoom in one key each: "整个文件" (Ctrl+F) shows the whole
// audio file in the picture, "原始大小" (Ctrl+2) the page of a window's
// capacity from where the span shown starts, as paging loads it; both over
// the analysis choice's own band of frequencies. Both sit on the host's bar
// after the paging.

#include "desktop/AnalysisWindow.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include <QAction>
#include <QToolBar>

#include <optional>
#include <utility>

namespace desktop {

void MainWindow::BuildZoomItems()
{
    m_wholeFile = new QAction(m_texts.wholeFile, this);
    m_wholeFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_pageSize = new QAction(m_texts.pageSize, this);
    m_pageSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    for (auto [action, tip] : {std::pair{m_wholeFile, m_texts.wholeFileTip},
                               std::pair{m_pageSize, m_texts.pageSizeTip}}) {
        action->setStatusTip(tip);
        action->setToolTip(tip);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
        m_hostBar->addAction(action);
    }
    connect(m_wholeFile, &QAction::triggered, this, [this] {
        AnalysisWindow* window = ActiveAnalysisWindow();
        if (const std::optional<ViewSpan> span = window ? window->ShownSpan() : std::nullopt)
            window->RequestAudioSpan(span->Whole(), {});
    });
    connect(m_pageSize, &QAction::triggered, this, [this] {
        if (AnalysisWindow* window = ActiveAnalysisWindow())
            window->ShowPage();
    });
}

} // namespace desktop
