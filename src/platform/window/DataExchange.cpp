/*
 * Copies values between a dialog's members and its controls, the direction fixed when the exchange
 * is built. Each call handles one control, so a dialog lists its fields once for both directions.
 */
#include "platform/window/DataExchange.h"

#include "platform/window/ComboBox.h"
#include "platform/window/Dialog.h"

namespace platform {

// Binds in both directions, since the member needs its controls before either kind of run.
void DataExchange::Control(int id, ComboBox& control)
{
    control.Attach(&m_controls, id);
}

void DataExchange::Text(int id, std::string& value)
{
    if (m_save)
        value = m_controls.GetText(id);
    else
        m_controls.SetText(id, value);
}

void DataExchange::Check(int id, int& value)
{
    if (m_save)
        value = m_controls.GetCheck(id);
    else
        m_controls.SetCheck(id, value != 0 ? 1 : 0);
}

void DataExchange::ListIndex(int id, int& value)
{
    if (m_save)
        value = m_controls.GetCurSel(id);
    else
        m_controls.SetCurSel(id, value);
}

void DataExchange::Radio(std::initializer_list<int> group, int& value)
{
    int position = 0;
    if (m_save) {
        value = -1;
        for (int id : group) {
            if (m_controls.GetCheck(id) != 0) {
                value = position;
                return;
            }
            ++position;
        }
        return;
    }
    // Exactly the matching button is set: value 1 of three gives 0, 1, 0, and -1 clears them all.
    for (int id : group)
        m_controls.SetCheck(id, position++ == value ? 1 : 0);
}

} // namespace platform
