// "进行分析" in the desktop: the main window locked while the run holds it,
// Qt's event loop as the run's pump, the columns moving, the status bar's
// device and blocks per second, and a click on the picture ending the run.

#include "DesktopFixture.h"
#include "PagedAudio.h"

#include "host/CommandIds.h"
#include "state/PictureShape.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <map>
#include <vector>

namespace {

// What the window looked like from inside the run.
struct Seen {
    std::vector<bool> menus;          // each top-level menu enabled
    bool mainClosed = true;           // close() of the main window went through
    bool windowClosed = true;
    bool systemMenuClose = true;      // the sub-window's system-menu close enabled
    bool controlBar = false;
    QString runPane;
    QString messagePane;
    QImage first, later;              // the presented picture, 300 ms apart
    std::map<QString, bool> controls; // the buttons and context items, enabled
    bool dragTaken = true;            // a file dragged onto the window
};

// The host's controls that start commands, by their text, and whether each
// is enabled: the control bar's and the host bar's buttons and the items of
// the analysis window's context menu.
std::map<QString, bool> ControlsOf(desktop::MainWindow& main, desktop::AnalysisWindow& window)
{
    std::map<QString, bool> controls;
    for (QToolBar* bar : {&main.ControlBar(), &main.HostBar()})
        for (QAction* action : bar->actions())
            if (!action->isSeparator())
                controls["bar " + action->iconText()] = bar->widgetForAction(action)->isEnabled();
    for (QAction* action : window.Client().actions())
        controls["context " + action->iconText()] = action->isEnabled();
    return controls;
}

// Whether the window takes a local file dragged onto it.
bool TakesDraggedFile(desktop::AnalysisWindow& window, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

class LiveDesktop : public Desktop {
protected:
    // Runs "进行分析"; the first pump after 400 ms records what it sees,
    // 300 ms later a click on the plot stops the run.
    Seen RunAndClick()
    {
        Seen seen;
        QTimer::singleShot(400, main.get(), [&] {
            for (QAction* menu : main->menuBar()->actions())
                seen.menus.push_back(menu->isEnabled());
            seen.mainClosed = main->close();
            seen.windowClosed = window->close();
            for (QAction* action : window->systemMenu()->actions())
                if (action->shortcuts().contains(QKeySequence(QKeySequence::Close)))
                    seen.systemMenuClose = action->isEnabled();
            seen.controlBar = main->ControlBar().isEnabled();
            seen.runPane = main->RunPaneText();
            seen.messagePane = main->PaneText(0);
            seen.first = window->Client().grab().toImage();
            seen.controls = ControlsOf(*main, *window);
            seen.dragTaken = TakesDraggedFile(*window, QString::fromStdString((dir.Path() / "tone.wav").string()));
        });
        QTimer::singleShot(700, main.get(), [&] {
            seen.later = window->Client().grab().toImage();
            QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
        });
        main->DispatchCommand(cmd::kAnalysis);
        return seen;
    }
};

} // namespace

// A run draws no crosshair: nothing the host does as the run starts (it
// clears the window's boxes) may paint the whole picture of a run that has
// not begun, whose cursor the scrolling would then carry along.
TEST_F(LiveDesktop, ARunShowsNoCrosshair)
{
    Start();
    const Seen seen = RunAndClick();
    ASSERT_FALSE(seen.first.isNull());
    const QImage image = seen.first.convertToFormat(QImage::Format_RGB32);
    int cursorPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            cursorPixels += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;   // the host's cursor colour
    EXPECT_EQ(cursorPixels, 0);
}

TEST_F(LiveDesktop, ARunLocksTheWindowScrollsAndAClickEndsIt)
{
    Start();
    const Seen seen = RunAndClick();

    // "文件", "选择" and "进行分析" greyed; "查看", "窗口", "设参数", "帮助" not.
    EXPECT_EQ(seen.menus, (std::vector<bool>{false, false, true, true, true, false, true}));
    EXPECT_FALSE(seen.mainClosed);
    EXPECT_FALSE(seen.windowClosed);
    EXPECT_FALSE(seen.systemMenuClose);
    EXPECT_TRUE(seen.controlBar);
    EXPECT_EQ(seen.messagePane, "示波");
    EXPECT_TRUE(seen.runPane.startsWith("仿真信号发生器")) << seen.runPane.toStdString();
    EXPECT_TRUE(seen.runPane.endsWith("块/秒")) << seen.runPane.toStdString();
    EXPECT_NE(seen.first, seen.later);   // the columns move

    // The closes were refused, not put off: the window is still there.
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
    for (QAction* menu : main->menuBar()->actions())
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
    EXPECT_TRUE(main->CloseEnabled());
    EXPECT_TRUE(window->CloseEnabled());
    EXPECT_TRUE(main->RunPaneText().isEmpty());
    EXPECT_EQ(StateOf(*window)["m_nDataState"], "141");
}

TEST_F(LiveDesktop, AMaximisedWindowHasTheSameMenusGreyed)
{
    Start();
    window->showMaximized();
    Settle();
    const Seen seen = RunAndClick();
    EXPECT_EQ(seen.menus, (std::vector<bool>{false, false, true, true, true, false, true}));
    EXPECT_FALSE(seen.windowClosed);
    for (QAction* menu : main->menuBar()->actions())
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
}

TEST_F(LiveDesktop, TheWindowClosesAgainOnceTheRunHasEnded)
{
    Start();
    RunAndClick();
    EXPECT_TRUE(window->close());
    Settle();
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_TRUE(main->close());
}

// The host's buttons and context items that start a command of a greyed
// menu are greyed with it, and so are the paging of an audio file (here on
// its second page, where it pages both ways) and the choice of its window
// function and of the picture's colours and legend; a dragged file is refused.
// All come back when the run ends. "设参数" and "关于" stay, as their
// menus do, and so does the button that shows the panel of boxes (empty
// while a run goes).
TEST_F(LiveDesktop, TheHostsOwnControlsAreGreyedWhileARunGoes)
{
    Start();
    const std::string paged = (dir.Path() / "paged.wav").string();
    WritePagedTones(paged);
    ASSERT_TRUE(Drop({paged}));
    main->NextPageAction().trigger();
    const std::map<QString, bool> before = ControlsOf(*main, *window);
    const Seen seen = RunAndClick();
    const std::map<QString, bool> during{
        {"bar 调入", false},        {"bar 保存", false},         {"bar 打印", false},
        {"bar 存位图", false},      {"bar 图形复制", false},     {"bar 设参数", true},
        {"bar 进行分析", false},    {"bar 关于语图分析", true},  {"bar 打开音频文件", false},
        {"bar 复制频谱数据", false}, {"context 打开音频文件", false}, {"context 复制频谱数据", false},
        {"bar 窗函数", false},       {"bar 色图", false},         {"bar 图例", false},
        {"bar 分析设置", false},     {"bar 选区", true},
        {"bar 上一页", false},      {"bar 起始", false},         {"bar 下一页", false},
        {"bar 整个文件", false},    {"bar 原始大小", false},
        {"context 上一页", false},  {"context 下一页", false},
    };
    EXPECT_EQ(seen.controls, during);
    EXPECT_FALSE(seen.dragTaken);

    std::map<QString, bool> allEnabled = during;
    for (auto& [text, enabled] : allEnabled)
        enabled = true;
    EXPECT_EQ(before, allEnabled);
    EXPECT_EQ(ControlsOf(*main, *window), allEnabled);
    EXPECT_TRUE(TakesDraggedFile(*window, QString::fromStdString((dir.Path() / "tone.wav").string())));
}

// What the status bar's left side shows: a menu prompt over pane 0, or pane 0.
QString ShownStatus(desktop::MainWindow& main)
{
    const QString message = main.statusBar()->currentMessage();
    return message.isEmpty() ? main.PaneText(0) : message;
}

// A run started by a click on "进行分析(O)" in the menu bar, as a user
// starts it: the item's prompt, shown while the mouse is over it, gives way
// to "示波", which stays after the run.
TEST_F(LiveDesktop, ARunStartedFromTheMenuBarShowsItsStatusText)
{
    Start();
    QMenuBar& bar = *main->menuBar();
    const QPoint item = bar.actionGeometry(main->CommandAction(cmd::kAnalysis)).center();
    QString during;
    QTimer::singleShot(400, main.get(), [&] {
        during = ShownStatus(*main);
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    QMouseEvent move(QEvent::MouseMove, QPointF(item), bar.mapToGlobal(QPointF(item)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    ASSERT_EQ(ShownStatus(*main), "Sound bitmap analysis");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, item);
    Settle();
    EXPECT_EQ(during, "示波");
    EXPECT_EQ(ShownStatus(*main), "示波");
}

// A run that lost blocks (it was held up) says how many after its rate.
TEST_F(LiveDesktop, TheStatusBarSaysHowManyBlocksTheRunLost)
{
    Start();
    const std::vector<double> column(kLines, -100.0);
    main->ShowRunProgress({true, 800, 0, 44100.0, 0, column, {}});
    QTest::qWait(1100);
    main->ShowRunProgress({true, 800, 50, 44100.0, 0, column, {}});
    EXPECT_TRUE(main->RunPaneText().endsWith("块/秒")) << main->RunPaneText().toStdString();
    QTest::qWait(1100);
    main->ShowRunProgress({true, 800, 100, 44100.0, 86, column, {}});
    EXPECT_TRUE(main->RunPaneText().startsWith("声卡")) << main->RunPaneText().toStdString();
    EXPECT_TRUE(main->RunPaneText().endsWith("块/秒  丢失 86 块")) << main->RunPaneText().toStdString();
    main->ShowRunProgress({false, 800, 100, 44100.0, 86, column, {}});
}
