// "进行分析" in the desktop: the main window locked while the run holds it,
// Qt's event loop as the run's pump, the columns moving, the status bar's
// device and blocks per second, and a click on the picture ending the run.

#include "DesktopFixture.h"

#include "resources/CommandIds.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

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
};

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
