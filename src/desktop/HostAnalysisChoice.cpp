// "分析设置" on the host's bar: the analyst's choice of analysis, kept in
// the desktop's settings for the next session and handed to every analysis
// window, which analyses the stretch of the audio file or the record it
// shows again with it. The module checks a choice against the active
// window's data: what it refuses is shown in the dialog, which stays open.
// The status bar names a choice that is not the classic analysis.

#include "desktop/AnalysisChoiceDialog.h"
#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace desktop {

void MainWindow::BuildAnalysisChoice()
{
    m_analysisOptions = RememberedAnalysisChoice();
    m_analysisChoice = new QAction(m_texts.analysisChoice, this);
    m_analysisChoice->setToolTip(m_texts.analysisChoiceTip);
    m_analysisChoice->setStatusTip(m_texts.analysisChoiceTip);
    connect(m_analysisChoice, &QAction::triggered, this, [this] { ChooseAnalysis(); });
    m_hostBar->addAction(m_analysisChoice);
}

void MainWindow::ChooseAnalysis()
{
    AnalysisChoiceDialog dialog(m_texts, m_analysisOptions,
                                [this](const QString& options) { return TakeAnalysisChoice(options); }, this);
    dialog.exec();
    if (AnalysisWindow* active = ActiveAnalysisWindow())
        active->Client().setFocus();   // the view's keys go to the view again
}

QString MainWindow::TakeAnalysisChoice(const QString& options)
{
    AnalysisWindow* active = ActiveAnalysisWindow();
    std::string kept = options.toStdString();
    if (active) {
        const platform::ChoiceOutcome outcome = active->SetAnalysisChoice(kept);
        if (!outcome.problem.empty())
            return QString::fromStdString(outcome.problem);
        kept = outcome.kept;
    }
    // The other windows take it too; one whose data it does not fit keeps its own.
    for (AnalysisWindow* window : AnalysisWindows())
        if (window != active)
            window->SetAnalysisChoice(kept);
    m_analysisOptions = QString::fromStdString(kept);
    RememberAnalysisChoice(m_analysisOptions);
    ShowAnalysisChoice();
    return {};
}

void MainWindow::GiveAnalysisChoice(AnalysisWindow& window)
{
    const platform::ChoiceOutcome outcome = window.SetAnalysisChoice(m_analysisOptions.toStdString());
    if (outcome.problem.empty())
        return;
    // A kept choice the module does not take (an edited file, a calibration
    // file gone): said, and the window's own until another is chosen; the
    // settings keep it for when its file is back.
    m_analysisOptions = QString::fromStdString(outcome.kept);
    ShowAnalysisChoice();
    Tell(m_texts.choiceNotTaken.arg(QString::fromStdString(outcome.problem)));
}

void MainWindow::ShowAnalysisChoice()
{
    m_choicePane->setText(m_analysisOptions.isEmpty() ? QString()
                                                      : m_texts.analysisChoiceStatus.arg(m_analysisOptions));
    m_choicePane->setVisible(!m_analysisOptions.isEmpty());
}

QString MainWindow::ChoicePaneText() const
{
    return m_choicePane->isVisibleTo(statusBar()) ? m_choicePane->text() : QString();
}

} // namespace desktop
