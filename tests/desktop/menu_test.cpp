// The module's menu bar, accelerators and prompts as the main window shows
// them, in both interface languages.

#include "DesktopFixture.h"
#include "RecordingView.h"

#include "desktop/HostTexts.h"
#include "desktop/MenuBuilder.h"
#include "host/CommandIds.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

namespace {

// One entry of a popup: its id (0 for a separator) and text.
struct Entry {
    // Also 0 for a popup's title in TopLevel, so there only the text tells the titles apart.
    int id;
    QString text;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Lets a failed comparison print each entry as its id and quoted text, such as 57601 "调入(&O)...",
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << e.id << " \"" << e.text.toStdString() << '"';
}

// The module's entries: the host's own ("最近的文件") are left out.
std::vector<Entry> Entries(const QList<QAction*>& actions)
{
    std::vector<Entry> entries;
    // A separator's data and text are not read: it becomes {0, ""}, so the expected lists also fix
    // where the groups divide.
    for (const QAction* action : actions)
        if (!action->objectName().startsWith("host"))
            entries.push_back({action->isSeparator() ? 0 : action->data().toInt(),
                               action->isSeparator() ? QString() : action->text()});
    return entries;
}

// The top-level entries: the popups' titles and the two commands.
std::vector<Entry> TopLevel(desktop::MainWindow& main)
{
    std::vector<Entry> entries;
    // An entry that opens a popup gets 0; only an entry that acts by itself keeps its command id,
    // as 32774 does.
    for (const QAction* action : main.menuBar()->actions())
        entries.push_back({action->menu() ? 0 : action->data().toInt(), action->text()});
    return entries;
}

// The index counts every entry of the bar from 0, the two plain commands at 4 and 5 included, so
// the help popup is 6. Those two have no popup and would give null.
QMenu* Popup(desktop::MainWindow& main, int index)
{
    return main.menuBar()->actions().at(index)->menu();
}

TEST_F(Desktop, TheChineseMenuBarHoldsTheModulesMenu903)
{
    Start(0);
    // Comparing whole vectors makes a missing, extra or reordered entry fail as well as a wrong
    // text.
    EXPECT_EQ(TopLevel(*main), (std::vector<Entry>{{0, "文件(&F)"},
                                                   {0, "选择(&C)"},
                                                   {0, "查看(&V)"},
                                                   {0, "窗口(&W)"},
                                                   {32774, "设参数(&P)"},
                                                   {32775, "进行分析(&O)"},
                                                   {0, "帮助(&H)"}}));
    // The tab in a text divides the label from the key shown beside it.
    EXPECT_EQ(Entries(Popup(*main, 0)->actions()),
              (std::vector<Entry>{{57601, "调入(&O)...\tCtrl+O"},
                                  {57603, "保存(&S)\tCtrl+S"},
                                  {0, ""},
                                  {57607, "打印(&P)...\tCtrl+P"},
                                  {57609, "打印预览(&V)"},
                                  {57606, "打印设置(&R)..."},
                                  {0, ""},
                                  {32793, "存位图(&B)\tCtrl+B"},
                                  {32794, "图形复制(&D)\tCtrl+C"},
                                  {0, ""},
                                  {32803, "调入主菜单(&L)\tCtrl+L"},
                                  {32804, "返回主菜单(&M)\tCtrl+M"},
                                  {57665, "退出(&X)"}}));
    EXPECT_EQ(Entries(Popup(*main, 2)->actions()),
              (std::vector<Entry>{{59392, "工具栏(&T)"}, {59393, "状态栏(&S)"}, {32777, "颜色设置(&C)"}}));
}

TEST_F(Desktop, TheEnglishMenuBarHoldsTheModulesMenu904)
{
    Start(1);
    EXPECT_EQ(TopLevel(*main), (std::vector<Entry>{{0, "File(&F)"},
                                                   {0, "Choose(&C)"},
                                                   {0, "View(&V)"},
                                                   {0, "Window(&W)"},
                                                   {32774, "Set parameter(&P)"},
                                                   {32775, "Analysis(&O)"},
                                                   {0, "Help(&H)"}}));
    EXPECT_EQ(Entries(Popup(*main, 1)->actions()),
              (std::vector<Entry>{{32771, "Sound bitmap analysis(&Y)"},
                                  {32772, "Measure reverberating time(&R)"}}));
    EXPECT_EQ(Entries(Popup(*main, 3)->actions()),
              (std::vector<Entry>{{57648, "Create new window(&N)"},
                                  {57650, "Cascade(&C)"},
                                  {57651, "Tile(&T)"},
                                  {57649, "Arrange icon(&A)"}}));
    EXPECT_EQ(Entries(Popup(*main, 6)->actions()),
              (std::vector<Entry>{{57667, "Help topic(&H)"}, {0, ""}, {57664, "About sound(&A)..."}}));
    EXPECT_EQ(main->windowTitle(), "Spectrogram analysis");
}

std::map<QString, int> Accelerators(const desktop::MainWindow& main)
{
    // Keyed by the shortcut's text, so the order of the actions does not matter; of two actions
    // with one shortcut only the later would remain.
    std::map<QString, int> table;
    for (const QAction* action : main.AcceleratorActions())
        table[action->shortcut().toString()] = action->data().toInt();
    return table;
}

TEST_F(Desktop, TheChineseInterfaceHasTheFourAccelerators)
{
    Start(0);
    // Ctrl+O, Ctrl+S and Ctrl+P stand in the menu texts too, but are not in this table.
    EXPECT_EQ(Accelerators(*main), (std::map<QString, int>{{"Ctrl+B", 32793},
                                                           {"Ctrl+C", 32794},
                                                           {"Ctrl+L", 32803},
                                                           {"Ctrl+M", 32804}}));
}

TEST_F(Desktop, TheEnglishInterfaceHasNoAccelerators)
{
    Start(1);
    EXPECT_TRUE(main->AcceleratorActions().empty());
    // The texts still name the keys, as the resource has them.
    EXPECT_EQ(main->CommandAction(cmd::kLoadMainMenu)->text(), "Load main menu(&L)\tCtrl+L");
}

// Every key a menu text shows, pressed in the analysis window, gives its
// command once: the table's accelerators and the keys only the texts name,
// in both interfaces (the English one has no table).
TEST_F(Desktop, EveryShortcutAMenuTextShowsGivesItsCommand)
{
    Start();
    // The main window from Start is dropped here, as each round of the loop opens its own over a
    // recording template.
    main.reset();
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_O, cmd::kLoadRecord},  {Qt::Key_S, cmd::kSaveRecord},    {Qt::Key_P, cmd::kPrint},
        {Qt::Key_B, cmd::kSaveBitmap},  {Qt::Key_C, cmd::kCopyPicture},   {Qt::Key_L, cmd::kLoadMainMenu},
        {Qt::Key_M, cmd::kExitToMainMenu},
    };
    for (const int resourceId : {903, 904}) {
        // Shared with the template, so the test can read what was recorded through its own
        // pointer.
        auto log = std::make_shared<ViewLog>();
        std::set<int> all;
        for (const auto& [key, id] : keys)
            all.insert(id);
        const std::unique_ptr<platform::MultiDocTemplate> recording =
            RecordingTemplate(log, all, {}, resourceId);
        StartWith(*recording);
        int shown = 0;
        for (const auto& [key, id] : keys) {
            // Adds 1 for each text in which a shortcut is found, and 0 otherwise.
            shown += !desktop::ShortcutShownIn(main->CommandAction(id)->text()).isEmpty();
            // Emptied before each key, so the one-element comparison below fails both when the
            // command does not arrive and when it arrives twice, say through the table and the
            // menu text together.
            log->commands.clear();
            QTest::keyClick(&window->Client(), key, Qt::ControlModifier);
            EXPECT_EQ(log->commands, std::vector<int>{id}) << resourceId << ' ' << id;
        }
        // Without this count a text that lost its key would go unnoticed as long as the key itself
        // still worked.
        EXPECT_EQ(shown, 7) << resourceId;
        // The window goes before the template it was started with, which is destroyed at the end
        // of this round.
        main.reset();
    }
}

TEST_F(Desktop, AnAcceleratorInTheAnalysisWindowReachesTheHost)
{
    Start(0);
    // The key is sent to the analysis window's client, not to the main window; the host's own text
    // in the box shows that the command got through.
    const QString text = TextOfBoxAfter(
        [&] { QTest::keyClick(&window->Client(), Qt::Key_L, Qt::ControlModifier); });
    EXPECT_EQ(text, main->Texts().noMainMenu);
}

// The mouse over a command as a user moves it there, on the menu bar or in
// its popup opened; the status bar's message meanwhile.
void Hover(desktop::MainWindow& main, QAction& action, QString* message)
{
    QMenuBar& bar = *main.menuBar();
    if (bar.actions().contains(&action)) {
        const QPointF at = bar.actionGeometry(&action).center();
        QMouseEvent move(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent returns only after the bar has handled the move, so the message can be read at
        // once.
        QApplication::sendEvent(&bar, &move);
        *message = main.statusBar()->currentMessage();
        return;
    }
    // One action can belong to several widgets, a toolbar among them; the cast picks out the
    // popups. If there is none, the message stays as the caller passed it.
    for (QObject* owner : action.associatedObjects()) {
        if (auto* popup = dynamic_cast<QMenu*>(owner)) {
            popup->popup(main.mapToGlobal(QPoint(0, 0)));
            // The popup must be on screen before the mouse can move over it. A failed ASSERT
            // returns from Hover alone, which is why Hover is void and hands the message back
            // through a pointer.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
            QTest::mouseMove(popup, popup->actionGeometry(&action).center());
            *message = main.statusBar()->currentMessage();
            // Hidden only after the message is read, since closing a menu can clear the status
            // text.
            popup->hide();
        }
    }
}

TEST_F(Desktop, HoveringACommandShowsItsPromptInTheStatusBar)
{
    Start(0);
    struct Case {
        int id;
        QString prompt;
    };
    // Between them the cases take both paths of Hover: "设参数" stands on the menu bar itself, "颜色设置"
    // in the "查看" popup.
    const Case cases[] = {
        {cmd::kSetParameters, "Set parameter"},
        {cmd::kColourSet, "Set graph color"},
        {cmd::kSpectrogram, "语图分析/n语图分析"},   // no line break in the string table
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a prompt left from the one before cannot pass.
        QString message;
        Hover(*main, *main->CommandAction(c.id), &message);
        EXPECT_EQ(message, c.prompt) << c.id;
    }
    // The tool tip is a text of its own, shorter than the prompt "Set graph color" of the same
    // command.
    EXPECT_EQ(main->CommandAction(cmd::kColourSet)->toolTip(), "Set color");
}

TEST_F(Desktop, TheViewMenuShowsAndHidesTheBars)
{
    Start(0);
    QAction* toolbar = main->CommandAction(cmd::kToolbar);
    QAction* statusBar = main->CommandAction(cmd::kStatusBar);
    // Each trigger below flips the check mark, so the expected states hold only from a checked
    // start.
    ASSERT_TRUE(toolbar->isCheckable() && toolbar->isChecked());
    toolbar->trigger();
    // isHidden tells whether the bar itself was hidden, whereas isVisible would also depend on its
    // parents being shown.
    EXPECT_TRUE(main->ControlBar().isHidden());
    EXPECT_FALSE(toolbar->isChecked());
    statusBar->trigger();
    EXPECT_TRUE(main->statusBar()->isHidden());
    EXPECT_FALSE(statusBar->isChecked());
    // The second trigger must bring the bar back, with the status bar still hidden.
    toolbar->trigger();
    EXPECT_FALSE(main->ControlBar().isHidden());
    EXPECT_TRUE(toolbar->isChecked());
}

TEST_F(Desktop, TheControlBarCarriesTheMainCommandsAsPlainTexts)
{
    Start(0);
    QStringList texts;
    // iconText comes without the mnemonic, the dots and the key: "调入(&O)...\tCtrl+O" in the menu
    // is "调入" here.
    for (const QAction* action : main->ControlBar().actions())
        texts << (action->isSeparator() ? "|" : action->iconText());
    // One joined string checks the texts, their order and the separators together.
    EXPECT_EQ(texts.join(' ').toStdString(), "调入 保存 | 打印 存位图 图形复制 | 设参数 进行分析 | 关于语图分析");
}

} // namespace
