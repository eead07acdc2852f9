#include "desktop/MainWindow.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/DesktopSettings.h"
#include "desktop/HostTexts.h"
#include "desktop/Images.h"
#include "desktop/KeyMap.h"
#include "desktop/LevelMeter.h"
#include "desktop/QtUi.h"

#include "drivers/CardDriver.h"
#include "host/HostApp.h"
#include "host/HostIcon.h"
#include "host/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace desktop {

namespace {

constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr int kMessagePane = 0;
constexpr int kPaneCount = 2;
// Modal dialogs inside one another that a quit from outside closes.
constexpr int kMaxModalDepth = 16;
// The run pane's figure is measured over this long.
constexpr auto kRateInterval = std::chrono::seconds(1);

// The control bar's buttons, with a gap for 0.
constexpr int kControlBarCommands[] = {
    cmd::kLoadRecord, cmd::kSaveRecord, 0, cmd::kPrint, cmd::kSaveBitmap, cmd::kCopyPicture, 0,
    cmd::kSetParameters, cmd::kAnalysis, 0, cmd::kAbout,
};

} // namespace

MainWindow::MainWindow(host::HostApp& host, platform::DocTemplate& docTemplate)
    : m_host(host), m_template(docTemplate), m_texts(HostTextsFor(host.InterfaceLanguage())),
      m_ui(std::make_unique<QtUi>(*this)), m_area(new QMdiArea(this))
{
    setWindowTitle(m_texts.appTitle);
    if (const platform::Bitmap* icon = host.Icon(host::kApplicationIconId))
        setWindowIcon(QPixmap::fromImage(ImageOf(*icon)));
    setCentralWidget(m_area);
    // The bars are shown and hidden through the view menu alone.
    setContextMenuPolicy(Qt::PreventContextMenu);
    BuildMenus(docTemplate.ResourceId());
    BuildAccelerators(docTemplate.ResourceId());
    BuildControlBar();
    BuildHostItems();
    BuildWindowChoice();
    BuildPagingItems();
    BuildZoomItems();
    BuildPictureStyle();
    BuildAnalysisChoice();
    BuildStatusBar();
    BuildRecentFiles();
    BuildSelectionPanel();
    ShowPages();
    resize(kInitialWidth, kInitialHeight);
    m_host.SetUi(m_ui.get());
}

MainWindow::~MainWindow()
{
    // The views write their settings back while the Ui still exists.
    for (AnalysisWindow* window : AnalysisWindows()) {
        disconnect(window, nullptr, this, nullptr);
        delete window;
    }
    m_host.SetUi(nullptr);
}

void MainWindow::BuildMenus(int resourceId)
{
    const platform::Menu* menu = platform::FindMenu(resourceId);
    if (!menu)
        return;
    m_menu = BuildMenuBar(*menuBar(), *menu, this);
    for (const auto& [id, action] : m_menu.actions)
        connect(action, &QAction::triggered, this, [this, id = id] { DispatchCommand(id); });
    for (int id : {cmd::kToolbar, cmd::kStatusBar}) {
        if (QAction* action = CommandAction(id)) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    const auto windowPopup = m_menu.popupOf.find(cmd::kNewWindow);
    if (windowPopup != m_menu.popupOf.end()) {
        QMenu* popup = windowPopup->second;
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { ListWindows(*popup); });
    }
}

// The module's accelerator table, and beside it the keys that a menu text
// shows without the table binding them ("调入(&O)...\tCtrl+O"): a user
// presses what the menu says. Those keys belong to their menu items, so
// that they are greyed with them; the table's are never greyed.
void MainWindow::BuildAccelerators(int resourceId)
{
    if (const std::vector<platform::Accelerator>* table = platform::FindAccelerators(resourceId))
        BuildAcceleratorTable(*table);
    for (const auto& [id, action] : m_menu.actions) {
        const QKeySequence shown = ShortcutShownIn(action->text());
        const bool bound = std::any_of(m_accelerators.begin(), m_accelerators.end(),
                                       [&shown](const QAction* a) { return a->shortcut() == shown; });
        if (!shown.isEmpty() && !bound) {
            action->setShortcut(shown);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
}

void MainWindow::BuildAcceleratorTable(const std::vector<platform::Accelerator>& table)
{
    for (const platform::Accelerator& accelerator : table) {
        const QKeySequence keys = KeySequenceOf(accelerator);
        if (keys.isEmpty())
            continue;
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(accelerator.command);
        addAction(action);
        const int id = accelerator.command;
        connect(action, &QAction::triggered, this, [this, id] { DispatchCommand(id); });
        m_accelerators.push_back(action);
    }
}

// The host's own items stay out of the module's menus and control bar,
// which show the module's resources exactly: they have a bar of their own
// and the analysis windows' context menu.
void MainWindow::BuildHostItems()
{
    m_openAudio = new QAction(m_texts.openAudioFile, this);
    m_openAudio->setStatusTip(m_texts.openAudioTip);
    m_openAudio->setToolTip(m_texts.openAudioTip);
    connect(m_openAudio, &QAction::triggered, this, [this] { OpenAudioFile(); });

    m_copySpectrum = new QAction(m_texts.copySpectrum, this);
    m_copySpectrum->setStatusTip(m_texts.copySpectrumTip);
    m_copySpectrum->setToolTip(m_texts.copySpectrumTip);
    connect(m_copySpectrum, &QAction::triggered, this, [this] { CopySpectrum(); });

    // A row of its own under the control bar: at the window's first size
    // the two do not fit in one, and the paging would hide behind the
    // bar's extension button. A user who moves it keeps its place.
    addToolBarBreak();
    m_hostBar = addToolBar(m_texts.hostToolbarTitle);
    m_hostBar->setObjectName("hostBar");
    m_hostBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_hostBar->addAction(m_openAudio);
    m_hostBar->addAction(m_copySpectrum);
}

void MainWindow::BuildControlBar()
{
    m_controlBar = addToolBar(m_texts.toolbarTitle);
    m_controlBar->setObjectName("controlBar");
    m_controlBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bool gap = false;
    for (int id : kControlBarCommands) {
        QAction* action = id ? CommandAction(id) : nullptr;
        if (!action) {
            gap = id == 0 && !m_controlBar->actions().isEmpty();
            continue;
        }
        if (gap)
            m_controlBar->addSeparator();
        gap = false;
        m_controlBar->addAction(action);
    }
}

void MainWindow::BuildStatusBar()
{
    for (QLabel*& pane : m_panes)
        pane = new QLabel(this);
    m_panes[kMessagePane]->setText(m_texts.ready);
    m_pagePane = new QLabel(this);
    m_runPane = new QLabel(this);
    m_choicePane = new QLabel(this);
    m_levelMeter = new LevelMeter(m_texts, this);
    statusBar()->addWidget(m_panes[0], 1);
    statusBar()->addPermanentWidget(m_choicePane);
    statusBar()->addPermanentWidget(m_pagePane);
    statusBar()->addPermanentWidget(m_levelMeter);
    statusBar()->addPermanentWidget(m_runPane);
    statusBar()->addPermanentWidget(m_panes[1]);
    ShowAnalysisChoice();
}

// The window popup ends with a numbered list of the open windows, the
// active one checked.
void MainWindow::ListWindows(QMenu& popup)
{
    for (QAction* action : m_windowList)
        delete action;
    m_windowList.clear();
    const std::vector<AnalysisWindow*> windows = AnalysisWindows();
    if (windows.empty())
        return;
    m_windowList.push_back(popup.addSeparator());
    AnalysisWindow* active = ActiveAnalysisWindow();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        AnalysisWindow* window = windows[i];
        QAction* action = popup.addAction(QString("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        action->setCheckable(true);
        action->setChecked(window == active);
        connect(action, &QAction::triggered, this, [this, window] {
            for (AnalysisWindow* open : AnalysisWindows())
                if (open == window)
                    m_area->setActiveSubWindow(window);
        });
        m_windowList.push_back(action);
    }
}

AnalysisWindow* MainWindow::OpenAnalysisWindow()
{
    AnalysisWindow* window = AnalysisWindow::Open(m_template, *m_area, m_texts);
    if (!window) {
        Tell(m_texts.windowNotOpened);
        return nullptr;
    }
    window->Client().setContextMenuPolicy(Qt::ActionsContextMenu);
    window->Client().addAction(m_openAudio);
    window->Client().addAction(m_copySpectrum);
    window->Client().addAction(m_previousPage);
    window->Client().addAction(m_nextPage);
    window->SetDropsAccepted(m_closeEnabled);
    window->SetAudioWindow(AudioWindowName());
    window->SetPictureStyle(ChosenPictureStyle());
    WatchBoxes(*window);
    GiveAnalysisChoice(*window);
    window->SetFileListener([](const std::string& path) {
        RememberRecentFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    });
    window->SetPagesListener([this] {
        ShowPages();
        ShowTitle();
    });
    connect(window, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            ShowPages();
            ShowTitle();
            CloseWhenQuitting();
        });
    });
    return window;
}

std::vector<AnalysisWindow*> MainWindow::AnalysisWindows() const
{
    std::vector<AnalysisWindow*> windows;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (auto* window = dynamic_cast<AnalysisWindow*>(sub))
            windows.push_back(window);
    return windows;
}

AnalysisWindow* MainWindow::AnalysisWindowOf(const platform::Window& surface) const
{
    for (AnalysisWindow* window : AnalysisWindows())
        if (&window->Surface() == &surface)
            return window;
    return nullptr;
}

// The current sub-window, also while the main window is not the active one.
AnalysisWindow* MainWindow::ActiveAnalysisWindow() const
{
    return dynamic_cast<AnalysisWindow*>(m_area->currentSubWindow());
}

// The title names what the active window shows.
void MainWindow::ShowTitle()
{
    const AnalysisWindow* active = ActiveAnalysisWindow();
    const QString name = active ? active->ShownName() : QString();
    setWindowTitle(name.isEmpty() ? m_texts.appTitle : m_texts.titleWithName.arg(m_texts.appTitle, name));
}

void MainWindow::DispatchCommand(int id)
{
    if (id == cmd::kSaveBitmap)
        m_ui->OfferPngForNextBitmap();
    AnalysisWindow* active = ActiveAnalysisWindow();
    const bool handled = active && active->Command(id);
    m_ui->FinishPngExport();
    if (!handled)
        HandleHostCommand(id);
}

void MainWindow::PresentAll()
{
    for (AnalysisWindow* window : AnalysisWindows())
        window->Present();
}

void MainWindow::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane >= kPaneCount)
        return;
    m_panes[pane]->setText(text);
    // A menu prompt shown over pane 0 (the item just clicked) gives way to
    // what the module writes there.
    if (pane == kMessagePane)
        statusBar()->clearMessage();
    // At once, as the module asks, even inside a long command.
    if (m_panes[pane]->isVisible())
        m_panes[pane]->repaint();
}

QString MainWindow::PaneText(int pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_panes[pane]->text() : QString();
}

void MainWindow::SetCloseEnabled(bool enable)
{
    m_closeEnabled = enable;
    m_openAudio->setEnabled(enable);
    m_copySpectrum->setEnabled(enable);
    m_windowChoice->setEnabled(enable);
    m_mapChoice->setEnabled(enable);
    m_legend->setEnabled(enable);   // a run keeps the layout it started with
    m_analysisChoice->setEnabled(enable);
    ShowPages();
    for (AnalysisWindow* window : AnalysisWindows())
        window->SetDropsAccepted(enable);
    // A run that starts after a quit was asked for is stopped in its first
    // pump; the quit goes on when it has ended.
    if (m_quitRequested && enable)
        QTimer::singleShot(0, this, [this] { close(); });
    else if (m_quitRequested)
        QTimer::singleShot(0, this, [this] { StopRuns(); });
}

void MainWindow::RequestQuit()
{
    m_quitRequested = true;
    // Each dialog's loop returns when control comes back to it.
    for (int open = 0; open < kMaxModalDepth; ++open) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->close();
    }
    StopRuns();
    QTimer::singleShot(0, this, [this] { close(); });
}

void MainWindow::StopRuns()
{
    for (AnalysisWindow* window : AnalysisWindows())
        window->StopRun();
}

bool MainWindow::RestoreLayout()
{
    if (!RestoreWindowLayout(*this))
        return false;
    // The view menu's checks follow the bars as they were left.
    if (QAction* toolbar = CommandAction(cmd::kToolbar))
        toolbar->setChecked(!m_controlBar->isHidden());
    m_hostBar->setVisible(!m_controlBar->isHidden());
    if (QAction* status = CommandAction(cmd::kStatusBar))
        status->setChecked(!statusBar()->isHidden());
    return true;
}

namespace {

// The commands of a popup and of the popups inside it.
void EnableCommands(QMenu& popup, bool enable)
{
    for (QAction* action : popup.actions()) {
        if (QMenu* inner = action->menu())
            EnableCommands(*inner, enable);
        else if (!action->isSeparator())
            action->setEnabled(enable);
    }
}

} // namespace

void MainWindow::EnableMenuBarItem(int position, bool enable)
{
    const AnalysisWindow* active = ActiveAnalysisWindow();
    const int menu = position - (active && active->isMaximized() ? 1 : 0);
    const QList<QAction*> menus = menuBar()->actions();
    if (menu < 0 || menu >= menus.size())
        return;
    menus[menu]->setEnabled(enable);
    if (QMenu* popup = menus[menu]->menu())
        EnableCommands(*popup, enable);
}

namespace {

QString DeviceName(const HostTexts& texts, int code)
{
    switch (code) {
    case drivers::kDeviceGenerator: return texts.deviceGenerator;
    case drivers::kDeviceSoundCard: return texts.deviceSoundCard;
    case drivers::kDeviceAdCard: return texts.deviceAdCard;
    case drivers::kDeviceNone: return texts.deviceNone;
    default: return texts.deviceOther.arg(code);
    }
}

} // namespace

void MainWindow::ShowRunProgress(const platform::RunProgress& progress)
{
    const auto now = std::chrono::steady_clock::now();
    m_levelMeter->Show(progress.running ? progress.inputLevel : std::nullopt);
    if (!progress.running) {
        m_runPane->clear();
        return;
    }
    if (progress.blocks == 0) {
        m_rateSince = now;
        m_rateBlocks = 0;
        m_runPane->setText(m_texts.runProgress.arg(DeviceName(m_texts, progress.deviceCode)).arg("-"));
        return;
    }
    const double seconds = std::chrono::duration<double>(now - m_rateSince).count();
    if (now - m_rateSince < kRateInterval)
        return;
    const double rate = static_cast<double>(progress.blocks - m_rateBlocks) / seconds;
    m_rateSince = now;
    m_rateBlocks = progress.blocks;
    QString text = m_texts.runProgress.arg(DeviceName(m_texts, progress.deviceCode)).arg(QString::number(rate, 'f', 1));
    if (progress.lostBlocks > 0)
        text += m_texts.runLost.arg(progress.lostBlocks);
    m_runPane->setText(text);
}

QString MainWindow::RunPaneText() const
{
    return m_runPane->text();
}

QAction* MainWindow::CommandAction(int id) const
{
    const auto found = m_menu.actions.find(id);
    return found == m_menu.actions.end() ? nullptr : found->second;
}

platform::Ui& MainWindow::Ui() const
{
    return *m_ui;
}

QPrinter& MainWindow::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// Quitting closes every analysis window first; one inside a handler closes
// when the handler returns, and the quit goes on then.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Greyed while a run holds the user-interface thread: refused outright.
    if (!m_closeEnabled) {
        event->ignore();
        return;
    }
    for (AnalysisWindow* window : AnalysisWindows()) {
        if (!window->close()) {
            m_quitting = true;
            event->ignore();
            return;
        }
    }
    m_quitting = false;
    SaveWindowLayout(*this);
    event->accept();
}

void MainWindow::CloseWhenQuitting()
{
    if (m_quitting && AnalysisWindows().empty())
        close();
}

} // namespace desktop
