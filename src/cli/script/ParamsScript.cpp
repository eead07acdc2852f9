/*
 * Turns the text after "params" into a list of steps and plays them on an open dialog. Parse cuts
 * the text into words and looks each name up in kFields, which gives the step its kind and
 * control, so a malformed line fails before a dialog is touched. Drive then runs the steps in
 * order through DoStep, which reports the first one the dialog refuses, and works through the ways
 * of closing the dialog.
 */
#include "cli/script/ParamsScript.h"

#include "cli/headless/HeadlessDialog.h"
#include "cli/script/ScriptTexts.h"
#include "platform/text/NumberText.h"
#include "resources/ParameterDialogIds.h"


namespace cli {

namespace {

using Action = HeadlessDialog::Action;

struct Field {
    const char* name;
    ParamsScript::Kind kind;
    int id;
};

// The names here are repeated by hand in FieldNames, so a new field has to be added in both
// places. The kind decides how Parse checks the value and which branch of DoStep works the
// control.
constexpr Field kFields[] = {
    {"name", ParamsScript::Kind::Text, ctl::kTestName},
    {"testno", ParamsScript::Kind::Text, ctl::kTestNo},
    {"pointno", ParamsScript::Kind::Text, ctl::kPointNo},
    {"path", ParamsScript::Kind::Text, ctl::kDataPath},
    {"rate", ParamsScript::Kind::Index, ctl::kRate},
    {"channel", ParamsScript::Kind::Index, ctl::kChannel},
    {"gain", ParamsScript::Kind::Index, ctl::kGain},
    {"colour", ParamsScript::Kind::Index, ctl::kColourMode},
    {"calibration", ParamsScript::Kind::Text, ctl::kCalibration},
    {"from", ParamsScript::Kind::Text, ctl::kRangeFrom},
    {"to", ParamsScript::Kind::Text, ctl::kRangeTo},
    {"time", ParamsScript::Kind::Check, ctl::kShowTime},
    {"playback", ParamsScript::Kind::Check, ctl::kPlayback},
    {"length", ParamsScript::Kind::Index, ctl::kPlayLength},
    {"coupling", ParamsScript::Kind::Coupling, ctl::kDc},
    {"inputtype", ParamsScript::Kind::InputType, ctl::kInputType},
};

// The match is exact, including case. The pointer leads into the constant table, so it stays
// valid; null means an unknown name.
const Field* FindField(const std::string& name)
{
    for (const Field& field : kFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

// Splits at blanks; a double-quoted stretch is one word with its quotes
// taken off, \" and \\ inside it standing for " and \.
bool SplitWords(const std::string& args, std::vector<std::string>* words, int language, std::string* error)
{
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (quoted) {
            if (c == '\\' && i + 1 < args.size() && (args[i + 1] == '"' || args[i + 1] == '\\'))
                word += args[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            // inWord, not the word's length, tells whether there is a word: a run of blanks adds
            // nothing, while a bare "" adds an empty word.
            if (inWord)
                words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            // Quotes may open in the middle of a word: path="my data" becomes the one word path=my
            // data.
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
    }
    if (quoted) {
        *error = Said(ScriptText::QuoteOpen, language, {args});
        return false;
    }
    // The last word has no blank after it to push it, so it is added here.
    if (inWord)
        words->push_back(word);
    return true;
}

std::string Explained(Action action, const std::string& field, int number, int language)
{
    switch (action) {
    case Action::Hidden:
        return Said(ScriptText::ControlHidden, language, {field});
    case Action::NoSuchEntry:
        return Said(ScriptText::NoSuchEntry, language, {field, std::to_string(number)});
    case Action::Ended:
        return Said(ScriptText::DialogClosed, language, {field});
    // DoStep does not ask about Done; it is listed so that the switch names it, and it shares the
    // text below.
    case Action::NoSuchControl:
    case Action::Done:
        break;
    }
    return Said(ScriptText::NoSuchControl, language, {field});
}

} // namespace

const char* ParamsScript::FieldNames()
{
    return "name, testno, pointno, path, rate, channel, gain, colour, calibration, from, to, "
           "time, playback, length, coupling, inputtype";
}

std::optional<ParamsScript> ParamsScript::Parse(const std::string& args, int language, std::string* error)
{
    std::vector<std::string> words;
    if (!SplitWords(args, &words, language, error))
        return std::nullopt;
    ParamsScript script;
    script.m_language = language;
    std::size_t first = 0;
    // Counts as the closing choice in first place alone; further on it has no '=' and is refused
    // as an unknown field.
    if (!words.empty() && words.front() == "cancel") {
        script.m_cancel = true;
        first = 1;
    }
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The first '=' divides the word, so the value may hold more of them: name=a=b gives the
        // text "a=b".
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const Field* field = FindField(name);
        if (equals == std::string::npos || !field) {
            *error = Said(ScriptText::UnknownField, language, {name, FieldNames()});
            return std::nullopt;
        }
        Step step{name, field->kind, field->id, word.substr(equals + 1)};
        const bool numeric = step.kind == Kind::Index || step.kind == Kind::Check
            || step.kind == Kind::Coupling;
        // The text is kept beside the number for the messages. An Index gets no range check here;
        // DoStep leaves that to the dialog's list.
        if (numeric) {
            const std::optional<int> number = platform::ParseInt(step.text);
            if (!number) {
                *error = Said(ScriptText::FieldNumber, language, {name, step.text});
                return std::nullopt;
            }
            step.number = *number;
        }
        if ((step.kind == Kind::Check || step.kind == Kind::Coupling) && step.number != 0
            && step.number != 1) {
            *error = Said(ScriptText::FieldZeroOrOne, language, {name, step.text});
            return std::nullopt;
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

bool ParamsScript::Drive(HeadlessDialog& dialog, std::string* error) const
{
    for (const Step& step : m_steps) {
        if (!DoStep(dialog, step, error)) {
            // A failed step abandons the dialog, and Escape follows if the undo button did not end
            // it. *error still holds DoStep's reason.
            dialog.Click(ctl::kUndo);
            if (!dialog.Ended())
                dialog.PressEscape();
            return false;
        }
    }
    dialog.Click(m_cancel ? ctl::kUndo : ctl::kFinish);
    // A refused data path keeps the dialog open: the user gives up.
    if (!dialog.Ended())
        dialog.Click(ctl::kUndo);
    if (!dialog.Ended())
        dialog.PressEscape();
    return true;
}

// Each control is worked as a user would: typed into, chosen from, or
// clicked (a check box only when it is to change).
bool ParamsScript::DoStep(HeadlessDialog& dialog, const Step& step, std::string* error) const
{
    // Done is the starting value, so a check box that already has the wanted state counts as a
    // success.
    Action action = Action::Done;
    switch (step.kind) {
    case Kind::Text:
        action = dialog.Type(step.id, step.text);
        break;
    case Kind::Index:
        action = dialog.Choose(step.id, step.number);
        break;
    case Kind::Check:
        // Visibility is tested before the state; otherwise a hidden box that happens to match
        // would pass unnoticed.
        if (!dialog.IsWindowVisible(step.id))
            action = Action::Hidden;
        else if (dialog.GetCheck(step.id) != step.number)
            action = dialog.Click(step.id);
        break;
    case Kind::Coupling:
        // The value picks the button, 0 for kDc and 1 for kAc; the step's own id is not used.
        action = dialog.Click(step.number == 0 ? ctl::kDc : ctl::kAc);
        break;
    case Kind::InputType: {
        // A text that equals a list entry is chosen from the list; a negative index means there is
        // none, and the text is typed in instead.
        const int entry = dialog.FindStringExact(step.id, step.text);
        action = entry >= 0 ? dialog.Choose(step.id, entry) : dialog.Type(step.id, step.text);
        break;
    }
    }
    if (action == Action::Done)
        return true;
    *error = Explained(action, step.field, step.number, m_language);
    return false;
}

} // namespace cli
