#pragma once

#include "support/Shell.h"

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// The tree that cmake --install made and the tests' fixture then moved
// (tests/packaging/CMakeLists.txt), and its parts.
inline const std::filesystem::path kPrefix = PEL_INSTALLED;

inline std::filesystem::path InstalledProgram(const std::string& name)
{
    return kPrefix / PEL_BINDIR / name;
}

inline std::filesystem::path InstalledData(const std::string& relative)
{
    return kPrefix / PEL_DATADIR / relative;
}

inline std::set<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

// The options a usage text names ("-o", "--fit"), each once: words that
// start with a dash after a blank, "[", "|" or "(".
inline std::set<std::string> OptionsIn(const std::string& usage)
{
    static const std::regex option(R"((?:^|[\s\[|(])(--?[a-z][a-z0-9-]*))");
    std::set<std::string> options;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it)
        options.insert((*it)[1].str());
    return options;
}

// A program's --help, run without a display as a user's terminal may be.
inline CommandRun HelpOf(const std::string& program, const std::string& command = "")
{
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + InstalledProgram(program).string()
                      + "' " + command + (command.empty() ? "" : " ") + "--help 2>&1");
}
