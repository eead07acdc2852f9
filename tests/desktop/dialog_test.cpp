// Template dialogs as real Qt dialogs: the widgets a template makes, their
// places, order and visibility, and a dialog's code driving them.

#include "DesktopFixture.h"

#include "desktop/TemplateDialog.h"
#include "resources/ModuleResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using desktop::TemplateDialog;
using Kind = platform::DialogItem::Kind;
using platform::Notification;

// Builds one template entry. It leaves groupStart and visible as the struct has them, so an entry
// that starts a group or begins hidden is changed by the caller afterwards. Entries without an
// identity of their own pass -1 as id.
platform::DialogItem Item(Kind kind, int id, const char* text, platform::Rect box, bool tabStop,
                          std::vector<std::string> items = {})
{
    platform::DialogItem item;
    item.kind = kind;
    item.id = id;
    item.text = text;
    item.box = box;
    item.tabStop = tabStop;
    item.items = std::move(items);
    return item;
}

// A small dialog with one control of each kind and two radio groups.
platform::DialogTemplate TestTemplate()
{
    platform::DialogTemplate t;
    t.caption = "Test";
    t.fontName = "Tahoma";
    t.pointSize = 9;
    t.box = {0, 0, 200, 120};
    // C opens the second radio group: in template order the buttons run 40, 41, 42, 43, and the
    // group starts on 40 and 42 split them into {40, 41} and {42, 43}.
    platform::DialogItem c = Item(Kind::RadioButton, 42, "C", {100, 40, 130, 50}, false);
    c.groupStart = true;
    platform::DialogItem a = Item(Kind::RadioButton, 40, "A", {100, 10, 130, 20}, false);
    a.groupStart = true;
    // The box ends at 150, below the dialog's own bottom of 120, which is possible because a
    // combo's height counts its open list.
    platform::DialogItem hiddenCombo =
        Item(Kind::DropDownCombo, 60, "", {10, 70, 60, 150}, true, {"ICP", "Voltage"});
    hiddenCombo.visible = false;
    platform::DialogItem hiddenLabel = Item(Kind::Label, 70, "later", {70, 70, 100, 80}, false);
    hiddenLabel.visible = false;
    // The order matters to the tests: the tab stops are walked in this order, and "Mode" stands
    // before the radio buttons that its box overlaps.
    t.items = {
        Item(Kind::PushButton, 10, "OK", {10, 100, 50, 114}, true),
        Item(Kind::PushButton, 11, "Cancel", {60, 100, 100, 114}, true),
        Item(Kind::Label, -1, "Name", {10, 10, 40, 20}, false),
        Item(Kind::Edit, 20, "", {40, 10, 90, 23}, true),
        Item(Kind::CheckBox, 30, "Flag", {10, 30, 60, 42}, true),
        Item(Kind::GroupBox, -1, "Mode", {95, 2, 150, 70}, false),
        a,
        Item(Kind::RadioButton, 41, "B", {100, 22, 130, 32}, false),
        c,
        Item(Kind::RadioButton, 43, "D", {100, 52, 130, 62}, false),
        Item(Kind::DropDownList, 50, "", {10, 50, 60, 120}, true, {"x", "y", "z"}),
        hiddenCombo,
        hiddenLabel,
    };
    return t;
}

// A dialog whose code records what it hears: "OK" ends with kIdOk and
// "Cancel" with kIdCancel; the test's steps run inside the modal loop.
class TestDialog : public platform::Dialog {
public:
    TestDialog() : platform::Dialog(9000) {}

    // Each notification in the order it arrived, button clicks that end the dialog included.
    std::vector<std::pair<int, Notification>> heard;
    // Counts calls of OnOK, not presses of the "OK" button: that button goes through OnCommand,
    // which ends the dialog directly. The same holds for cancels and "Cancel".
    int oks = 0;
    int cancels = 0;
    // Run from OnInitDialog when a test has set it; left empty, opening does nothing extra.
    std::function<void(platform::DialogControls&)> onInit;

    bool OnInitDialog() override
    {
        if (onInit)
            onInit(Controls());
        return true;
    }
    // Records first, then ends. Ending here bypasses OnOK and OnCancel, which lets the key tests
    // tell a pressed button from the framework's own accept or cancel path.
    void OnCommand(int id, Notification code) override
    {
        heard.emplace_back(id, code);
        if (id == 10)
            EndDialog(platform::kIdOk);
        else if (id == 11)
            EndDialog(platform::kIdCancel);
    }
    // Counts the call and leaves the ending to the base class, so the result the tests read is the
    // base's.
    void OnOK() override
    {
        ++oks;
        platform::Dialog::OnOK();
    }
    void OnCancel() override
    {
        ++cancels;
        platform::Dialog::OnCancel();
    }
};

// The dialog run with the steps done inside its modal loop, once it is the
// active window, so that the focus and the keys are its own. The probe may
// act before the dialog's activation has arrived, and qWaitForWindowActive
// would not wait for it: it counts a dialog active while its parent is.
int RunWith(TemplateDialog& shown, const std::function<void(TemplateDialog&)>& steps)
{
    // The probe has to exist before Run(), which blocks until the dialog ends. The steps must
    // therefore end the dialog themselves, by EndDialog, a key, a click or closing it.
    ModalProbe probe([&](QWidget&) {
        shown.activateWindow();
        // An EXPECT rather than an ASSERT: an ASSERT would leave the lambda on failure, the steps
        // would not run and nothing would end the modal loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &shown; }));
        steps(shown);
    });
    return shown.Run();
}

// The members' order counts: shown is constructed from code and tpl, so both must be declared
// before it, and it is destroyed before them.
class TemplateDialogs : public ::testing::Test {
protected:
    platform::DialogTemplate tpl = TestTemplate();
    TestDialog code;
    TemplateDialog shown{code, tpl, nullptr};
};

TEST_F(TemplateDialogs, EachControlIsAWidgetOfItsKindAtItsPlaceInDialogUnits)
{
    EXPECT_NE(dynamic_cast<QPushButton*>(shown.Control(10)), nullptr);
    EXPECT_NE(dynamic_cast<QLineEdit*>(shown.Control(20)), nullptr);
    EXPECT_NE(dynamic_cast<QCheckBox*>(shown.Control(30)), nullptr);
    EXPECT_NE(dynamic_cast<QRadioButton*>(shown.Control(40)), nullptr);
    EXPECT_NE(dynamic_cast<QLabel*>(shown.Control(70)), nullptr);
    // Both kinds of drop-down are QComboBox widgets; only being editable tells the list from the
    // combo.
    auto* list = dynamic_cast<QComboBox*>(shown.Control(50));
    auto* combo = dynamic_cast<QComboBox*>(shown.Control(60));
    ASSERT_TRUE(list && combo);
    EXPECT_FALSE(list->isEditable());
    EXPECT_TRUE(combo->isEditable());
    // The label "Name" and the group box share the id -1, and a lookup by it finds neither.
    EXPECT_EQ(shown.Control(-1), nullptr);

    const desktop::DialogBaseUnits units = shown.BaseUnits();
    EXPECT_EQ(shown.Control(20)->geometry(), desktop::MapDialogRect({40, 10, 90, 23}, units));
    EXPECT_EQ(shown.size(), desktop::MapDialogRect({0, 0, 200, 120}, units).size());
    // A list's height in the template is its dropped-down height.
    EXPECT_EQ(list->geometry().topLeft(), desktop::MapDialogRect({10, 50, 60, 120}, units).topLeft());
    EXPECT_LT(list->height(), desktop::MapDialogRect({10, 50, 60, 120}, units).height());
    // The group box lies under the radio buttons it frames.
    EXPECT_EQ(shown.childAt(shown.Control(40)->geometry().center()), shown.Control(40));
    EXPECT_EQ(shown.windowTitle(), "Test");
}

// The buttons matter for Enter: QDialog clicks its default button, and that click would reach
// OnCommand with 10 or 11 instead of OnOK.
TEST_F(TemplateDialogs, ListsStartWithTheirEntriesAndNoSelectionAndNeitherButtonIsDefault)
{
    EXPECT_EQ(shown.GetCount(50), 3);
    EXPECT_EQ(shown.GetCurSel(50), -1);
    EXPECT_EQ(shown.GetText(50), "");
    EXPECT_EQ(shown.GetCurSel(60), -1);
    EXPECT_EQ(shown.GetText(60), "");
    for (int id : {10, 11}) {
        auto* button = dynamic_cast<QPushButton*>(shown.Control(id));
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << id;
    }
}

// The dialog is not shown in this test, so the answer is each control's own state and not whether
// it is on the screen. An id without a control reads as not visible.
TEST_F(TemplateDialogs, VisibilityFollowsTheTemplateAndShowWindow)
{
    EXPECT_TRUE(shown.IsWindowVisible(20));
    EXPECT_FALSE(shown.IsWindowVisible(60));
    EXPECT_FALSE(shown.IsWindowVisible(70));
    shown.ShowWindow(60, true);
    shown.ShowWindow(20, false);
    EXPECT_TRUE(shown.IsWindowVisible(60));
    EXPECT_FALSE(shown.IsWindowVisible(20));
    EXPECT_FALSE(shown.IsWindowVisible(12345));
}

TEST_F(TemplateDialogs, TabWalksTheVisibleTabStopsInTemplateOrder)
{
    std::vector<QWidget*> visited;
    RunWith(shown, [&](TemplateDialog& d) {
        // Six rounds for five stops: the focus is noted before each Tab, so the sixth note shows
        // the walk back at control 10. The hidden combo 60 and the radio buttons, which are no tab
        // stops, are passed over.
        for (int i = 0; i < 6; ++i) {
            visited.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        d.EndDialog(platform::kIdCancel);
    });
    const std::vector<QWidget*> expected = {shown.Control(10), shown.Control(11), shown.Control(20),
                                            shown.Control(30), shown.Control(50), shown.Control(10)};
    EXPECT_EQ(visited, expected);
}

// Clicking 41 clears 40 but leaves 42, which belongs to the other group. Each click is heard once,
// even the one on a button already selected, while 40 being cleared is not heard.
TEST_F(TemplateDialogs, ARadioButtonClickedSelectsItselfWithinItsGroupOnly)
{
    RunWith(shown, [](TemplateDialog& d) {
        QTest::mouseClick(d.Control(40), Qt::LeftButton);
        QTest::mouseClick(d.Control(42), Qt::LeftButton);
        QTest::mouseClick(d.Control(41), Qt::LeftButton);
        QTest::mouseClick(d.Control(41), Qt::LeftButton);   // a second click keeps it selected
        d.EndDialog(platform::kIdOk);
    });
    EXPECT_EQ(shown.GetCheck(40), 0);
    EXPECT_EQ(shown.GetCheck(41), 1);
    EXPECT_EQ(shown.GetCheck(42), 1);
    EXPECT_EQ(shown.GetCheck(43), 0);
    using Heard = std::vector<std::pair<int, Notification>>;
    EXPECT_EQ(code.heard, (Heard{{40, Notification::Clicked},
                                 {42, Notification::Clicked},
                                 {41, Notification::Clicked},
                                 {41, Notification::Clicked}}));
}

TEST_F(TemplateDialogs, SetCheckChangesOneButtonAndNotifiesNothing)
{
    shown.SetCheck(40, 1);
    // Unlike a click, this leaves 40 selected: setting a check from code does not clear the rest
    // of the group.
    shown.SetCheck(41, 1);
    shown.SetCheck(41, 0);
    shown.SetCheck(30, 1);
    EXPECT_EQ(shown.GetCheck(40), 1);
    EXPECT_EQ(shown.GetCheck(41), 0);
    EXPECT_EQ(shown.GetCheck(30), 1);
    EXPECT_TRUE(code.heard.empty());
}

TEST_F(TemplateDialogs, UsersChoicesNotifyTheDialogCode)
{
    RunWith(shown, [](TemplateDialog& d) {
        QTest::mouseClick(d.Control(30), Qt::LeftButton);
        d.Control(50)->setFocus();
        // From no selection, Down picks the first entry and gives the one SelectionChanged
        // expected below; the later jump to entry 2 adds none.
        QTest::keyClick(d.Control(50), Qt::Key_Down);
        d.SetCurSel(50, 2);   // the code's own change is not news to it
        // This click also ends the dialog, through OnCommand, so no EndDialog is needed here.
        QTest::mouseClick(d.Control(10), Qt::LeftButton);
    });
    EXPECT_EQ(shown.GetCheck(30), 1);
    EXPECT_EQ(shown.GetCurSel(50), 2);
    using Heard = std::vector<std::pair<int, Notification>>;
    EXPECT_EQ(code.heard, (Heard{{30, Notification::Clicked},
                                 {50, Notification::SelectionChanged},
                                 {10, Notification::Clicked}}));
}

TEST_F(TemplateDialogs, ListsBehaveAsTheDialogCodeExpects)
{
    // The new entry follows x, y and z, hence index 3, and adding it selects nothing.
    EXPECT_EQ(shown.AddString(50, "w"), 3);
    EXPECT_EQ(shown.GetCurSel(50), -1);
    // The search ignores case, so "Y" finds "y" at 1, but it compares whole entries, so "yy" finds
    // none.
    EXPECT_EQ(shown.FindStringExact(50, "Y"), 1);
    EXPECT_EQ(shown.FindStringExact(50, "yy"), -1);
    shown.SetCurSel(50, 1);
    EXPECT_EQ(shown.GetText(50), "y");
    // With four entries, 9 is out of range, and that clears the selection instead of keeping entry
    // 1.
    shown.SetCurSel(50, 9);
    EXPECT_EQ(shown.GetCurSel(50), -1);

    shown.ResetContent(60);
    EXPECT_EQ(shown.GetCount(60), 0);
    // A plain QComboBox makes the first entry added to an empty list current; here the selection
    // and the text must stay empty.
    EXPECT_EQ(shown.AddString(60, "电压"), 0);
    EXPECT_EQ(shown.GetCurSel(60), -1);
    EXPECT_EQ(shown.GetText(60), "");
    shown.SetCurSel(60, 0);
    EXPECT_EQ(shown.GetText(60), "电压");
    shown.SetText(60, "typed");
    EXPECT_EQ(shown.GetText(60), "typed");
    // Clearing the selection also clears text that was typed and matches no entry.
    shown.SetCurSel(60, -1);
    EXPECT_EQ(shown.GetText(60), "");

    shown.SetText(20, "Fan 2");
    EXPECT_EQ(shown.GetText(20), "Fan 2");
    // For a check box the text is its label; asking an edit for a selection gives -1.
    EXPECT_EQ(shown.GetText(30), "Flag");
    EXPECT_EQ(shown.GetCurSel(20), -1);
}

// One key pressed on one control, with the result of the dialog and the number of OnOK and
// OnCancel calls it must lead to.
struct KeyCase {
    const char* name;
    int focus;            // control that has the focus
    Qt::Key key;
    int result;
    int oks, cancels;
};

// Lets GoogleTest print a case by its name; it is found because it stands in the namespace of
// KeyCase.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DialogKeys : public TemplateDialogs, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, EnterAndEscEndTheDialogThroughItsCode)
{
    const KeyCase& c = GetParam();
    const int result = RunWith(shown, [&](TemplateDialog& d) {
        d.SetFocus(c.focus);
        QTest::keyClick(d.Control(c.focus), c.key);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(code.oks, c.oks);
    EXPECT_EQ(code.cancels, c.cancels);
}

// Enter on the focused "Cancel" button and Esc in an edit both give kIdCancel. The counts tell
// them apart: the button goes through OnCommand and leaves 0, 0, while Esc calls OnCancel and
// gives 0, 1. The names become part of the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    ::testing::Values(KeyCase{"EnterInAnEdit", 20, Qt::Key_Return, platform::kIdOk, 1, 0},
                      KeyCase{"EnterInAList", 50, Qt::Key_Enter, platform::kIdOk, 1, 0},
                      KeyCase{"EnterOnAButtonPressesIt", 11, Qt::Key_Return, platform::kIdCancel, 0, 0},
                      KeyCase{"Esc", 20, Qt::Key_Escape, platform::kIdCancel, 0, 1}),
    [](const auto& c) { return std::string(c.param.name); });

// The result alone would not show the path; the count proves that closing went through OnCancel.
TEST_F(TemplateDialogs, TheCloseBoxCancels)
{
    const int result = RunWith(shown, [](TemplateDialog& d) { d.close(); });
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(code.cancels, 1);
}

TEST_F(TemplateDialogs, ADialogEndedWhileOpeningIsNeverShown)
{
    // Any value distinct from the usual results serves, here 7. Run() is called without a probe,
    // so if the dialog did open, nothing in the test would end it.
    code.onInit = [](platform::DialogControls& controls) { controls.EndDialog(7); };
    EXPECT_EQ(shown.Run(), 7);
    EXPECT_FALSE(shown.isVisible());
}

TEST_F(TemplateDialogs, OpeningMayFillTheControlsBeforeTheyShow)
{
    bool visibleAtInit = true;
    code.onInit = [&](platform::DialogControls& controls) {
        controls.SetText(20, "Fan");
        controls.ShowWindow(60, true);
        // Asked before the dialog is on the screen, so it reads the state just set by ShowWindow.
        visibleAtInit = controls.IsWindowVisible(60);
    };
    bool shownOnScreen = false;
    RunWith(shown, [&](TemplateDialog& d) {
        // QWidget::isVisible is true only when the parents are shown too, so this checks the real
        // display, for a control hidden in the template and for an ordinary one.
        shownOnScreen = d.Control(60)->isVisible() && d.Control(20)->isVisible();
        d.EndDialog(platform::kIdCancel);
    });
    EXPECT_TRUE(visibleAtInit);
    EXPECT_TRUE(shownOnScreen);
    EXPECT_EQ(shown.GetText(20), "Fan");
}

// The parameter dialog's template, rendered with the base dialog's code.
class ParameterTemplate : public Desktop {};

TEST_F(ParameterTemplate, ShowsItsControlsWithTheHiddenOnesHiddenAndTheTabOrderOfTheTemplate)
{
    Start();
    const platform::DialogTemplate* tpl = platform::FindDialog(resources::kParameterDialog);
    ASSERT_NE(tpl, nullptr);
    platform::Dialog base(resources::kParameterDialog);
    TemplateDialog shown(base, *tpl, main.get());
    for (int id : {712, 711, 25011, 713, 25013, 25014})
        EXPECT_FALSE(shown.IsWindowVisible(id)) << id;
    for (int id : {25001, 25002, 25000, 1008, 1009, 1005, 25003, 25012})
        EXPECT_TRUE(shown.IsWindowVisible(id)) << id;
    // Read before Run(), so the entries come from the template and not from code run at opening.
    EXPECT_EQ(shown.GetCount(1009), 32);
    EXPECT_EQ(shown.GetText(25001), "完成");

    std::vector<int> order;
    const int result = RunWith(shown, [&](TemplateDialog& d) {
        const std::vector<int> ids = {25001, 25002, 25000, 1008, 1009, 1005, 25003, 25004,
                                      25005, 25006, 25007, 25008, 25009, 25010, 25012};
        // One round more than there are ids: 15 stops and then the first again, 25001, which
        // proves the walk closes. A stop outside the list would add nothing to order and so make
        // it differ from the expected one.
        for (std::size_t i = 0; i <= ids.size(); ++i) {
            for (int id : ids)
                if (d.Control(id) == QApplication::focusWidget())
                    order.push_back(id);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Ends the dialog from whichever control has the focus after the last Tab; without it the
        // modal loop would go on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(order, (std::vector<int>{25001, 25002, 25000, 1008, 1009, 1005, 25003, 25004, 25005,
                                       25006, 25007, 25008, 25009, 25010, 25012, 25001}));
    EXPECT_EQ(result, platform::kIdCancel);
}

// Here the test builds no TemplateDialog: DoModal has to find the template by its id and show it,
// and the caption and the cast in the probe confirm that it did.
TEST_F(ParameterTemplate, DoModalRunsThroughTheDesktopsUi)
{
    Start();
    platform::Dialog base(resources::kParameterDialog);
    QString caption;
    ModalProbe probe([&](QWidget& modal) {
        caption = modal.windowTitle();
        // Enter in an edit: the framework's accept path.
        auto& shown = dynamic_cast<TemplateDialog&>(modal);
        shown.SetFocus(25007);
        QTest::keyClick(shown.Control(25007), Qt::Key_Return);
    });
    // Blocks until the probe's Enter has ended the dialog, so caption is filled by the time it is
    // compared.
    EXPECT_EQ(base.DoModal(), platform::kIdOk);
    EXPECT_EQ(caption, "输入参数");
}

} // namespace
