// The window function audio files are analysed with, chosen on the host's
// bar and kept in the desktop's settings for the next session. Every audio
// load of every analysis window uses it; choosing another analyses the
// stretch the active window shows again, from the same start. Records and
// runs are never weighted: the view weights only what a host opens as an
// audio file.

#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

namespace desktop {

namespace {

// The windows offered, in the box's order: the name the module knows each
// by and its text. The first weights nothing and is the default.
struct WindowChoice {
    const char* name;
    QString HostTexts::*text;
};
constexpr WindowChoice kWindowChoices[] = {
    {"rect", &HostTexts::windowRect},
    {"hann", &HostTexts::windowHann},
    {"hamming", &HostTexts::windowHamming},
    {"blackman", &HostTexts::windowBlackman},
};

} // namespace

// The box with its name before it, one control of the bar: greyed as one.
void MainWindow::BuildWindowChoice()
{
    m_windowChoice = new QWidget(this);
    auto* label = new QLabel(m_texts.windowFunction, m_windowChoice);
    m_windowBox = new QComboBox(m_windowChoice);
    for (const WindowChoice& choice : kWindowChoices)
        m_windowBox->addItem(m_texts.*choice.text, QString::fromLatin1(choice.name));
    label->setBuddy(m_windowBox);
    auto* layout = new QHBoxLayout(m_windowChoice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_windowBox);
    for (QWidget* widget : {m_windowChoice, static_cast<QWidget*>(m_windowBox)}) {
        widget->setToolTip(m_texts.windowFunctionTip);
        widget->setStatusTip(m_texts.windowFunctionTip);
    }
    // A name this desktop does not offer (an edited file) gives the default.
    m_windowBox->setCurrentIndex(std::max(0, m_windowBox->findData(RememberedAudioWindow())));
    connect(m_windowBox, &QComboBox::currentIndexChanged, this, [this] { ChooseWindowFunction(); });

    m_hostBar->addSeparator();
    m_hostBar->addWidget(m_windowChoice)->setText(m_texts.windowFunction);
}

std::string MainWindow::AudioWindowName() const
{
    return m_windowBox->currentData().toString().toStdString();
}

void MainWindow::ChooseWindowFunction()
{
    const std::string name = AudioWindowName();
    RememberAudioWindow(QString::fromStdString(name));
    for (AnalysisWindow* window : AnalysisWindows())
        window->SetAudioWindow(name);
    AnalysisWindow* active = ActiveAnalysisWindow();
    if (!active)
        return;
    active->ReloadAudio();
    // The view's keys go to the view again.
    active->Client().setFocus();
}

} // namespace desktop
