/*
 * Plays a dialog without a screen, keeping its controls in a map by id. The constructor builds
 * them from the template, and Open attaches this object to the dialog and lets it initialise
 * itself. From then on two sides work on the same controls: user actions such as Click, Choose and
 * Type check that a control can be reached and may notify the dialog, while the dialog reads and
 * changes controls through calls such as GetText and SetCurSel, which send no notification. Once
 * EndDialog has been called, user actions return Ended.
 */
#include "cli/headless/HeadlessDialog.h"

#include <algorithm>

namespace cli {

using Kind = platform::DialogItem::Kind;

// Controls without an id are labels no code reaches; they are left out. A
// radio group runs from a control that starts a group to the next one.
HeadlessDialog::HeadlessDialog(platform::Dialog& dialog, const platform::DialogTemplate& dialogTemplate)
    : m_dialog(dialog)
{
    std::vector<std::vector<int>> groups(1);
    for (const platform::DialogItem& item : dialogTemplate.items) {
        // An empty group is reused, so several group starts in a row add nothing. This comes
        // before the id test because a label without an id can also close a group.
        if (item.groupStart && !groups.back().empty())
            groups.emplace_back();
        if (item.id < 0)
            continue;
        Control control;
        control.kind = item.kind;
        control.text = item.text;
        control.entries = item.items;
        control.visible = item.visible;
        if (item.kind == Kind::RadioButton)
            groups.back().push_back(item.id);
        if (item.tabStop)
            m_tabOrder.push_back(item.id);
        // If an id occurs twice, emplace keeps the first control.
        m_controls.emplace(item.id, std::move(control));
    }
    // A second pass is needed because a group is complete only when all items have been read.
    for (const std::vector<int>& group : groups)
        for (int id : group)
            m_controls[id].radioGroup = group;
}

HeadlessDialog::~HeadlessDialog()
{
    // The dialog may outlive this object and must not keep a pointer to it.
    m_dialog.Attach(nullptr);
}

void HeadlessDialog::Open()
{
    m_dialog.Attach(this);
    // When OnInitDialog returns false, or has already ended the dialog, the focus stays as it is.
    // Otherwise it goes to the first visible tab stop in template order.
    if (!m_dialog.OnInitDialog() || m_ended)
        return;
    const auto first = std::find_if(m_tabOrder.begin(), m_tabOrder.end(),
                                    [this](int id) { return Find(id)->visible; });
    if (first != m_tabOrder.end())
        m_focus = *first;
}

HeadlessDialog::Control* HeadlessDialog::Find(int id)
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : &found->second;
}

const HeadlessDialog::Control* HeadlessDialog::Find(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : &found->second;
}

bool HeadlessDialog::IsList(const Control& control)
{
    return control.kind == Kind::DropDownList || control.kind == Kind::DropDownCombo;
}

// Done means that the action may go ahead. Callers can use the pointer after that, since a null
// control gives NoSuchControl.
HeadlessDialog::Action HeadlessDialog::Reachable(const Control* control) const
{
    if (m_ended)
        return Action::Ended;
    if (!control)
        return Action::NoSuchControl;
    if (!control->visible)
        return Action::Hidden;
    return Action::Done;
}

HeadlessDialog::Action HeadlessDialog::Click(int id)
{
    Control* control = Find(id);
    if (const Action reach = Reachable(control); reach != Action::Done)
        return reach;
    switch (control->kind) {
    case Kind::PushButton:
        break;
    case Kind::CheckBox:
        // The state changes before the dialog is notified, so its handler already reads the new
        // one.
        control->check = control->check != 0 ? 0 : 1;
        break;
    case Kind::RadioButton:
        // In a group of 5, 6 and 7, clicking 6 checks it and clears 5 and 7.
        for (int other : control->radioGroup)
            m_controls[other].check = other == id ? 1 : 0;
        break;
    default:
        return Action::NoSuchControl;
    }
    // Set before the notification, so that a handler which moves the focus has the last word.
    m_focus = id;
    m_dialog.OnCommand(id, platform::Notification::Clicked);
    return Action::Done;
}

HeadlessDialog::Action HeadlessDialog::Choose(int id, int index)
{
    Control* control = Find(id);
    if (const Action reach = Reachable(control); reach != Action::Done)
        return reach;
    if (!IsList(*control))
        return Action::NoSuchControl;
    if (index < 0 || index >= static_cast<int>(control->entries.size()))
        return Action::NoSuchEntry;
    m_focus = id;
    // Sets the text along with the selection, so both are current when the handler runs.
    SetCurSel(id, index);
    m_dialog.OnCommand(id, platform::Notification::SelectionChanged);
    return Action::Done;
}

HeadlessDialog::Action HeadlessDialog::Type(int id, const std::string& text)
{
    Control* control = Find(id);
    if (const Action reach = Reachable(control); reach != Action::Done)
        return reach;
    if (control->kind != Kind::Edit && control->kind != Kind::DropDownCombo)
        return Action::NoSuchControl;
    m_focus = id;
    // In a combo this also selects the entry with that text, or none. Unlike a click or a choice,
    // typing does not notify the dialog.
    SetText(id, text);
    return Action::Done;
}

HeadlessDialog::Action HeadlessDialog::PressEnter()
{
    if (m_ended)
        return Action::Ended;
    // Enter goes to a focused push button before the default OK. If that button has since been
    // hidden, the result is Hidden and OnOK is not called.
    if (const Control* focused = Find(m_focus); focused && focused->kind == Kind::PushButton)
        return Click(m_focus);
    m_dialog.OnOK();
    return Action::Done;
}

HeadlessDialog::Action HeadlessDialog::PressEscape()
{
    if (m_ended)
        return Action::Ended;
    m_dialog.OnCancel();
    return Action::Done;
}

std::vector<std::string> HeadlessDialog::Entries(int id) const
{
    const Control* control = Find(id);
    return control && IsList(*control) ? control->entries : std::vector<std::string>{};
}

std::string HeadlessDialog::GetText(int id) const
{
    const Control* control = Find(id);
    if (!control)
        return {};
    // A plain list shows its selected entry, so a SetText that matched nothing reads back as empty
    // here, while a combo returns the text given.
    if (control->kind == Kind::DropDownList)
        return control->selection < 0 ? std::string() : control->entries[control->selection];
    return control->text;
}

// A list selects the entry of exactly that text; a combo's field shows the
// text even when no entry has it.
void HeadlessDialog::SetText(int id, const std::string& text)
{
    Control* control = Find(id);
    if (!control)
        return;
    if (IsList(*control))
        control->selection = FindStringExact(id, text);
    control->text = text;
}

int HeadlessDialog::GetCurSel(int id) const
{
    const Control* control = Find(id);
    return control && IsList(*control) ? control->selection : -1;
}

void HeadlessDialog::SetCurSel(int id, int index)
{
    Control* control = Find(id);
    if (!control || !IsList(*control))
        return;
    // An index outside the entries, such as -1, clears both the selection and the text.
    const bool entry = index >= 0 && index < static_cast<int>(control->entries.size());
    control->selection = entry ? index : -1;
    control->text = entry ? control->entries[index] : std::string();
}

void HeadlessDialog::ResetContent(int id)
{
    Control* control = Find(id);
    if (!control || !IsList(*control))
        return;
    control->entries.clear();
    // An old index into the emptied list would make GetText read past its end.
    control->selection = -1;
    control->text.clear();
}

int HeadlessDialog::AddString(int id, const std::string& text)
{
    Control* control = Find(id);
    if (!control || !IsList(*control))
        return -1;
    control->entries.push_back(text);
    // Returns the new entry's index: the third string added to an empty list gives 2. The
    // selection does not move.
    return static_cast<int>(control->entries.size()) - 1;
}

int HeadlessDialog::FindStringExact(int id, const std::string& text) const
{
    const Control* control = Find(id);
    if (!control || !IsList(*control))
        return -1;
    // The comparison is case-sensitive, and the first of several equal entries is found.
    const auto found = std::find(control->entries.begin(), control->entries.end(), text);
    return found == control->entries.end() ? -1 : static_cast<int>(found - control->entries.begin());
}

int HeadlessDialog::GetCount(int id) const
{
    const Control* control = Find(id);
    return control && IsList(*control) ? static_cast<int>(control->entries.size()) : 0;
}

int HeadlessDialog::GetCheck(int id) const
{
    const Control* control = Find(id);
    return control ? control->check : 0;
}

// Touches this control only: checking a radio button here does not clear the others of its group,
// as Click does.
void HeadlessDialog::SetCheck(int id, int checked)
{
    if (Control* control = Find(id))
        control->check = checked != 0 ? 1 : 0;
}

void HeadlessDialog::ShowWindow(int id, bool show)
{
    // Hiding the focused control leaves the focus on it.
    if (Control* control = Find(id))
        control->visible = show;
}

bool HeadlessDialog::IsWindowVisible(int id) const
{
    const Control* control = Find(id);
    return control && control->visible;
}

void HeadlessDialog::SetFocus(int id)
{
    if (Find(id))
        m_focus = id;
}

void HeadlessDialog::EndDialog(int result)
{
    // The first result stands; a handler that ends the dialog again cannot change it.
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
}

} // namespace cli
