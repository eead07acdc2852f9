/*
 * Turns the desktop's arguments into a DesktopOptions value and composes the usage text and the
 * line for a start without a display. Parsing is a single pass from left to right: switches are
 * set, plain words are gathered as files, and the other options take the argument after them. The
 * first bad argument ends it with a message in *error.
 */
#include "desktop/Options.h"

#include "host/HostOptions.h"
#include "host/OwnTexts.h"

#include <filesystem>

namespace desktop {

const std::string kDesktopUsage = host::UsageLines("pel", {"[--start]"}, {"[--module FILE]", "[FILE...]"})
    + "       pel --help | --version\n"
    "Opens the desktop with one analysis window; with --start it runs \"进行分析\" at once.\n"
    "Each FILE, a test record (NAME#POINT.tsp) or an audio file (.wav, .flac, ...), is\n"
    "loaded into an analysis window of its own, as \"调入\" or \"打开音频文件\" would.\n";

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string* error)
{
    DesktopOptions options;
    // Taken from the whole list before the loop, so an error in an early argument can still be
    // told in a language asked for later.
    const int language = host::LanguageAsked(args);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--start") {
            options.start = true;
            continue;
        }
        // An empty argument counts as a file too; a lone "-" does not and goes on to the option
        // checks.
        if (arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        const bool hostFlag = host::IsHostFlag(arg);
        if (!hostFlag && arg != "--host" && arg != "--module") {
            *error = host::Said(host::OwnText::UnknownOption, language, {arg});
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            *error = host::Said(host::OwnText::ValueMissing, language, {arg});
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, and the increment keeps the loop
        // from reading it again: "--module --start" makes "--start" the module path. A repeated
        // --host or --module keeps its last value, while host flags are all kept in order.
        const std::string& value = args[++i];
        if (hostFlag)
            options.hostFlags.emplace_back(arg, value);
        else if (arg == "--host")
            options.hostConfig = value;
        else
            options.modulePath = value;
    }
    return options;
}

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

} // namespace

// A variable that is set but empty counts as unset.
bool HasDisplay(const char* x11Display, const char* waylandDisplay, const char* qtPlatform)
{
    return IsSet(x11Display) || IsSet(waylandDisplay) || IsSet(qtPlatform);
}

std::string NoDisplayMessage(const std::string& programPath, int language)
{
    // A program path without a folder gives an empty parent, so the tools are then named bare:
    // "pel-cli".
    const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    auto beside = [&folder](const char* name) { return (folder / name).string(); };
    return "pel: " + host::Said(host::OwnText::NoDisplay, language, {beside("pel-cli"), beside("pel-live")});
}

} // namespace desktop
