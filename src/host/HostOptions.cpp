/*
 * Builds the usage text by filling one line at a time and breaking before an option that would
 * overrun the width. The host flags come from kHostFlags, which IsHostFlag searches too, so a flag
 * added to that table is both recognised and shown.
 */
#include "host/HostOptions.h"

#include <algorithm>
#include <iterator>

namespace host {

namespace {

constexpr std::size_t kUsageWidth = 90;

} // namespace

bool IsHostFlag(std::string_view name)
{
    return std::any_of(std::begin(kHostFlags), std::end(kHostFlags),
                       [name](const HostFlag& flag) { return flag.name == name; });
}

std::string UsageLines(std::string_view program, std::initializer_list<std::string_view> before,
                       std::initializer_list<std::string_view> after)
{
    std::string text;
    std::string line = "usage: " + std::string(program);
    // One more than the heading, for the blank before the first option: "usage: pel" has 10
    // characters, so later lines start with 11 blanks.
    const std::string indent(line.size() + 1, ' ');
    bool first = true;
    const auto add = [&](std::string_view option) {
        // The first option stays beside the program name however long it is. The 1 counts the
        // joining blank, so a line of exactly 90 is still kept.
        if (!first && line.size() + 1 + option.size() > kUsageWidth) {
            text += line + '\n';
            line = indent + std::string(option);
        } else {
            line += ' ';
            line += option;
        }
        first = false;
    };
    for (std::string_view option : before)
        add(option);
    add("[--host FILE]");
    for (const HostFlag& flag : kHostFlags)
        add("[" + std::string(flag.name) + " " + std::string(flag.value) + "]");
    for (std::string_view option : after)
        add(option);
    // The last line is still pending here, since the loop body adds a line to the text only when
    // the next one starts.
    return text + line + '\n';
}

} // namespace host
