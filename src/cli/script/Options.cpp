/*
 * Turns the argument list into a CliOptions in one pass from left to right, stopping at the first
 * mistake with a message in the language the same arguments ask for. Options come first and the
 * script path last. The list must not hold the program's own name, since a word without leading
 * dashes is taken as the script.
 */
#include "cli/script/Options.h"

#include "host/HostOptions.h"
#include "host/OwnTexts.h"
#include "platform/text/NumberText.h"

const std::string kCliUsage =
    host::UsageLines("pel-cli", {}, {"[--size WxH]", "[--module FILE]", "[--clipboard-out FILE]", "[SCRIPT]"})
    + "       pel-cli render RECORD.tsp|AUDIO... [options]: pictures (pel-cli render --help)\n"
    "       pel-cli convert IN OUT [options]: a record to WAV or FLAC and back (pel-cli convert --help)\n"
    "       pel-cli --help | --version\n"
    "Runs the commands of SCRIPT (or of standard input) against one analysis window.\n";

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string* error)
{
    CliOptions options;
    const int language = host::LanguageAsked(args);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A single dash does not make an option: "-x" is taken as the script's path.
        if (arg.rfind("--", 0) != 0) {
            if (i + 1 != args.size()) {
                *error = host::Said(host::OwnText::ScriptNotLast, language, {arg});
                return std::nullopt;
            }
            options.script = arg;
            break;
        }
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? options.help : options.version) = true;
            continue;
        }
        const bool hostFlag = host::IsHostFlag(arg);
        if (!hostFlag && arg != "--host" && arg != "--module" && arg != "--clipboard-out"
            && arg != "--size") {
            *error = host::Said(host::OwnText::UnknownOption, language, {arg});
            return std::nullopt;
        }
        // Without this test, an option at the end would make args[++i] read past the list.
        if (i + 1 == args.size()) {
            *error = host::Said(host::OwnText::ValueMissing, language, {arg});
            return std::nullopt;
        }
        // The value is taken whatever it looks like, so "--module --help" sets the path "--help".
        // A repeated option overwrites the earlier value, while host flags pile up in order.
        const std::string& value = args[++i];
        if (hostFlag) {
            options.hostFlags.emplace_back(arg, value);
        } else if (arg == "--host") {
            options.hostConfig = value;
        } else if (arg == "--module") {
            options.modulePath = value;
        } else if (arg == "--clipboard-out") {
            options.clipboardFile = value;
        } else if (!platform::ParseSize(value, &options.width, &options.height)) {
            *error = host::Said(host::OwnText::SizeExpected, language, {value});
            return std::nullopt;
        }
    }
    return options;
}
