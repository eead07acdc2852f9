#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

class HeadlessDialog;

// The script line "params [cancel] FIELD=VALUE ...": what a user does in
// the parameter dialog, control by control in the order given, before
// pressing "完成" (or "撤消" with cancel). A value with blanks is written in
// double quotes, path="my data"; inside them \" is a quote and \\ a backslash.
class ParamsScript {
public:
    // How a field's control is worked.
    enum class Kind { Text, Index, Check, Coupling, InputType };

    // The fields a script names, for messages.
    static const char* FieldNames();

    // Nothing, with *error set, for an unknown field or a bad value; the
    // messages, here and of Drive, are in the interface language.
    static std::optional<ParamsScript> Parse(const std::string& args, int language, std::string* error);

    // Does the steps in the open dialog and closes it. "完成" that refuses
    // the data path leaves the dialog open; "撤消" then closes it, and that
    // is no error. A step that cannot be done (a hidden control, a list
    // without that entry) cancels the dialog and returns false with *error.
    bool Drive(HeadlessDialog& dialog, std::string* error) const;

private:
    struct Step {
        std::string field;
        Kind kind;
        int id;
        std::string text;   // Text, InputType
        int number = 0;     // Index, Check, Coupling
    };
    bool DoStep(HeadlessDialog& dialog, const Step& step, std::string* error) const;

    bool m_cancel = false;
    int m_language = 0;
    std::vector<Step> m_steps;
};

} // namespace cli
