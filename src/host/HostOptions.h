#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The command-line options that every program (pel, pel-cli, pel-live)
// passes to the host, and the usage lines that show them.
namespace host {

struct HostFlag {
    std::string_view name;    // "--device"
    std::string_view value;   // what the usage calls its value: "CODE"
};

// The flags HostApp::ApplyFlag takes, each with a value, in the order the
// usage lists them.
inline constexpr HostFlag kHostFlags[] = {
    {"--device", "CODE"},  {"--card-status", "N"},     {"--access-mode", "N"},    {"--host-dir", "DIR"},
    {"--language", "N"},   {"--sound-source", "NAME"}, {"--sound-sink", "NAME"},
};

bool IsHostFlag(std::string_view name);

// The interface language a command line asks for, for the messages about
// it: the last valid --language, else that of the host configuration
// --host names, else Chinese. A refused value is left for the parse to
// refuse.
int LanguageAsked(const std::vector<std::string>& args);

// "usage: PROGRAM" and its options, each like "[--size WxH]": the
// program's own `before`, then "[--host FILE]" and the host flags, then its
// own `after`. Lines stay within 90 columns; those after the first start
// under the first option. Ends with a line break.
std::string UsageLines(std::string_view program, std::initializer_list<std::string_view> before,
                       std::initializer_list<std::string_view> after);

} // namespace host
