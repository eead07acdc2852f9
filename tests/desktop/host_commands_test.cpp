// The commands the view leaves to the host, and the order of the two.

#include "DesktopFixture.h"
#include "RecordingView.h"

#include "desktop/HostTexts.h"
#include "desktop/PageSetupDialog.h"
#include "host/CommandIds.h"

#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPrinter>
#include <QRadioButton>

#include <filesystem>

namespace {

using desktop::AnalysisWindow;

TEST_F(Desktop, NewWindowOpensASecondIndependentAnalysisWindow)
{
    Start();
    // Triggering the action also tests its connection to the command, which a direct
    // DispatchCommand would pass by.
    main->CommandAction(cmd::kNewWindow)->trigger();
    const std::vector<AnalysisWindow*> windows = main->AnalysisWindows();
    ASSERT_EQ(windows.size(), 2u);
    AnalysisWindow* second = main->ActiveAnalysisWindow();
    ASSERT_NE(second, window);
    EXPECT_EQ(second->windowTitle(), "语图分析(睿析1.23)");

    // Only the second window gets the key. Both start at column 250, so a cursor shared between
    // them would show as 251 in the first window too.
    QTest::keyClick(&second->Client(), Qt::Key_Right);
    EXPECT_EQ(StateOf(*second).at("m_nCursorCol"), "251");
    EXPECT_EQ(StateOf(*window).at("m_nCursorCol"), "250");
}

TEST_F(Desktop, TheWindowMenuListsTheOpenWindows)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    QMenu* popup = main->menuBar()->actions().at(3)->menu();
    // The signal is sent by hand in place of opening the menu, so that the list of windows can be
    // brought up to date before it is read.
    emit popup->aboutToShow();
    QStringList listed;
    // Being checkable tells the window entries from the menu's plain commands. The star added here
    // marks the checked one, the window opened last.
    for (const QAction* action : popup->actions())
        if (action->isCheckable())
            listed << action->text() + (action->isChecked() ? "*" : "");
    EXPECT_EQ(listed, (QStringList{"&1 语图分析(睿析1.23)", "&2 语图分析(睿析1.23)*"}));
}

TEST_F(Desktop, CascadeAndTilePlaceTheWindows)
{
    Start();
    main->DispatchCommand(cmd::kNewWindow);
    main->DispatchCommand(cmd::kTile);
    const std::vector<AnalysisWindow*> windows = main->AnalysisWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
    main->DispatchCommand(cmd::kCascade);
    // Cascaded windows overlap but must not lie exactly on one another. Tiling them first, with no
    // overlap, means that the cascade has to move them.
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
    // QRect's bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to
    // compare it with the viewport's height.
    EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[1]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_EQ(windows[1]->x(), windows[0]->width());
}

// The text is a pointer to a member because the cases are built before a main window exists; the
// test applies it to the texts of the running one.
struct MessageCase {
    const char* name;
    int id;
    QString desktop::HostTexts::*text;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// Desktop is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class HostMessages : public Desktop, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(HostMessages, SayWhatTheHostDoesNotHave)
{
    Start();
    const QString text = TextOfBoxAfter([&] { main->DispatchCommand(GetParam().id); });
    EXPECT_EQ(text, main->Texts().*GetParam().text);
    // A command that the host can only answer with a message must not open a window as well.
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
    // The version macro is joined to the words at compile time, so it has to be a string literal.
    EXPECT_TRUE(text.startsWith("Spectrogram analysis " PEL_VERSION_TEXT)) << text.toStdString();
}

// Qt's messages while it lives, instead of on standard error; the offscreen
// platform's own about size hints, which a real display does not give, aside.
class QtMessages {
public:
    // The list is set before the handler is installed, since Keep writes through the pointer from
    // the first message on. The handler in force before is kept for the destructor.
    QtMessages() { s_seen = &m_seen; m_previous = qInstallMessageHandler(Keep); }
    // The reverse order: the old handler is back before the pointer is cleared, so Keep does not
    // meet a null list.
    ~QtMessages() { qInstallMessageHandler(m_previous); s_seen = nullptr; }
    const QStringList& Seen() const { return m_seen; }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (!message.contains("propagateSizeHints"))
            *s_seen << message;
    }
    // Qt takes a plain function as its handler, with no place for an object, so Keep reaches the
    // list through this static. It holds one list, so only one QtMessages may live at a time.
    static inline QStringList* s_seen = nullptr;
    QStringList m_seen;
    QtMessageHandler m_previous;
};

TEST_F(Desktop, PrintSetupSetsThePageOfQtsOwnPrinterWithoutAWarning)
{
    Start();
    main->Printer().setOutputFormat(QPrinter::PdfFormat);   // a printer Qt's page setup refuses
    const QtMessages messages;
    // The probe is set up before the command, because a modal dialog holds up DispatchCommand
    // until it is closed.
    ModalProbe probe([&](QWidget& modal) {
        auto* dialog = dynamic_cast<desktop::PageSetupDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "页面设置");
        // The paper is looked up by its stored id, so the test depends on neither the order of the
        // list nor its language.
        dialog->PaperBox().setCurrentIndex(dialog->PaperBox().findData(static_cast<int>(QPageSize::A3)));
        dialog->Landscape().setChecked(true);
        dialog->Margin(desktop::PageSetupDialog::kLeft).setValue(25.0);
        dialog->Margin(desktop::PageSetupDialog::kBottom).setValue(12.5);
        dialog->accept();
    });
    main->DispatchCommand(cmd::kPrintSetup);
    ASSERT_TRUE(probe.Acted());
    EXPECT_TRUE(messages.Seen().isEmpty()) << messages.Seen().join('\n').toStdString();
    const QPageLayout layout = main->Printer().pageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter).left(), 25.0);
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter).bottom(), 12.5);
}

TEST_F(Desktop, PrintSetupCancelledLeavesThePageAsItWas)
{
    Start(1);
    const QPageLayout before = main->Printer().pageLayout();
    ModalProbe probe([&](QWidget& modal) {
        auto& dialog = dynamic_cast<desktop::PageSetupDialog&>(modal);
        EXPECT_EQ(dialog.windowTitle(), "Page Setup");
        // Something is changed before the dialog is rejected; otherwise an unchanged page would
        // prove nothing.
        dialog.Landscape().setChecked(true);
        dialog.reject();
    });
    main->DispatchCommand(cmd::kPrintSetup);
    // Without this check the test would also pass if no dialog had opened, since the page would be
    // unchanged then too.
    ASSERT_TRUE(probe.Acted());
    EXPECT_TRUE(main->Printer().pageLayout().isEquivalentTo(before));
}

TEST_F(Desktop, ExitClosesEveryWindowAndWritesTheSettings)
{
    Start();
    // With a second window open, closing just the active one is not enough to pass.
    main->DispatchCommand(cmd::kNewWindow);
    main->DispatchCommand(cmd::kExit);
    Settle();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->AnalysisWindows().empty());
    // The path is relative, so the settings are looked for in the current directory.
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

class RoutedCommands : public Desktop {
protected:
    void TearDown() override
    {
        // The main window goes before the template that its windows were made from. Left to the
        // destructors the order would be the reverse, as a derived class's members are destroyed
        // before those of its base.
        main.reset();
        recording.reset();
    }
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
    main->CommandAction(cmd::kNewWindow)->trigger();
    // Still one window: the view took the command, so the host did not carry it out as well.
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
    // Made small first, so that filling the whole viewport afterwards can only be the work of the
    // tiling.
    window->resize(100, 80);
    main->CommandAction(cmd::kTile)->trigger();
    EXPECT_EQ(window->geometry(), main->MdiArea().viewport()->rect());
    // The view is asked about both commands, including the one it leaves to the host.
    EXPECT_EQ(log->commands, (std::vector<int>{cmd::kNewWindow, cmd::kTile}));
}

} // namespace
