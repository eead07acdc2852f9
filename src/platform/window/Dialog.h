#pragma once

#include <string>

namespace platform {

class DataExchange;
struct DialogTemplate;

// Results of a modal dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Notifications a control sends to its dialog.
enum class Notification { Clicked, SelectionChanged };

// The controls of a dialog on the screen, as the dialog's code reaches them
// by id. The front end implements it over real widgets; the headless host
// over a table of values. Lists count from 0; -1 means no selection.
class DialogControls {
public:
    virtual ~DialogControls() = default;

    virtual std::string GetText(int id) const = 0;        // edit, label, combo's field
    virtual void SetText(int id, const std::string& text) = 0;
    virtual int GetCurSel(int id) const = 0;
    virtual void SetCurSel(int id, int index) = 0;
    virtual void ResetContent(int id) = 0;
    virtual int AddString(int id, const std::string& text) = 0;   // the new entry's index
    virtual int FindStringExact(int id, const std::string& text) const = 0;
    virtual int GetCount(int id) const = 0;
    virtual int GetCheck(int id) const = 0;               // check box or radio button: 0 or 1
    virtual void SetCheck(int id, int checked) = 0;
    virtual void ShowWindow(int id, bool show) = 0;
    virtual bool IsWindowVisible(int id) const = 0;
    virtual void SetFocus(int id) = 0;
    virtual void EndDialog(int result) = 0;
};

// The code of a modal dialog: it reacts to its controls through
// DialogControls and never sees a widget. DoModal asks the current
// application's Ui to show the template and returns kIdOk or kIdCancel.
class Dialog {
public:
    explicit Dialog(int templateId) : m_templateId(templateId) {}
    virtual ~Dialog() = default;

    int TemplateId() const { return m_templateId; }
    int DoModal();

    // Called by the front end once the controls exist and again for every
    // notification; Attach comes first.
    void Attach(DialogControls* controls) { m_controls = controls; }
    // Members to controls; true lets the front end focus the first tab stop.
    virtual bool OnInitDialog();
    virtual void OnCommand(int id, Notification code) { (void)id; (void)code; }
    // Enter with no button focused: controls to members, then kIdOk.
    virtual void OnOK();
    // The close box and Esc.
    virtual void OnCancel() { EndDialog(kIdCancel); }

    // One run of DoDataExchange: true reads the controls into the members,
    // false shows the members in the controls.
    void UpdateData(bool saveAndValidate);

protected:
    // The dialog's members and their controls, in exchange order.
    virtual void DoDataExchange(DataExchange& dx) { (void)dx; }
    DialogControls& Controls() const { return *m_controls; }
    void EndDialog(int result) { m_controls->EndDialog(result); }

private:
    int m_templateId;
    DialogControls* m_controls = nullptr;
};

} // namespace platform
