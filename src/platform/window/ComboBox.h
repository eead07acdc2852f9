#pragma once

#include "platform/window/Dialog.h"

#include <string>

namespace platform {

// A combo box of a dialog as a member of the dialog's code: bound to its
// control by the data exchange, then used like the control itself. Before
// it is bound it holds nothing: reads give -1 or 0, writes do nothing.
class ComboBox {
public:
    void Attach(DialogControls* controls, int id)
    {
        m_controls = controls;
        m_id = id;
    }
    int Id() const { return m_id; }

    void ResetContent()
    {
        if (m_controls)
            m_controls->ResetContent(m_id);
    }
    int AddString(const std::string& text) { return m_controls ? m_controls->AddString(m_id, text) : -1; }
    int GetCount() const { return m_controls ? m_controls->GetCount(m_id) : 0; }
    int GetCurSel() const { return m_controls ? m_controls->GetCurSel(m_id) : -1; }
    void SetCurSel(int index)
    {
        if (m_controls)
            m_controls->SetCurSel(m_id, index);
    }
    int FindStringExact(const std::string& text) const
    {
        return m_controls ? m_controls->FindStringExact(m_id, text) : -1;
    }

private:
    DialogControls* m_controls = nullptr;
    int m_id = -1;
};

} // namespace platform
