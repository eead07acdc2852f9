/*
 * Turns the arguments of the render command into a RenderOptions, or into one error message. The
 * parser walks the list once: flags without a value and record names are dealt with first, and
 * whatever is left must be a known option followed by its value. Rules that involve several
 * options are checked after the walk, so the order on the command line does not matter. When an
 * option is repeated, the last value wins.
 */
#include "cli/RenderOptions.h"

#include "cli/Options.h"

#include <charconv>
#include <cmath>

const char kRenderUsage[] =
    "usage: pel-cli render RECORD.tsp... [-o OUT] [--range LOW,HIGH | --fit] [--colour N]\n"
    "                      [--time-panel] [--size WxH] [--settings]\n"
    "Loads each record and writes its picture as a .bmp file: the export picture of\n"
    "\"存位图\" (1280 x 900), or with --size the window's picture at that size.\n"
    "  -o OUT            the file for one record, the folder for several (made if\n"
    "                    missing); default: beside each record, NAME#POINT.bmp\n"
    "  --range LOW,HIGH  display range in dB (an equal HIGH becomes LOW + 60)\n"
    "  --fit             fit the display range to the record, as F9 does\n"
    "  --colour N        colour mode 0..6\n"
    "  --time-panel      show the time-domain panel\n"
    "  --settings        start from the settings in pel.dat of the current directory\n"
    "                    (without it, the defaults); pel.dat is never written\n"
    "A record that fails prints its message and the others go on; the exit status\n"
    "is 1 if any failed, 2 for a bad command line.\n";

namespace {

constexpr int kColorModes = 7;

// Accepts a number only if it fills the whole text, so "20dB" and " 20" are refused. from_chars
// also reads "inf" and "nan", which the finite check turns away.
std::optional<double> ParseDouble(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error)
{
    RenderOptions options;
    // Returning nullopt from here lets each check report and leave in one statement; error must
    // point to a string.
    const auto fail = [&](const std::string& message) {
        *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--fit") {
            options.fit = true;
            continue;
        }
        if (arg == "--time-panel") {
            options.timePanel = true;
            continue;
        }
        if (arg == "--settings") {
            options.settings = true;
            continue;
        }
        // An empty argument counts as a record, and testing for it first keeps arg[0] meaningful.
        // A lone "-" goes on to the unknown options.
        if (arg.empty() || arg[0] != '-') {
            options.records.push_back(arg);
            continue;
        }
        // Unknown names are refused before a value is looked for, so a mistyped last option is not
        // reported as lacking one.
        if (arg != "-o" && arg != "--range" && arg != "--colour" && arg != "--size")
            return fail("unknown option: " + arg);
        if (i + 1 == args.size())
            return fail(arg + ": a value is missing");
        // The value is taken whatever it starts with, so "--range -20,40" works although it begins
        // with a dash.
        const std::string& value = args[++i];
        if (arg == "-o") {
            options.output = value;
        } else if (arg == "--range") {
            const std::size_t comma = value.find(',');
            // Without a comma, substr takes the whole text as LOW and HIGH stays empty, which
            // fails below. "20,80,5" fails too, since HIGH is then "80,5".
            const auto low = ParseDouble(std::string_view(value).substr(0, comma));
            const auto high = comma == std::string::npos
                ? std::nullopt
                : ParseDouble(std::string_view(value).substr(comma + 1));
            if (!low || !high)
                return fail("--range: expected two numbers LOW,HIGH in dB, e.g. 20,80: " + value);
            options.dbLow = low;
            options.dbHigh = high;
        } else if (arg == "--colour") {
            int mode = -1;
            const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), mode);
            if (err != std::errc() || end != value.data() + value.size() || mode < 0 || mode >= kColorModes)
                return fail("--colour: expected a colour mode 0..6: " + value);
            // Only --size is left at this point.
            options.colorMode = mode;
        } else if (!ParseSize(value, &options.width, &options.height)) {
            return fail("--size: expected WIDTHxHEIGHT, e.g. 620x507: " + value);
        }
    }
    if (options.records.empty())
        return fail("no record given");
    // Both limits are set together, so testing the lower one is enough.
    if (options.fit && options.dbLow)
        return fail("--range and --fit exclude each other");
    return options;
}
