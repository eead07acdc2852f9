// The desktop from one session to the next and at its end: the default host
// configuration, Qt's own texts in the interface language, the main
// window's layout kept in the desktop's settings, and a quit asked for by a
// signal, which ends the desktop as a normal quit does.

#include "DesktopFixture.h"

#include "desktop/HostConfig.h"
#include "desktop/QtTranslation.h"
#include "desktop/QuitSignals.h"
#include "host/CommandIds.h"
#include "host/OwnTexts.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Checks the configuration path and file first without a window, then Qt's button texts, and last
// a real main window from the Desktop fixture. The window tests share the fixture's host and main,
// and call Start() before they touch either. What has to happen while a call blocks in an event
// loop of its own is queued before that call. Waits for a quit poll at most 100 times 5 ms, so a
// quit that never comes fails an expectation.
struct PathCase {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    std::string expected;
};

TEST(DefaultHostConfig, LivesInTheUsersConfigurationFolder)
{
    // A null pointer stands for a variable that is not set. Only an absolute first folder wins:
    // null, empty or relative falls back to .config under home, and without a home the result is
    // an empty string.
    const PathCase cases[] = {
        {"xdg", "/x/config", "/home/u", "/x/config/pel/host.ini"},
        {"no xdg", nullptr, "/home/u", "/home/u/.config/pel/host.ini"},
        {"empty xdg", "", "/home/u", "/home/u/.config/pel/host.ini"},
        {"relative xdg is ignored", "config", "/home/u", "/home/u/.config/pel/host.ini"},
        {"neither", nullptr, nullptr, ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(desktop::DefaultHostConfigPath(c.xdgConfigHome, c.home), c.expected) << c.name;
}

TEST(DefaultHostConfig, IsMadeWithItsFolderAndThenLeftAsItIs)
{
    const TempCurrentDir dir;
    const std::string path = (dir.Path() / "config" / "pel" / "host.ini").string();
    std::string error;
    ASSERT_TRUE(desktop::MakeHostConfig(path, host::kChinese, &error)) << error;
    host::HostApp fresh(path);
    EXPECT_EQ(fresh.ConfigPath(), path);
    // 255 differs from the fallback 0 read below, so a second call that wrote the file anew would
    // show.
    fresh.WriteProfileInt("settings", "clrBk", 255);
    ASSERT_TRUE(fresh.SaveProfile());

    ASSERT_TRUE(desktop::MakeHostConfig(path, host::kChinese, &error)) << error;
    // A new HostApp reads the value from the file, not from the memory of the one that set it.
    EXPECT_EQ(host::HostApp(path).GetProfileInt("settings", "clrBk", 0), 255);
}

TEST(DefaultHostConfig, AFolderThatCannotBeMadeIsNamed)
{
    const TempCurrentDir dir;
    // A plain file in the place of a parent folder makes the creation fail whatever the user's
    // rights. The temporary stream closes at the end of the statement, so the file is there for
    // the calls below.
    std::ofstream(dir.Path() / "plain") << "a file, not a folder\n";
    const std::string path = (dir.Path() / "plain" / "pel" / "host.ini").string();
    const std::string folder = (dir.Path() / "plain" / "pel").string();
    const std::pair<int, std::string> cases[] = {{host::kChinese, "不能建立文件夹 " + folder + "："},
                                                 {host::kEnglish, "cannot make the folder " + folder + ": "}};
    for (const auto& [language, said] : cases) {
        std::string error;
        EXPECT_FALSE(desktop::MakeHostConfig(path, language, &error));
        // Only the start is compared, as the reason after the colon is not fixed here.
        EXPECT_TRUE(error.starts_with(said)) << error;
    }
}

// The texts of a message box's standard buttons.
QStringList ButtonTexts()
{
    QMessageBox box(QMessageBox::NoIcon, "t", "t", QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    // Button order depends on the platform's style; sorted by code point, "&Yes" comes before
    // "Cancel" and "OK".
    texts.sort();
    return texts;
}

TEST(QtTexts, AreChineseForLanguageZeroAndEnglishOtherwise)
{
    {
        // The block ends this object before the English one is made, so the English texts below
        // also show that nothing of it stays behind.
        const desktop::QtTranslation chinese(0);
        ASSERT_TRUE(chinese.Installed());
        EXPECT_EQ(ButtonTexts(), (QStringList{"取消", "是(&Y)", "确定"}));
        EXPECT_EQ(QFileDialog::tr("Open"), "打开");
    }
    const desktop::QtTranslation english(1);
    EXPECT_FALSE(english.Installed());
    EXPECT_EQ(ButtonTexts(), (QStringList{"&Yes", "Cancel", "OK"}));
    EXPECT_EQ(QFileDialog::tr("Open"), "Open");
}

TEST_F(Desktop, TheMainWindowsPlaceSizeAndBarsLastToTheNextSession)
{
    Start();
    EXPECT_FALSE(main->RestoreLayout());   // nothing kept yet
    main->resize(800, 600);
    main->CommandAction(cmd::kToolbar)->trigger();   // the control bar hidden
    ASSERT_TRUE(main->close());

    // The new window is constructed before the assignment destroys the closed one, so both exist
    // for a moment on the same host.
    main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
    ASSERT_TRUE(main->RestoreLayout());
    main->show();
    EXPECT_EQ(main->size(), QSize(800, 600));
    EXPECT_TRUE(main->ControlBar().isHidden());
    EXPECT_TRUE(main->HostBar().isHidden());
    EXPECT_FALSE(main->CommandAction(cmd::kToolbar)->isChecked());
    EXPECT_TRUE(main->CommandAction(cmd::kStatusBar)->isChecked());
}

TEST(QuitSignals, ASignalReachesTheEventLoopAsAQuitRequest)
{
    std::string error;
    ASSERT_TRUE(desktop::InstallQuitSignalHandlers(host::kChinese, &error)) << error;
    int requests = 0;
    const desktop::QuitSignalWatcher watcher([&requests] { ++requests; });
    // Without the handlers either signal would end the test process, hence the ASSERT on
    // installing them.
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_EQ(raise(SIGINT), 0);
    for (int i = 0; i < 100 && requests == 0; ++i)
        QTest::qWait(5);
    // Two signals raised before the event loop runs may arrive as one request, so the count is not
    // fixed at 2.
    EXPECT_GE(requests, 1);
}

// A quit asked for during a run stops it and then closes everything, and
// the window writes its settings back.
TEST_F(Desktop, AQuitRequestDuringARunStopsItAndClosesEverything)
{
    Start();
    bool ranLocked = false;
    // Queued first because the command below returns only after the run; the timer fires while the
    // run pumps events.
    QTimer::singleShot(300, main.get(), [&] {
        // Closing is disabled during a run, which proves that the quit came in the middle of one.
        ranLocked = !main->CloseEnabled();
        main->RequestQuit();
    });
    main->DispatchCommand(cmd::kAnalysis);
    for (int i = 0; i < 100 && main->isVisible(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(ranLocked);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

// A dialog open when the quit comes is cancelled, then everything closes.
TEST_F(Desktop, AQuitRequestCancelsAnOpenDialogFirst)
{
    Start();
    bool dialogShown = false;
    // The probe has to exist before the action is triggered, since the dialog blocks there until
    // it is closed.
    ModalProbe probe([&](QWidget& modal) {
        dialogShown = dynamic_cast<QFileDialog*>(&modal) != nullptr;
        main->RequestQuit();
    });
    main->OpenAudioAction().trigger();
    for (int i = 0; i < 100 && main->isVisible(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->AnalysisWindows().empty());
}

} // namespace
