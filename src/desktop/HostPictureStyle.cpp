// The picture style chosen on the host's bar: a colour map of even
// perceived steps in place of the settings' seven colour modes, and the
// colour legend of the display range. Kept in the desktop's settings for
// the next session and handed to every analysis window, whose window,
// clipboard picture, bitmap and printed page then draw with it. The
// settings' mode stays the default, and the parameter dialog still
// chooses among the seven.

#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HostTexts.h"
#include "desktop/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

namespace desktop {

namespace {

// The maps offered after the settings' mode, by the names render knows them by.
constexpr const char* kPerceptualMaps[] = {"viridis", "magma", "inferno", "cividis"};

} // namespace

void MainWindow::BuildPictureStyle()
{
    m_mapChoice = new QWidget(this);
    auto* label = new QLabel(m_texts.colourMap, m_mapChoice);
    m_mapBox = new QComboBox(m_mapChoice);
    m_mapBox->addItem(m_texts.colourMapOfSettings, QString());
    for (const char* name : kPerceptualMaps)
        m_mapBox->addItem(QString::fromLatin1(name), QString::fromLatin1(name));
    label->setBuddy(m_mapBox);
    auto* layout = new QHBoxLayout(m_mapChoice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_mapBox);
    for (QWidget* widget : {m_mapChoice, static_cast<QWidget*>(m_mapBox)}) {
        widget->setToolTip(m_texts.colourMapTip);
        widget->setStatusTip(m_texts.colourMapTip);
    }
    // A name this desktop does not offer (an edited file) gives the settings' mode.
    const PictureStyleChoice kept = RememberedPictureStyle();
    m_mapBox->setCurrentIndex(std::max(0, m_mapBox->findData(kept.colourMap)));
    connect(m_mapBox, &QComboBox::currentIndexChanged, this, [this] { ChoosePictureStyle(); });

    m_legend = new QAction(m_texts.legend, this);
    m_legend->setCheckable(true);
    m_legend->setChecked(kept.legend);
    m_legend->setToolTip(m_texts.legendTip);
    m_legend->setStatusTip(m_texts.legendTip);
    connect(m_legend, &QAction::toggled, this, [this] { ChoosePictureStyle(); });

    m_hostBar->addSeparator();
    m_hostBar->addWidget(m_mapChoice)->setText(m_texts.colourMap);
    m_hostBar->addAction(m_legend);
}

platform::PictureStyle MainWindow::ChosenPictureStyle() const
{
    return {m_mapBox->currentData().toString().toStdString(), m_legend->isChecked()};
}

void MainWindow::ChoosePictureStyle()
{
    const platform::PictureStyle style = ChosenPictureStyle();
    RememberPictureStyle({QString::fromStdString(style.colourMap), style.legend});
    for (AnalysisWindow* window : AnalysisWindows())
        window->SetPictureStyle(style);
    if (AnalysisWindow* active = ActiveAnalysisWindow())
        active->Client().setFocus();   // the view's keys go to the view again
}

} // namespace desktop
