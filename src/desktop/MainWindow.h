#pragma once

#include "desktop/MenuBuilder.h"

#include "platform/window/DocTemplate.h"
#include "platform/window/Ui.h"
#include "platform/window/View.h"

#include <QMainWindow>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;

namespace host {
class HostApp;
}

namespace desktop {

class AnalysisWindow;
class LevelMeter;
class QtUi;
class SelectionPanel;
struct HostTexts;

// The selection table kept beside a record or audio file: NAME.selections.txt.
QString BoxesFileOf(const std::string& file);

// The host's main window: an MDI area for the analysis windows, the
// module's menu bar and accelerators, the control bar and a status bar with
// panes 0 (messages) and 1. It is the front end's Ui for the host while it
// lives. Menu commands and accelerators go to the active view first; what
// the view does not handle, the host does.
class MainWindow : public QMainWindow {
public:
    // The menus, accelerators and icon are those of the template's resource id.
    MainWindow(host::HostApp& host, platform::DocTemplate& docTemplate);
    ~MainWindow() override;

    // Opens another analysis window of the template; null, after telling the
    // user, when it could not be made.
    AnalysisWindow* OpenAnalysisWindow();
    // The files of the command line, records and audio files, each loaded
    // as a dropped file is: the first into the first analysis window, each
    // other into a new one.
    void OpenFiles(const std::vector<std::string>& paths);
    std::vector<AnalysisWindow*> AnalysisWindows() const;
    AnalysisWindow* ActiveAnalysisWindow() const;
    // The analysis window that presents the surface; null when none does.
    AnalysisWindow* AnalysisWindowOf(const platform::Window& surface) const;
    QMdiArea& MdiArea() const { return *m_area; }

    void DispatchCommand(int id);
    // A quit asked from outside (a signal): open dialogs are cancelled, a
    // run is stopped, and the main window closes as a normal quit does,
    // once nothing holds it any more.
    void RequestQuit();
    bool QuitRequested() const { return m_quitRequested; }
    // The place, size and bars of the last session, and keeping them for
    // the next when the window closes; false when none were kept.
    bool RestoreLayout();
    // Paints every window that waits for it and shows every surface.
    void PresentAll();

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;

    // While a run holds the user-interface thread: the main window refuses
    // to close, and so do the host's own items and a file dropped on any
    // analysis window, which would start a command of the module inside the
    // run; menu-bar items are greyed by their position as the bar shows it
    // (a maximised analysis window puts its icon at position 0, so the menus
    // start at 1; its buttons after them are its own close, which the window
    // itself refuses). A greyed popup greys its commands too, so that their
    // buttons on the control bar and their shortcuts go with the menu.
    void SetCloseEnabled(bool enable);
    bool CloseEnabled() const { return m_closeEnabled; }
    void EnableMenuBarItem(int position, bool enable);
    // The status bar's run pane: the device and the blocks per second while
    // a run goes, empty otherwise.
    void ShowRunProgress(const platform::RunProgress& progress);
    QString RunPaneText() const;
    // The input level meter beside it, shown while a run reports a level.
    const LevelMeter& InputLevelMeter() const { return *m_levelMeter; }

    // The menu item of a command; null when the menu has none.
    QAction* CommandAction(int id) const;
    const std::vector<QAction*>& AcceleratorActions() const { return m_accelerators; }
    QToolBar& ControlBar() const { return *m_controlBar; }
    // The host's own items beside the module's commands, on a bar of their
    // own and in every analysis window's context menu: "打开音频文件" and
    // "复制频谱数据".
    QToolBar& HostBar() const { return *m_hostBar; }
    QAction& OpenAudioAction() const { return *m_openAudio; }
    QAction& CopySpectrumAction() const { return *m_copySpectrum; }
    // Paging through the audio file of the active analysis window: "上一页"
    // and "下一页" (Ctrl+PageUp, Ctrl+PageDown; also in the context menu)
    // and the time the stretch starts at, in seconds, to type in. The
    // status bar's page pane tells the page and the file's length.
    QAction& PreviousPageAction() const { return *m_previousPage; }
    QAction& WholeFileAction() const { return *m_wholeFile; }
    QAction& PageSizeAction() const { return *m_pageSize; }
    QAction& NextPageAction() const { return *m_nextPage; }
    QDoubleSpinBox& PageStartBox() const { return *m_pageStart; }
    QString PagePaneText() const;
    // The window function every audio load uses, chosen on the host's bar
    // (greyed while a run goes) and kept for the next session; choosing
    // another analyses the active window's stretch again with it.
    QComboBox& WindowFunctionBox() const { return *m_windowBox; }
    // The chosen one, by the name the module knows it by.
    std::string AudioWindowName() const;
    // The picture style of every analysis window, chosen on the host's bar
    // (greyed while a run goes) and kept for the next session: "色图", the
    // settings' colour mode or a perceptual map, and "图例", the legend.
    QComboBox& ColourMapBox() const { return *m_mapBox; }
    QAction& LegendAction() const { return *m_legend; }
    platform::PictureStyle ChosenPictureStyle() const;
    // "分析设置" on the host's bar (greyed while a run goes): the dialog of
    // the analyst's choice of analysis, kept for the next session, for
    // every analysis window. The status bar's choice pane names one that is
    // not the classic analysis; empty otherwise.
    QAction& AnalysisChoiceAction() const { return *m_analysisChoice; }
    QString AnalysisOptions() const { return m_analysisOptions; }
    QString ChoicePaneText() const;
    // The options given to the active window, and to the others when it
    // takes them; why it refused them otherwise.
    QString TakeAnalysisChoice(const QString& options);
    // "最近的文件" in "文件", after the module's load and save: the records
    // and audio files opened last, kept for the next session; each entry
    // opens its file in the active analysis window.
    QMenu& RecentFilesMenu() const { return *m_recentMenu; }
    // "选区", the dock with the active window's boxes, in HostSelections.cpp.
    SelectionPanel& Selections() const { return *m_selections; }
    const HostTexts& Texts() const { return m_texts; }
    platform::Ui& Ui() const;
    // The printer with the page set up through "打印设置", which printing
    // and print preview start from; made when first needed.
    QPrinter& Printer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus(int resourceId);
    void BuildAccelerators(int resourceId);
    void BuildAcceleratorTable(const std::vector<platform::Accelerator>& table);
    void BuildControlBar();
    void BuildHostItems();
    void BuildWindowChoice();
    void BuildPagingItems();
    void BuildZoomItems();   // in HostZoom.cpp
    void BuildStatusBar();
    // The recent files, in HostRecentFiles.cpp.
    void BuildRecentFiles();
    void ListRecentFiles();
    void OpenRecentFile(const QString& path);
    void ListWindows(QMenu& popup);
    void ShowTitle();
    void CloseWhenQuitting();
    void StopRuns();

    // The host's commands, in HostCommands.cpp.
    void HandleHostCommand(int id);
    void ToggleBar(QWidget& bar, int id);
    void ArrangeIcons();
    void ShowAbout();
    void ShowPageSetup();
    void Tell(const QString& text);
    // An audio file chosen in a file dialog goes to the active analysis
    // window (a new one when none is open).
    void OpenAudioFile();
    // The active window's cursor spectrum as text on the clipboard.
    void CopySpectrum();

    // Paging, in HostPaging.cpp. The controls and the page pane follow the
    // active window; while a run holds the host's controls they are greyed.
    void ShowPages();
    void TurnPage(bool forward);
    void ShowPagesFrom(double seconds);

    // The window function, in HostWindowFunction.cpp: kept, handed to
    // every analysis window, and the active one's stretch analysed again.
    void ChooseWindowFunction();

    // The picture style, in HostPictureStyle.cpp: kept and handed to every
    // analysis window.
    void BuildPictureStyle();
    void ChoosePictureStyle();

    // The boxes, in HostSelections.cpp: the panel follows the active
    // window; a table is loaded and saved through a file dialog that
    // proposes NAME.selections.txt beside the window's file, and offered
    // when that file is shown again.
    void BuildSelectionPanel();
    void WatchBoxes(AnalysisWindow& window);
    std::optional<QString> ChooseBoxFile(AnalysisWindow& window, bool save);
    void SaveBoxes();
    void LoadBoxes();
    bool WriteBoxFile(AnalysisWindow& window, const QString& path);
    bool ReadBoxFile(AnalysisWindow& window, const QString& path);
    void OfferBoxes(AnalysisWindow& window);
    // Boxes not saved, about to go with their picture: a question offers
    // to keep them beside their file.
    void KeepUnsavedBoxes(AnalysisWindow& window);
    // The analysis choice, in HostAnalysisChoice.cpp.
    void BuildAnalysisChoice();
    void ChooseAnalysis();
    void ShowAnalysisChoice();
    // A new window's choice: the one kept, or, when the module refuses it, none.
    void GiveAnalysisChoice(AnalysisWindow& window);

    host::HostApp& m_host;
    platform::DocTemplate& m_template;
    const HostTexts& m_texts;
    std::unique_ptr<QtUi> m_ui;
    QMdiArea* m_area;
    QToolBar* m_controlBar = nullptr;
    QToolBar* m_hostBar = nullptr;
    QAction* m_openAudio = nullptr;
    QAction* m_copySpectrum = nullptr;
    QAction* m_previousPage = nullptr;
    QAction* m_wholeFile = nullptr;
    QAction* m_pageSize = nullptr;
    QAction* m_nextPage = nullptr;
    QDoubleSpinBox* m_pageStart = nullptr;
    QWidget* m_windowChoice = nullptr;   // the box and its name
    QComboBox* m_windowBox = nullptr;
    QWidget* m_mapChoice = nullptr;      // the map's box and its name
    QComboBox* m_mapBox = nullptr;
    QAction* m_legend = nullptr;
    QAction* m_analysisChoice = nullptr;
    QString m_analysisOptions;           // as the module keeps them
    QLabel* m_choicePane = nullptr;
    QMenu* m_recentMenu = nullptr;
    SelectionPanel* m_selections = nullptr;
    QLabel* m_pagePane = nullptr;
    QLabel* m_panes[2] = {};
    QLabel* m_runPane = nullptr;
    LevelMeter* m_levelMeter = nullptr;
    bool m_closeEnabled = true;
    // Where the blocks-per-second figure was last measured from.
    std::chrono::steady_clock::time_point m_rateSince;
    std::int64_t m_rateBlocks = 0;
    BuiltMenu m_menu;
    std::vector<QAction*> m_accelerators;
    std::vector<QAction*> m_windowList;   // the window popup's list of windows
    std::unique_ptr<QPrinter> m_printer;  // the page set up, made when first set
    bool m_quitting = false;              // a quit waits for a window's handler
    bool m_quitRequested = false;         // from outside: nothing may hold it up
};

} // namespace desktop
