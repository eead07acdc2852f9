#pragma once

#include "desktop/DialogUnits.h"

#include "platform/window/Dialog.h"
#include "platform/window/Resources.h"

#include <QDialog>

#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QRadioButton;

namespace desktop {

// A modal Qt dialog built from a dialog template, driving a platform::Dialog:
// every control of the template becomes a widget at its place in dialog
// units of the template's font, in template order, which is also the tab
// order, with the template's visibility and list entries. The dialog's code
// reaches the widgets through DialogControls and hears of them through
// OnCommand: Clicked for push buttons, check boxes and radio buttons,
// SelectionChanged when the user picks an entry of a list. Esc and the close
// box call OnCancel, Enter calls OnOK unless a push button has the focus
// (which it presses), and the dialog ends only through EndDialog.
class TemplateDialog : public QDialog, public platform::DialogControls {
public:
    TemplateDialog(platform::Dialog& dialog, const platform::DialogTemplate& dialogTemplate,
                   QWidget* parent);
    ~TemplateDialog() override;

    // Attaches the dialog, runs OnInitDialog and then the modal loop;
    // returns the result EndDialog gave (kIdCancel when none did).
    int Run();

    // The widget of a control; null when the template has none of that id.
    QWidget* Control(int id) const;
    DialogBaseUnits BaseUnits() const { return m_units; }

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

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(const platform::DialogTemplate& dialogTemplate);
    QWidget* MakeControl(const platform::DialogItem& item);
    QComboBox* MakeList(const platform::DialogItem& item, bool editable, const QRect& box);
    void Watch(QWidget* widget);
    void GroupRadio(QRadioButton* radio, bool startsGroup);
    void ClickRadio(QRadioButton* radio);
    void FocusFirstTabStop();
    bool HandleKey(const QKeyEvent& event);
    void Notify(int id, platform::Notification code);
    template <typename Handler>
    void Guarded(Handler&& handler);

    QComboBox* Combo(int id) const;
    QAbstractButton* Button(int id) const;

    platform::Dialog& m_dialog;
    DialogBaseUnits m_units;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_tabStops;                        // in template order
    std::vector<std::vector<QRadioButton*>> m_radioGroups;
    std::map<QRadioButton*, std::size_t> m_groupOf;
    std::optional<int> m_result;
    bool m_running = false;
};

} // namespace desktop
