#pragma once

#include <initializer_list>
#include <string>

namespace platform {

class ComboBox;
class DialogControls;

// One run of a dialog's exchange between its members and its controls, in
// one direction. It converts and validates nothing: texts go as they are,
// list indexes are the current selection (-1 for none), check boxes 0 or 1.
class DataExchange {
public:
    DataExchange(DialogControls& controls, bool saveAndValidate)
        : m_controls(controls), m_save(saveAndValidate)
    {
    }

    // True: controls to members; false: members to controls.
    bool SaveAndValidate() const { return m_save; }

    void Control(int id, ComboBox& control);          // binds the member, either way
    void Text(int id, std::string& value);            // edit, or a combo box's field
    void Check(int id, int& value);
    void ListIndex(int id, int& value);
    // The position of the checked button in the group, -1 when none is.
    void Radio(std::initializer_list<int> group, int& value);

private:
    DialogControls& m_controls;
    bool m_save;
};

} // namespace platform
