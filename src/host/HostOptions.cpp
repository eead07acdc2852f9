/*
 * Serves the command line before and around its real parsing. LanguageAsked scans the raw
 * arguments so that even messages about bad options come in the right language, and UsageLines
 * builds its list from kHostFlags, the table IsHostFlag also searches.
 */
#include "host/HostOptions.h"

#include "host/OwnTexts.h"
#include "platform/files/IniFile.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <iterator>

namespace host {

namespace {

constexpr std::size_t kUsageWidth = 90;

} // namespace

int LanguageAsked(const std::vector<std::string>& args)
{
    std::optional<int> given;
    std::string config;
    // Stopping one short keeps args[i + 1] valid, also for an empty list. An invalid value does
    // not displace an earlier valid one: --language 1 --language x gives 1.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--host")
            config = args[i + 1];
        if (const std::optional<int> value = platform::ParseInt(args[i + 1], platform::kFlagInteger);
            args[i] == "--language" && value && IsInterfaceLanguage(*value))
            given = value;
    }
    if (given)
        return *given;
    platform::IniFile ini;
    if (config.empty() || !ini.Load(config))
        return kChinese;
    const int configured = ini.GetInt("host", "language", kChinese);
    return IsInterfaceLanguage(configured) ? configured : kChinese;
}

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
    // One wider than the program part, to allow for the space before the first option: "usage:
    // pel" has 10 characters, so later lines start with 11 spaces.
    const std::string indent(line.size() + 1, ' ');
    bool first = true;
    const auto add = [&](std::string_view option) {
        // With 80 columns used, an option of 9 characters makes exactly 90 and stays; one of 10
        // wraps. The first option never wraps, so the program name does not stand alone.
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
    return text + line + '\n';
}

} // namespace host
