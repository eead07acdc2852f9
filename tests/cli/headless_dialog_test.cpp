// The headless dialog: controls made from a template that behave like the
// system's, and the user's actions with the notifications they send.

#include "cli/headless/HeadlessDialog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Action = cli::HeadlessDialog::Action;
using Kind = platform::DialogItem::Kind;
using platform::Notification;

// kOk is an ordinary button id of this template: clicking it reaches the dialog as a command, not
// through OnOK.
enum : int { kOk = 10, kLabel = 11, kEdit = 12, kList = 13, kCombo = 14, kCheck = 15,
             kFirstRadio = 16, kSecondRadio = 17, kOtherRadio = 18, kHidden = 19 };

// The text follows from the id, so control 11 starts as "text 11". Labels and radio buttons are no
// tab stops, which keeps them out of the search for the first focus.
platform::DialogItem Item(Kind kind, int id, std::vector<std::string> entries = {})
{
    platform::DialogItem item;
    item.kind = kind;
    item.id = id;
    item.text = "text " + std::to_string(id);
    item.items = std::move(entries);
    item.tabStop = kind != Kind::Label && kind != Kind::RadioButton;
    return item;
}

// The order of the items matters. The hidden edit comes first, so that opening has to pass over
// it, and the two labels, to reach kEdit. A group of radio buttons runs from one groupStart to the
// next: kFirstRadio and kSecondRadio belong together, and kOtherRadio begins a group of its own.
platform::DialogTemplate Template()
{
    platform::DialogTemplate t;
    platform::DialogItem hidden = Item(Kind::Edit, kHidden);
    hidden.visible = false;
    platform::DialogItem first = Item(Kind::RadioButton, kFirstRadio);
    first.groupStart = true;
    platform::DialogItem other = Item(Kind::RadioButton, kOtherRadio);
    other.groupStart = true;
    t.items = {hidden,
               Item(Kind::Label, kLabel),
               Item(Kind::Label, -1),
               Item(Kind::Edit, kEdit),
               Item(Kind::DropDownList, kList, {"a", "b", "c"}),
               Item(Kind::DropDownCombo, kCombo, {"x", "y"}),
               Item(Kind::CheckBox, kCheck),
               first,
               Item(Kind::RadioButton, kSecondRadio),
               other,
               Item(Kind::PushButton, kOk)};
    return t;
}

// A dialog that records what reached it.
class RecordingDialog : public platform::Dialog {
public:
    RecordingDialog() : platform::Dialog(1) {}
    // True lets opening set the first focus; false tells it that the dialog has seen to the focus
    // itself.
    bool OnInitDialog() override { return initResult; }
    void OnCommand(int id, Notification code) override { commands.emplace_back(id, code); }
    // Ends the dialog itself, as nothing else does on acceptance. The result the controls report
    // after Enter comes from this call.
    void OnOK() override { ++oks; EndDialog(platform::kIdOk); }

    bool initResult = true;
    int oks = 0;
    std::vector<std::pair<int, Notification>> commands;
};

// The controls are built from the dialog and the template, so both must be declared before them.
// GoogleTest makes a new fixture for each test, and the recorded commands start empty.
class HeadlessDialogTest : public ::testing::Test {
protected:
    RecordingDialog dialog;
    platform::DialogTemplate dialogTemplate = Template();
    cli::HeadlessDialog controls{dialog, dialogTemplate};
};

TEST_F(HeadlessDialogTest, OpeningFocusesTheFirstVisibleTabStop)
{
    controls.Open();
    EXPECT_EQ(controls.Focus(), kEdit);
}

TEST_F(HeadlessDialogTest, OpeningThatKeepsTheFocusFocusesNothing)
{
    dialog.initResult = false;
    controls.Open();
    // -1 means that no control has the focus.
    EXPECT_EQ(controls.Focus(), -1);
}

TEST_F(HeadlessDialogTest, ARadioButtonClearsOnlyItsOwnGroup)
{
    controls.Open();
    // Checking from code sends no notification, which is why only the two clicks are counted
    // below.
    controls.SetCheck(kOtherRadio, 1);
    ASSERT_EQ(controls.Click(kFirstRadio), Action::Done);
    ASSERT_EQ(controls.Click(kSecondRadio), Action::Done);
    EXPECT_EQ(controls.GetCheck(kFirstRadio), 0);
    EXPECT_EQ(controls.GetCheck(kSecondRadio), 1);
    EXPECT_EQ(controls.GetCheck(kOtherRadio), 1);
    ASSERT_EQ(dialog.commands.size(), 2u);
    // The braces turn the enumerator into an int, so that the pair has the same type as the
    // recorded ones.
    EXPECT_EQ(dialog.commands[1], std::make_pair(int{kSecondRadio}, Notification::Clicked));
}

TEST_F(HeadlessDialogTest, ACheckBoxTogglesThenNotifies)
{
    controls.Open();
    ASSERT_EQ(controls.Click(kCheck), Action::Done);
    EXPECT_EQ(controls.GetCheck(kCheck), 1);
    ASSERT_EQ(controls.Click(kCheck), Action::Done);
    EXPECT_EQ(controls.GetCheck(kCheck), 0);
    EXPECT_EQ(dialog.commands.size(), 2u);
    // A click also moves the focus, which opening had put on kEdit.
    EXPECT_EQ(controls.Focus(), kCheck);
}

// The cases differ in what stops them: kHidden is an edit but cannot be seen, kEdit exists but is
// nothing to click, 99 is not in the template, and a drop-down list takes no typing. A refused
// choice also leaves the selection at -1.
TEST_F(HeadlessDialogTest, ActionsAUserCannotDoAreRefusedWithoutNotifying)
{
    controls.Open();
    EXPECT_EQ(controls.Type(kHidden, "x"), Action::Hidden);
    EXPECT_EQ(controls.Click(kEdit), Action::NoSuchControl);
    EXPECT_EQ(controls.Click(99), Action::NoSuchControl);
    EXPECT_EQ(controls.Type(kList, "a"), Action::NoSuchControl);
    // The list has entries 0 to 2, so 3 is the first index past its end.
    EXPECT_EQ(controls.Choose(kList, 3), Action::NoSuchEntry);
    EXPECT_EQ(controls.Choose(kList, -1), Action::NoSuchEntry);
    EXPECT_TRUE(dialog.commands.empty());
    EXPECT_EQ(controls.GetCurSel(kList), -1);
}

TEST_F(HeadlessDialogTest, ChoosingSelectsAndShowsTheEntryBeforeNotifying)
{
    controls.Open();
    ASSERT_EQ(controls.Choose(kCombo, 1), Action::Done);
    EXPECT_EQ(controls.GetCurSel(kCombo), 1);
    EXPECT_EQ(controls.GetText(kCombo), "y");
    ASSERT_EQ(dialog.commands.size(), 1u);
    EXPECT_EQ(dialog.commands[0], std::make_pair(int{kCombo}, Notification::SelectionChanged));
}

// The dialog is not opened here: the calls work on the controls as the template made them, and a
// program may fill its lists beforehand.
TEST_F(HeadlessDialogTest, ListsSelectLikeTheSystemsComboBoxes)
{
    controls.SetCurSel(kList, 2);
    EXPECT_EQ(controls.GetText(kList), "c");
    controls.SetCurSel(kList, 3);
    EXPECT_EQ(controls.GetCurSel(kList), -1) << "an index without an entry clears the selection";
    EXPECT_EQ(controls.GetText(kList), "");

    // Setting the text of a combo box also looks for an entry equal to it: "x" selects entry 0,
    // while text without an entry stays as typed and clears the selection.
    controls.SetText(kCombo, "x");
    EXPECT_EQ(controls.GetCurSel(kCombo), 0);
    controls.SetText(kCombo, "free text");
    EXPECT_EQ(controls.GetCurSel(kCombo), -1);
    EXPECT_EQ(controls.GetText(kCombo), "free text");

    controls.ResetContent(kCombo);
    EXPECT_EQ(controls.GetCount(kCombo), 0);
    EXPECT_EQ(controls.GetText(kCombo), "");
    EXPECT_EQ(controls.AddString(kCombo, "p"), 0);
    EXPECT_EQ(controls.AddString(kCombo, "q"), 1);
    EXPECT_EQ(controls.FindStringExact(kCombo, "q"), 1);
    // The search tells upper from lower case.
    EXPECT_EQ(controls.FindStringExact(kCombo, "Q"), -1);
}

TEST_F(HeadlessDialogTest, TemplateTextsAndVisibilityAreTheStart)
{
    EXPECT_EQ(controls.GetText(kLabel), "text 11");
    EXPECT_FALSE(controls.IsWindowVisible(kHidden));
    EXPECT_TRUE(controls.IsWindowVisible(kEdit));
    EXPECT_EQ(controls.Entries(kList), (std::vector<std::string>{"a", "b", "c"}));
    controls.ShowWindow(kHidden, true);
    EXPECT_TRUE(controls.IsWindowVisible(kHidden));
}

// Opening puts the focus on kEdit, so Enter goes to OnOK, which ends the dialog with kIdOk. The
// second Enter finds the dialog ended and is refused.
TEST_F(HeadlessDialogTest, EnterClicksAFocusedButtonOrAccepts)
{
    controls.Open();
    ASSERT_EQ(controls.PressEnter(), Action::Done);
    EXPECT_EQ(dialog.oks, 1) << "an edit has the focus";
    EXPECT_EQ(controls.Result(), platform::kIdOk);
    EXPECT_EQ(controls.PressEnter(), Action::Ended);
}

TEST_F(HeadlessDialogTest, EnterOnAFocusedButtonIsItsClick)
{
    controls.Open();
    controls.SetFocus(kOk);
    ASSERT_EQ(controls.PressEnter(), Action::Done);
    // The focused button takes the key, so OnOK is not called and the dialog stays open.
    EXPECT_EQ(dialog.oks, 0);
    ASSERT_EQ(dialog.commands.size(), 1u);
    EXPECT_EQ(dialog.commands[0], std::make_pair(int{kOk}, Notification::Clicked));
}

// The second end must not replace the first result. A click after it is refused before the dialog
// hears of it, so no command is recorded.
TEST_F(HeadlessDialogTest, TheFirstEndCountsAndNothingActsAfterIt)
{
    controls.Open();
    controls.EndDialog(platform::kIdCancel);
    controls.EndDialog(platform::kIdOk);
    EXPECT_EQ(controls.Result(), platform::kIdCancel);
    EXPECT_EQ(controls.Click(kOk), Action::Ended);
    EXPECT_EQ(controls.PressEscape(), Action::Ended);
    EXPECT_TRUE(dialog.commands.empty());
}

} // namespace
