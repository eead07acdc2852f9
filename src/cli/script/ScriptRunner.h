#pragma once

#include <iosfwd>
#include <string>

namespace cli { class HeadlessUi; }
namespace platform { class View; class Window; }

// Runs the commands of a script against one analysis window, a line at a
// time, as a user would at the desktop: keys, clicks, menu commands and the
// answers for the dialogs they open.
class ScriptRunner {
public:
    // Its messages are in the interface language.
    ScriptRunner(platform::View& view, platform::Window& window, cli::HeadlessUi& ui,
                 std::ostream& out, int language);

    // Paints what is invalid, as the message loop would; during "run N" it
    // also clicks the plot once N blocks have been processed.
    void Pump();

    enum class Result { Continue, Quit, Error };
    // One line of the script; on Error, *error says why.
    Result Run(const std::string& line, std::string* error);

private:
    Result Dispatch(const std::string& line, std::string* error);
    Result Key(const std::string& name, std::string* error);
    Result Click(const std::string& args, std::string* error);
    Result Command(const std::string& args, std::string* error);
    Result Params(const std::string& args, std::string* error);
    Result Answer(const std::string& word, std::string* error);
    Result Colours(const std::string& args, std::string* error);
    Result File(const std::string& path, std::string* error);
    Result Snapshot(const std::string& path, std::string* error);
    Result RunAnalysis(const std::string& args, std::string* error);
    Result Wait(const std::string& args, std::string* error);
    void State();

    platform::View& m_view;
    platform::Window& m_window;
    cli::HeadlessUi& m_ui;
    std::ostream& m_out;
    int m_language;
    long long m_clickAfterBlocks = -1;   // during "run N": N, until the click
};
