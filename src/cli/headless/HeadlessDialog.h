#pragma once

#include "platform/window/Dialog.h"
#include "platform/window/Resources.h"

#include <map>
#include <string>
#include <vector>

namespace cli {

// A modal dialog without a screen: its controls are a table of values made
// from the template (texts, initial entries, visibility), which the
// dialog's code reads and writes through DialogControls. The user's side
// is a handful of actions that change a control the way a click, a choice
// from a list or typing would, and then notify the dialog as the control
// would.
//
// Lists behave like the system's combo boxes: selecting an index that has
// no entry clears the selection, a drop-down list's text is its selected
// entry, and a combo with an editable field shows the selected entry's text
// in its field (so, after a choice, the field is already the new entry).
class HeadlessDialog : public platform::DialogControls {
public:
    HeadlessDialog(platform::Dialog& dialog, const platform::DialogTemplate& dialogTemplate);
    ~HeadlessDialog() override;
    HeadlessDialog(const HeadlessDialog&) = delete;
    HeadlessDialog& operator=(const HeadlessDialog&) = delete;

    // Attaches the dialog and runs its OnInitDialog; true there focuses the
    // first visible tab stop.
    void Open();

    // What became of a user's action.
    enum class Action {
        Done,
        NoSuchControl,   // no control of that id, or not one this action works on
        Hidden,          // the control is not shown: no user can reach it
        NoSuchEntry,     // the list has no entry of that index or text
        Ended,           // the dialog has already ended
    };
    // A push button, check box (it toggles) or radio button (it is checked,
    // the others of its group cleared), then Clicked.
    Action Click(int id);
    // Choosing entry index from a list, then SelectionChanged.
    Action Choose(int id, int index);
    // Typing text into an edit or a combo's editable field (replacing what
    // was there); no notification, as no handler waits for one.
    Action Type(int id, const std::string& text);
    // Enter: clicks the push button that has the focus, otherwise the
    // dialog's default accept (OnOK). Esc and the close box: OnCancel.
    Action PressEnter();
    Action PressEscape();

    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    int Focus() const { return m_focus; }
    // A list's entries in order; none for another control.
    std::vector<std::string> Entries(int id) const;

    // --- DialogControls --------------------------------------------------
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    void ResetContent(int id) override;
    int AddString(int id, const std::string& text) override;
    int FindStringExact(int id, const std::string& text) const override;
    int GetCount(int id) const override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int checked) override;
    void ShowWindow(int id, bool show) override;
    bool IsWindowVisible(int id) const override;
    void SetFocus(int id) override;
    void EndDialog(int result) override;

private:
    struct Control {
        platform::DialogItem::Kind kind;
        std::string text;                  // caption, edit text or combo field
        std::vector<std::string> entries;
        int selection = -1;
        int check = 0;
        bool visible = true;
        std::vector<int> radioGroup;       // for radio buttons: every button of the group
    };
    Control* Find(int id);
    const Control* Find(int id) const;
    Action Reachable(const Control* control) const;
    static bool IsList(const Control& control);

    platform::Dialog& m_dialog;
    std::map<int, Control> m_controls;
    std::vector<int> m_tabOrder;
    int m_focus = -1;
    bool m_ended = false;
    int m_result = -1;
};

} // namespace cli
