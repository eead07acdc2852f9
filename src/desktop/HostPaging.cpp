// Paging through a long audio file, a window's capacity at a time (or the
// width of a span zoomed to): "上一页"
// and "下一页" on the host's bar, in the context menu and on Ctrl+PageUp
// and Ctrl+PageDown (the plain keys move the view's cursor), and the time
// to show the file from, typed in seconds, the unit of the time scale and
// of the readout. Each loads its stretch as a dropped file is loaded.

#include "desktop/AnalysisWindow.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMdiArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>


namespace desktop {

namespace {

// The start box shows and takes hundredths of a second, as the page pane does.
constexpr int kStartDecimals = 2;
constexpr double kHalfHundredth = 0.005;
constexpr double kStartStep = 1.0;
// The box takes any start up to this many seconds (eleven days), so that
// one past the last page is not cut short as it is typed but said where it went.
constexpr double kStartMost = 1.0e6;

} // namespace

void MainWindow::BuildPagingItems()
{
    m_previousPage = new QAction(m_texts.previousPage, this);
    m_previousPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_nextPage = new QAction(m_texts.nextPage, this);
    m_nextPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    for (auto [action, tip] : {std::pair{m_previousPage, m_texts.previousPageTip},
                               std::pair{m_nextPage, m_texts.nextPageTip}}) {
        action->setStatusTip(tip);
        action->setToolTip(tip);
        // Also while the bars are hidden.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_previousPage, &QAction::triggered, this, [this] { TurnPage(false); });
    connect(m_nextPage, &QAction::triggered, this, [this] { TurnPage(true); });

    m_pageStart = new QDoubleSpinBox(this);
    m_pageStart->setPrefix(m_texts.pageStart + ' ');
    m_pageStart->setSuffix(m_texts.pageStartUnit);
    m_pageStart->setDecimals(kStartDecimals);
    m_pageStart->setSingleStep(kStartStep);
    m_pageStart->setToolTip(m_texts.pageStartTip);
    m_pageStart->setStatusTip(m_texts.pageStartTip);
    // A time typed in is taken on Enter or when the box is left, not at
    // every digit.
    m_pageStart->setKeyboardTracking(false);
    connect(m_pageStart, &QDoubleSpinBox::valueChanged, this, [this](double seconds) { ShowPagesFrom(seconds); });

    m_hostBar->addSeparator();
    m_hostBar->addAction(m_previousPage);
    m_hostBar->addWidget(m_pageStart)->setText(m_texts.pageStart);
    m_hostBar->addAction(m_nextPage);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] {
        ShowPages();
        ShowTitle();
    });
}

// The controls and the page pane as the active window's pages stand.
void MainWindow::ShowPages()
{
    const AnalysisWindow* window = ActiveAnalysisWindow();
    const AudioPages* pages = window ? window->Pages() : nullptr;
    const bool free = m_closeEnabled && pages;
    m_previousPage->setEnabled(free && pages->HasPrevious());
    m_nextPage->setEnabled(free && pages->HasNext());
    m_pageStart->setEnabled(free);
    m_wholeFile->setEnabled(free);
    m_pageSize->setEnabled(free);
    const QSignalBlocker quiet(m_pageStart);
    m_pageStart->setRange(0.0, pages ? kStartMost : 0.0);
    m_pageStart->setValue(pages ? pages->StartSeconds() : 0.0);
    m_pagePane->setText(pages ? pages->Text(m_texts.pagesStatus) : QString());
}

void MainWindow::TurnPage(bool forward)
{
    AnalysisWindow* window = ActiveAnalysisWindow();
    if (!window || !window->Pages())
        return;
    // From the span asked for last, as a zoom step goes on from it.
    const AudioPages turned = window->PagesAsked();
    if (forward ? turned.HasNext() : turned.HasPrevious())
        window->MoveAudioTo(forward ? turned.NextStart() : turned.PreviousStart());
}

void MainWindow::ShowPagesFrom(double seconds)
{
    AnalysisWindow* window = ActiveAnalysisWindow();
    const AudioPages* pages = window ? window->Pages() : nullptr;
    if (!pages)
        return;
    const AudioPages shown = *pages;
    // A start past the last page's gives the last page (what the box shows
    // of its start counts as it), and the status bar says so.
    const double last = shown.LastStart();
    const bool beyond = seconds > last + kHalfHundredth;
    const double start = seconds > last - kHalfHundredth ? last : seconds;
    // The box shows what was loaded, or what stays when nothing was.
    if (!window->MoveAudioTo(start))
        ShowPages();
    else if (beyond)
        statusBar()->showMessage(m_texts.pageStartBeyond.arg(seconds, 0, 'f', kStartDecimals)
                                     .arg(last, 0, 'f', kStartDecimals));
    // The view's keys go to the view again.
    window->Client().setFocus();
}

QString MainWindow::PagePaneText() const
{
    return m_pagePane->text();
}

} // namespace desktop
