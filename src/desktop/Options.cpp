#include "desktop/Options.h"

#include "host/HostOptions.h"

#include <filesystem>

namespace desktop {

const std::string kDesktopUsage = host::UsageLines("pel", {"[--start]"}, {"[--module FILE]"})
    + "Opens the desktop with one analysis window; with --start it runs \"进行分析\" at once.\n";

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string* error)
{
    DesktopOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--start") {
            options.start = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            *error = "unexpected argument: " + arg;
            return std::nullopt;
        }
        const bool hostFlag = host::IsHostFlag(arg);
        if (!hostFlag && arg != "--host" && arg != "--module") {
            *error = "unknown option: " + arg;
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            *error = arg + ": a value is missing";
            return std::nullopt;
        }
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

bool HasDisplay(const char* x11Display, const char* waylandDisplay, const char* qtPlatform)
{
    return IsSet(x11Display) || IsSet(waylandDisplay) || IsSet(qtPlatform);
}

std::string NoDisplayMessage(const std::string& programPath)
{
    const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    auto beside = [&folder](const char* name) { return (folder / name).string(); };
    return "pel: no display (DISPLAY and WAYLAND_DISPLAY are not set); for headless use run "
        + beside("pel-cli") + " (scripts and pictures) or " + beside("pel-live")
        + " (a live run as text)";
}

} // namespace desktop
