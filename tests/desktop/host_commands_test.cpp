// The commands the view leaves to the host, and the order of the two.

#include "DesktopFixture.h"
#include "RecordingView.h"

#include "desktop/HostTexts.h"
#include "host/CommandIds.h"

#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>

#include <filesystem>

namespace {

using desktop::AnalysisWindow;

// Independence is shown through the cursor: a key sent to the new window moves its column from 250
// to 251, while the first window's stays at 250.
TEST_F(Desktop, NewWindowOpensASecondIndependentAnalysisWindow)
{
    Start();
    main->CommandAction(cmd::kNewWindow)->trigger();
    const std::vector<AnalysisWindow*> windows = main->AnalysisWindows();
    ASSERT_EQ(windows.size(), 2u);
    // A new window becomes the active one, so asking for the active window is how the test gets
    // hold of it.
    AnalysisWindow* second = main->ActiveAnalysisWindow();
    ASSERT_NE(second, window);
    EXPECT_EQ(second->windowTitle(), "语图分析(睿析1.23)");

    QTest::keyClick(&second->Client(), Qt::Key_Right);
    EXPECT_EQ(StateOf(*second).at("m_nCursorCol"), "251");
    EXPECT_EQ(StateOf(*window).at("m_nCursorCol"), "250");
}

TEST_F(Desktop, TheWindowMenuListsTheOpenWindows)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    QMenu* popup = main->menuBar()->actions().at(3)->menu();
    // Emitting the signal by hand stands in for opening the popup, so the list can be read without
    // a popup on the screen.
    emit popup->aboutToShow();
    QStringList listed;
    // The window entries are told from the commands above them by being checkable. The check,
    // written here as a star, marks the active window, which is the second one because it was
    // opened last.
    for (const QAction* action : popup->actions())
        if (action->isCheckable())
            listed << action->text() + (action->isChecked() ? "*" : "");
    EXPECT_EQ(listed, (QStringList{"&1 语图分析(睿析1.23)", "&2 语图分析(睿析1.23)*"}));
}

// Both windows have the same place to go wrong in, so the two layouts are told apart by overlap:
// tiled windows share no pixel, while cascaded ones overlap but start at different corners.
TEST_F(Desktop, CascadeAndTilePlaceTheWindows)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    main->DispatchCommand(cmd::kTile);
    const std::vector<AnalysisWindow*> windows = main->AnalysisWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
    main->DispatchCommand(cmd::kCascade);
    EXPECT_NE(windows[0]->pos(), windows[1]->pos());
    EXPECT_TRUE(windows[0]->geometry().intersects(windows[1]->geometry()));
}

TEST_F(Desktop, ArrangeIconsLinesUpTheMinimisedWindowsAlongTheBottom)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    const std::vector<AnalysisWindow*> windows = main->AnalysisWindows();
    for (AnalysisWindow* w : windows)
        w->showMinimized();
    Settle();
    main->DispatchCommand(cmd::kArrangeIcons);
    const int bottom = main->MdiArea().viewport()->height();
    // QRect::bottom() is y + height - 1, the last row inside the rectangle, so one is added to
    // compare it with the viewport's height.
    EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[1]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[0]->x(), 0);
    // The row starts at the left edge, and the second window begins exactly where the first one
    // ends, with no gap.
    EXPECT_EQ(windows[1]->x(), windows[0]->width());
}

// text is a pointer to a member of HostTexts because the cases are built before a main window
// exists; the test applies it to the texts of the window it has started.
struct MessageCase {
    const char* name;
    int id;
    QString desktop::HostTexts::*text;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// Desktop is already a test fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second ::testing::Test base.
class HostMessages : public Desktop, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(HostMessages, SayWhatTheHostDoesNotHave)
{
    Start();
    const QString text = TextOfBoxAfter([&] { main->DispatchCommand(GetParam().id); });
    EXPECT_EQ(text, main->Texts().*GetParam().text);
    // The command must end with its message: no window is opened or closed by it.
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostMessages,
    ::testing::Values(MessageCase{"LoadMainMenu", cmd::kLoadMainMenu, &desktop::HostTexts::noMainMenu},
                      MessageCase{"ExitToMainMenu", cmd::kExitToMainMenu, &desktop::HostTexts::noMainMenu},
                      MessageCase{"Spectrogram", cmd::kSpectrogram, &desktop::HostTexts::noOtherModules},
                      MessageCase{"ReverbTime", cmd::kReverbTime, &desktop::HostTexts::noOtherModules},
                      MessageCase{"HelpTopics", cmd::kHelpTopics, &desktop::HostTexts::noHelp}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Desktop, TheAboutBoxGivesTheVersion)
{
    Start(1);
    const QString text = TextOfBoxAfter([&] { main->DispatchCommand(cmd::kAbout); });
    // The literal and the version macro join into one string at compile time. Just the start is
    // compared, so the box may say more after the version.
    EXPECT_TRUE(text.startsWith("Spectrogram analysis " PEL_VERSION_TEXT)) << text.toStdString();
}

TEST_F(Desktop, PrintSetupShowsQtsPageSetup)
{
    Start();
    bool pageSetup = false;
    // The probe has to exist before the command is given, because the dialog keeps DispatchCommand
    // from returning until it is closed, which the probe does after noting its type.
    ModalProbe probe([&](QWidget& modal) {
        pageSetup = dynamic_cast<QPageSetupDialog*>(&modal) != nullptr;
        modal.close();
    });
    main->DispatchCommand(cmd::kPrintSetup);
    EXPECT_TRUE(pageSetup);
}

TEST_F(Desktop, ExitClosesEveryWindowAndWritesTheSettings)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    main->DispatchCommand(cmd::kExit);
    Settle();
    // The main window is hidden by the command but the object still exists, so its list of windows
    // can be asked for.
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

class RoutedCommands : public Desktop {
protected:
    // Members of this class are destroyed before those of Desktop, so without this the template
    // would go before the main window that was started with it. Resetting main first keeps the
    // template alive as long as the window uses it.
    void TearDown() override
    {
        main.reset();
        recording.reset();
    }
    // Shared with the recording view, which writes to it, so the test can read what the view was
    // given.
    std::shared_ptr<ViewLog> log = std::make_shared<ViewLog>();
    std::unique_ptr<platform::MultiDocTemplate> recording;
};

TEST_F(RoutedCommands, TheViewHasTheFirstSayThenTheHost)
{
    Start();
    main.reset();
    // This view takes "新建窗口" itself and leaves "平铺" to the host.
    recording = RecordingTemplate(log, {cmd::kNewWindow});
    StartWith(*recording);
    // The view handles this command, so the host must not act on it as well: the count stays at 1.
    main->CommandAction(cmd::kNewWindow)->trigger();
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
    // A small size first, so that the geometry check below can hold only if the host really tiled:
    // a single tiled window fills the viewport.
    window->resize(100, 80);
    main->CommandAction(cmd::kTile)->trigger();
    EXPECT_EQ(window->geometry(), main->MdiArea().viewport()->rect());
    // kTile is in the log too, although the host carried it out: the view is asked first about a
    // command even when it then leaves it.
    EXPECT_EQ(log->commands, (std::vector<int>{cmd::kNewWindow, cmd::kTile}));
}

} // namespace
