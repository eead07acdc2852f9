/*
 * Turns the words after "render" into one RenderOptions value, and holds the usage text that
 * describes them. ParseRenderOptions walks the words once from left to right: plain switches
 * first, then the box options, then input names, and last the options that take the following word
 * as their value. Values are checked one by one as they are met, while rules between options wait
 * until the walk is over, so the order on the command line does not matter to them. The first
 * problem ends the parse with a message in *error and no options. The small helpers ahead of it
 * read a finite number, a K/N share, and the optional word after --overview.
 */
#include "cli/render/RenderOptions.h"

#include "cli/render/RenderTexts.h"
#include "display/PictureDate.h"
#include "host/HostOptions.h"
#include "platform/media/AudioFile.h"
#include "platform/speed/ParallelParts.h"
#include "platform/text/NumberText.h"
#include "records/RecordName.h"

#include <cmath>

// A const array at namespace scope is private to its source file unless it was declared extern
// before; the declaration in the included header is what lets other files link to this one. The
// limits in the text are typed out by hand, so a change to kColorModes, for instance, has to be
// repeated here, where the modes read 0..6.
const char kRenderUsage[] =
    "usage: pel-cli render [RECORD.tsp|AUDIO...] [--from LIST] [-o OUT]\n"
    "                      [--format png] [--csv OUT] [--range LOW,HIGH | --fit]\n"
    "                      [--colour N|MAP] [--channel N]\n"
    "                      [--start SECONDS | --pages | --overview [mean|max]\n"
    "                       | --span T0,T1 [--summary mean|max]]\n"
    "                      [--window NAME] [--time-panel] [--legend] [--no-cursor]\n"
    "                      [--size WxH] [--settings] [--shard K/N [--force]]\n"
    "                      [--date 'YYYY-MM-DD HH:MM:SS'] [--threads N] [--language N]\n"
    "                      [--fft N] [--frame L] [--hop H] [--scale linear|log|mel|erb]\n"
    "                      [--fmin F] [--fmax F] [--level db|dbfs|psd] [--weighting a|c|z]\n"
    "                      [--calibration FILE] [--profile cursor|mean|max]\n"
    "                      [--select T0,T1,F0,F1]... [--selections FILE]\n"
    "                      [--table OUT] [--labels OUT] [--no-boxes]\n"
    "Loads each record or audio file (.wav, .flac, .ogg, .aiff, ...) and writes its\n"
    "picture as a .bmp file: the export picture of \"存位图\" (1280 x 900), or with\n"
    "--size the window's picture at that size. An audio file loads as a record of\n"
    "its channel: up to 512000 samples, full scale 140 mV, levels in dB re 1 mV;\n"
    "--pages and --overview read all of it, a piece at a time, --span its span.\n"
    "Several inputs are worked through side by side on the machine's cores, with a\n"
    "progress line on a terminal.\n"
    "  --from LIST       more inputs, named in the file LIST one a line (- reads\n"
    "                    them from standard input); they go where --from stands\n"
    "                    among the inputs. A line is the name as it stands, spaces\n"
    "                    too; a line's ending CR is dropped, empty lines are skipped;\n"
    "                    a zero byte, a line longer than a path and a name given\n"
    "                    before are refused, by their line\n"
    "  -o OUT            the file for one input, NAME.bmp or NAME.png (a PNG\n"
    "                    picture), the folder for several (made if missing);\n"
    "                    default: beside each input, NAME.bmp. No output may be\n"
    "                    an input's own file\n"
    "  --format png      PNG pictures where -o names no file\n"
    "  --csv OUT         also the spectrogram's numbers as CSV: a header of the 407\n"
    "                    frequencies in Hz, a row per column with its time in s and\n"
    "                    its levels in dB; the file for one input, the folder for several\n"
    "  --range LOW,HIGH  display range in dB (an equal HIGH becomes LOW + 60); without\n"
    "                    it an audio file's range is fitted as F9 fits it, and a\n"
    "                    record keeps the range of the settings (20,80 by default)\n"
    "  --fit             fit the display range to the record, as F9 does\n"
    "  --colour N|MAP    colour mode 0..6, or a perceptual map for the picture alone:\n"
    "                    viridis, magma, inferno, cividis (dark to bright)\n"
    "  --channel N       an audio file's channel, 1 for the first (the default)\n"
    "  --start SECONDS   where an audio file's stretch starts; the time scale too\n"
    "  --pages           an audio file in pages of 512000 samples, a picture each:\n"
    "                    page N is the picture --start at sample (N - 1) x 512000\n"
    "                    gives, the last one what is left; named NAME-0001.bmp,\n"
    "                    NAME-0002.bmp, ... (at least four digits), and so the\n"
    "                    CSV tables. -o and --csv give the pages' name when they\n"
    "                    end in .bmp or .png, .csv (OUT-0001.png), else their\n"
    "                    folder. A record, never longer, is one page\n"
    "  --overview [mean|max]\n"
    "                    one picture of an audio file whole: each of its 500\n"
    "                    columns sums up the spectra (1024 samples each) of its\n"
    "                    500th of the file by their mean power, a long-term\n"
    "                    spectral average (mean, the default), or their maximum\n"
    "                    (max); 407 lines, the time scale and the readout over\n"
    "                    the whole file, --csv the summed columns. --size\n"
    "                    stretches the 500 columns as it does any picture's.\n"
    "                    A record, never longer, is its own overview\n"
    "  --span T0,T1      the picture of an audio file's samples from T0 to T1 s (T1\n"
    "                    end: to the file's end) in its 500 columns, column k the\n"
    "                    500th of the span from T0 + k (T1 - T0) / 500 on. Where a\n"
    "                    column is shorter than a frame, it is the frame that\n"
    "                    starts there (the frames overlap, down to one sample a\n"
    "                    column); where longer, it sums up the frames that start\n"
    "                    in it as --overview does. 512000 samples from T0 are the\n"
    "                    picture of --start T0, 0,end the overview of a file of a\n"
    "                    page or more. Only the span's part of the file is read.\n"
    "                    A span holds 500 samples at least. With the analysis\n"
    "                    choices the span sets the columns (not with --hop) and\n"
    "                    --fmin, --fmax the rows\n"
    "  --summary mean|max\n"
    "                    how --span sums up a long column's frames: by their mean\n"
    "                    power (the default) or their maximum\n"
    "  --window NAME     the window an audio file's frames are weighted with: rect\n"
    "                    (the default, none), hann, hamming or blackman; levels are\n"
    "                    corrected so that a tone on a line reads the same with each.\n"
    "                    Records are never weighted. Also, as an analysis choice\n"
    "                    (below): blackman-harris, flattop (reads a tone between\n"
    "                    lines within 0.01 dB), kaiser:BETA (0..50), gauss:SIGMA\n"
    "                    (a fraction of half the frame, above 0 to 10), tukey:ALPHA\n"
    "                    (0..1)\n"
    "  --time-panel      show the time-domain panel\n"
    "  --legend          a colour bar of the display range with its levels in dB: in\n"
    "                    the export picture right of the date line; under the\n"
    "                    picture of --size, which grows by 36 rows for it\n"
    "  --no-cursor       leave out the cursor: its crosshair and readout, and the\n"
    "                    profile strip and time trace of its column\n"
    "  --settings        start from the settings in pel.dat of the current directory\n"
    "                    (without it, the defaults); pel.dat is never written\n"
    "  --shard K/N       only the K-th of N equal shares of the inputs, by their\n"
    "                    order, K counted from 0 (0/4 to 3/4); the N shards together\n"
    "                    write what one run of all the inputs writes. A shard leaves\n"
    "                    an input whose picture (and CSV) are already there as it is\n"
    "  --force           with --shard, write pictures that are already there again\n"
    "  --date 'YYYY-MM-DD HH:MM:SS'\n"
    "                    the date and time of every picture's date line, in place\n"
    "                    of the clock's, so that runs and shards of the same inputs\n"
    "                    write the same bytes; without it SOURCE_DATE_EPOCH (seconds\n"
    "                    since 1970-01-01 00:00:00 UTC, shown in UTC) when it is set\n"
    "  --threads N       work on N threads (1 to 16) in place of the CPUs the process\n"
    "                    may use: its CPU affinity, and its cgroup's CPU quota\n"
    "  --language N      the language of the messages: 0 Chinese (the default) or 1\n"
    "                    English; what is written is the same in both\n"
    "The analysis choices, for records and audio files; without them the picture is\n"
    "the classic one, bit for bit (frames of 1024, line r at r x rate / 1024):\n"
    "  --fft N           the transform's length, a power of two 64..65536 (1024)\n"
    "  --frame L         samples per frame, 16..N, zero-padded to N (default N)\n"
    "  --hop H           samples from one column's frame to the next, 1 or more: the\n"
    "                    500 columns cover 500 x H samples, and --pages steps so;\n"
    "                    default: the frames spread over the stretch as today\n"
    "  --scale S         the 407 rows evenly spaced from --fmin to --fmax on the\n"
    "                    linear (default), log, mel (2595 log10(1 + f/700)) or erb\n"
    "                    (21.4 log10(1 + 0.00437 f)) scale. A row holds the largest\n"
    "                    bin in its span, or, narrower than a bin, the level between\n"
    "                    the two nearest in dB; labels at round values, the readout\n"
    "                    and the CSV header at the rows' centre frequencies\n"
    "  --fmin F, --fmax F\n"
    "                    the scale's ends in Hz; default 0 (linear) or rate / N and\n"
    "                    at least 20, up to the top line 406 x rate / 1024\n"
    "  --level L         db (re the unit, the default), dbfs (a full-scale sine\n"
    "                    reads 0 dB; audio files only) or psd (dB re unit²/Hz, one-\n"
    "                    sided: white noise of variance s² reads 10 log10(2 s²/rate))\n"
    "  --weighting W     the IEC 61672 A or C curve added by each row's frequency, or\n"
    "                    z (none, the default)\n"
    "  --calibration FILE\n"
    "                    a sensor's response to take away: lines of frequency in Hz\n"
    "                    and deviation in dB (an optional third column, the phase, is\n"
    "                    ignored); other lines are skipped. Interpolated in dB over\n"
    "                    log frequency, held beyond the ends\n"
    "  --profile P       the profile strip shows the cursor column (cursor, the\n"
    "                    default), and also the mean power of all 500 columns (mean)\n"
    "                    or their maximum (max), each in its colour with a legend\n"
    "With a level, weighting or calibration of choice the CSV's first cell names the\n"
    "unit, e.g. \"time (s) \\ frequency (Hz) [dB re 1 mV²/Hz]\".\n"
    "Boxes of time x frequency on the picture, measured on its analysis:\n"
    "  --select T0,T1,F0,F1\n"
    "                    a box from T0 to T1 s and F0 to F1 Hz (repeatable), in the\n"
    "                    picture's time, numbered from 1 in the order given\n"
    "  --selections FILE more boxes from a selection table or label lines\n"
    "                    (start<TAB>end<TAB>label, then \\<TAB>low<TAB>high)\n"
    "  --table OUT       the selection table of the boxes with their measurements\n"
    "                    (- for standard output, which then holds the table alone)\n"
    "  --labels OUT      the boxes as label lines, read back by --selections (- too)\n"
    "  --no-boxes        leave the boxes off the picture (drawn in the crosshair's\n"
    "                    colour with their number and annotation)\n"
    "Boxes take one input and one picture (no --pages, no --overview).\n"
    "A record that fails prints its message and the others go on; the exit status\n"
    "is 1 if any failed, 2 for a bad command line. SIGINT or SIGTERM ends the batch\n"
    "once the pictures under way are written, with the status 128 + the signal.\n";

namespace {

// A count, not the highest mode: 6 is the last one accepted and 7 is refused.
constexpr int kColorModes = 7;

// The range and the start take part in arithmetic: infinities and NaN are refused.
std::optional<double> ParseFinite(std::string_view text)
{
    // Range checks alone would not stop NaN, since each comparison with it is false: it would pass
    // both "*seconds < 0.0" and "*low > *high" in the parser below. Dropping it here lets the
    // callers treat it like text that is no number.
    const std::optional<double> value = platform::ParseDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// A word that is neither an option nor the name of a record or an audio file.
bool IsSummaryWord(const std::string& arg)
{
    // Decides whether the word after --overview belongs to that option. "max" does; so does a
    // misspelt "maxx", which the caller then refuses instead of taking it for an input. A word
    // starting with '-' is left for the next round of the loop as an option of its own.
    return !arg.empty() && arg[0] != '-' && !platform::IsAudioFileName(arg) && !RecordIdFromPath(arg);
}

// K/N with 0 <= K < N.
std::optional<RenderShard> ParseShard(std::string_view text, int language, std::string* error)
{
    // Without a slash, find gives npos and substr(0, npos) is the whole text, so the index may
    // still parse; the missing count is what refuses such a value.
    const std::size_t slash = text.find('/');
    const std::optional<int> index = platform::ParseInt(text.substr(0, slash));
    // npos + 1 wraps round to 0, so without this test a plain "5" would be read a second time from
    // its start and give 5 as the count too.
    const std::optional<int> count =
        slash == std::string_view::npos ? std::nullopt : platform::ParseInt(text.substr(slash + 1));
    // The order matters: both numbers must exist before they are read, and the count is judged
    // before the index, so "0/0" is reported as a bad count. Once all three tests are passed,
    // neither number is negative and the casts to size_t keep their values. For example, "3/4"
    // passes with index 3 and count 4, while "4/4" fails on the index.
    if (!index || !count)
        *error = Said(RenderText::ShardForm, language, {text});
    else if (*count < 1)
        *error = Said(RenderText::ShardCount, language, {text});
    else if (*index < 0 || *index >= *count)
        *error = Said(RenderText::ShardIndex, language, {text});
    else
        return RenderShard{static_cast<std::size_t>(*index), static_cast<std::size_t>(*count)};
    // Reached from the three refusals, each of which has already set *error.
    return std::nullopt;
}

} // namespace

// error must point to a string, since a refusal writes through it without a null check. An option
// given twice generally keeps its later value, as the fields are simply assigned again; --from is
// refused the second time. Options gathered before a failure are dropped with the local object.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error)
{
    RenderOptions options;
    // Looked up over all the words before the loop, so that a mistake standing ahead of --language
    // is also reported in the language asked for.
    options.language = host::LanguageAsked(args);
    // The messages of this parse keep this language throughout; the --language branch below
    // changes options.language only.
    const int language = options.language;
    // startSeconds is 0.0 by default, so its value cannot tell "--start 0" from no --start at all.
    // The conflict checks after the loop need that difference.
    bool startGiven = false;
    // Needed for the same reason: "--summary mean" stores what the field already holds.
    bool summaryGiven = false;
    // Sets the message and hands back nullopt in one expression, so a refusal is a single return
    // statement. Where a callee was given error itself, the code returns std::nullopt directly and
    // keeps the callee's message.
    const auto fail = [&](const std::string& message) {
        *error = message;
        return std::nullopt;
    };
    // The body moves i forward as well when an option takes the next word, so a value is not
    // looked at again as an argument of its own.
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
        if (arg == "--pages") {
            options.pages = true;
            continue;
        }
        if (arg == "--overview") {
            // Set before looking ahead, so a bare --overview, at the end or in front of an input,
            // means the mean. "--overview max a.wav" gives the maximum with a.wav as input;
            // "--overview a.wav" gives the mean with the same input.
            options.overview = analysis::Summary::Mean;
            // The word after it is its summary unless it names an input.
            if (i + 1 < args.size() && IsSummaryWord(args[i + 1])) {
                // Consumes the word; without the step it would come round again in the next turn
                // and be added to the inputs as a record.
                const std::string& word = args[++i];
                if (word != "mean" && word != "max")
                    return fail(Said(RenderText::OverviewSummary, language, {word}));
                options.overview = word == "max" ? analysis::Summary::Max : analysis::Summary::Mean;
            }
            continue;
        }
        if (arg == "--force") {
            options.force = true;
            continue;
        }
        if (arg == "--legend") {
            options.legend = true;
            continue;
        }
        if (arg == "--no-cursor") {
            options.cursor = false;
            continue;
        }
        // The answer has three states: nullopt means the word is not a box option and the tests
        // below go on, false ends the parse, and true means it has been dealt with. Testing only
        // the outer optional would take a failure for success.
        if (const std::optional<bool> taken = TakeSelectionOption(args, i, options.selections, language, error)) {
            if (!*taken)
                return std::nullopt;
            continue;
        }
        // An empty argument counts as an input here, and testing for it first keeps arg[0] to
        // words that have a first character. An input whose name starts with '-' has to be written
        // with a path in front, such as "./-x.wav".
        if (arg.empty() || arg[0] != '-') {
            options.records.push_back(arg);
            continue;
        }
        // Unknown names are refused before a value is looked for, so a misspelt option at the end
        // is called unknown and not short of a value. The list must match the branches below: the
        // last of them takes whatever is left to be --size, so a name added here without its own
        // branch would have its value parsed as a size.
        if (arg != "-o" && arg != "--range" && arg != "--colour" && arg != "--size" && arg != "--csv"
            && arg != "--format" && arg != "--channel" && arg != "--start" && arg != "--from"
            && arg != "--shard" && arg != "--date" && arg != "--threads" && arg != "--language" && arg != "--span"
            && arg != "--summary" && !analysis::IsChoiceOption(arg))
            return fail(host::Said(host::OwnText::UnknownOption, language, {arg}));
        // Guards the args[++i] that follows, which would otherwise read past the end.
        if (i + 1 == args.size())
            return fail(host::Said(host::OwnText::ValueMissing, language, {arg}));
        // The value is taken as it stands, even with a leading '-', which is what lets "--range
        // -20,60" work.
        const std::string& value = args[++i];
        if (arg == "-o") {
            options.output = value;
        } else if (arg == "--range") {
            // With no comma, substr(0, npos) is the whole value, so low may still parse; high then
            // stays empty and the form is refused.
            const std::size_t comma = value.find(',');
            const auto low = ParseFinite(std::string_view(value).substr(0, comma));
            // As with the shard, npos + 1 is 0: without the test "40" would be read as both ends,
            // 40 and 40, and would get past the order check.
            const auto high = comma == std::string::npos
                ? std::nullopt
                : ParseFinite(std::string_view(value).substr(comma + 1));
            if (!low || !high)
                return fail(Said(RenderText::RangeForm, language, {value}));
            // Equal ends pass and are stored as given; only a reversed pair such as "80,20" is
            // refused.
            if (*low > *high)
                return fail(Said(RenderText::RangeOrder, language, {value}));
            // Both ends are set together or not at all, so the check against --fit can look at
            // dbLow alone.
            options.dbLow = low;
            options.dbHigh = high;
        } else if (arg == "--colour") {
            // The value may be a number or a map's name, and both readings are tried. -1 stands
            // for "no number" and falls to the range check below if no map has that name either.
            const int mode = platform::ParseInt(value).value_or(-1);
            // Assigned on each --colour, found or not, so a later number clears an earlier map:
            // "--colour magma --colour 3" ends with no map and mode 3.
            options.map = display::PerceptualMapNamed(value);
            if (options.map)
                continue;
            if (mode < 0 || mode >= kColorModes)
                return fail(Said(RenderText::ColourMode, language, {value}));
            options.colorMode = mode;
        } else if (arg == "--csv") {
            options.csv = value;
        } else if (arg == "--format") {
            if (value != "png" && value != "bmp")
                return fail(Said(RenderText::FormatWord, language, {value}));
            // "bmp" sets the flag back to false, so it undoes a "--format png" given earlier.
            options.png = value == "png";
        } else if (arg == "--channel") {
            // Text that is no number becomes 0, which the test for numbers below 1 refuses along
            // with real zeros and negatives.
            const int channel = platform::ParseInt(value).value_or(0);
            if (channel < 1)
                return fail(Said(RenderText::ChannelNumber, language, {value}));
            // Counted from 1 on the command line and from 0 in the options: "--channel 2" stores
            // 1. There is no upper limit here, as the file's number of channels is not known at
            // this point.
            options.channel = channel - 1;
        } else if (arg == "--start") {
            const auto seconds = ParseFinite(value);
            if (!seconds || *seconds < 0.0)
                return fail(Said(RenderText::StartSeconds, language, {value}));
            // Zero is a valid start, so startGiven has to be set beside the value.
            options.startSeconds = *seconds;
            startGiven = true;
        } else if (arg == "--span") {
            // error goes to the callee, so the failure below returns without writing a message of
            // its own.
            options.span = analysis::ParseSpan(value, language, error);
            if (!options.span)
                return std::nullopt;
        } else if (arg == "--summary") {
            if (value != "mean" && value != "max")
                return fail(Said(RenderText::SpanSummary, language, {value}));
            options.summary = value == "max" ? analysis::Summary::Max : analysis::Summary::Mean;
            summaryGiven = true;
        } else if (arg == "--from") {
            // An empty list name stands for "no --from yet". That holds because an empty value is
            // refused just below, and a single list is all that listAt can place.
            if (!options.list.empty())
                return fail(Said(RenderText::OneList, language, {options.list, value}));
            if (value.empty())
                return fail(Said(RenderText::ListMissing, language));
            options.list = value;
            // The number of inputs seen so far is the place where the list's names belong. For
            // "a.wav --from more.txt b.wav" it is 1, between the two; with --from last it equals
            // the final size of records, so it is a place to insert at and not always a valid
            // index.
            options.listAt = options.records.size();
        } else if (arg == "--shard") {
            options.shard = ParseShard(value, language, error);
            if (!options.shard)
                return std::nullopt;
        } else if (arg == "--date") {
            options.date = display::ParsePictureDate(value);
            if (!options.date)
                return fail(Said(RenderText::DateForm, language, {value}));
        } else if (arg == "--threads") {
            // 0 is the mark for text that is no number and is refused, which also keeps it free
            // for its meaning in RenderOptions: no --threads given.
            const int threads = platform::ParseInt(value).value_or(0);
            if (threads < 1 || threads > platform::kMostWorkThreads)
                return fail(Said(RenderText::ThreadCount, language,
                                 {std::to_string(platform::kMostWorkThreads), value}));
            options.threads = threads;
        } else if (arg == "--language") {
            // The optional is kept here where other branches use value_or, because 0 is a real
            // language and could not also mark a failed parse.
            const std::optional<int> asked = platform::ParseInt(value);
            if (!asked || !host::IsInterfaceLanguage(*asked))
                return fail("--language: " + host::Said(host::OwnText::LanguageRefused, language, {value}));
            options.language = *asked;
        } else if (analysis::IsChoiceOption(arg)) {
            // The value is judged and stored by SetChoice first, so the window lookup below runs
            // only for a value it accepted. --window can therefore fill two fields:
            // options.analysis, and options.window when the name is one of those
            // WindowFunctionNamed knows.
            if (!analysis::SetChoice(options.analysis, arg, value, language, error))
                return std::nullopt;
            // The classic columns weight their frames with the four windows they know.
            if (const auto window = analysis::WindowFunctionNamed(value); arg == "--window" && window)
                options.window = *window;
        } else if (!platform::ParseSize(value, &options.width, &options.height)) {
            // Only --size gets this far. The condition itself fills width and height when the
            // value parses, so success needs no branch.
            return fail(host::Said(host::OwnText::SizeExpected, language, {value}));
        }
    }
    // This and the checks below run after the loop because they depend on options that may come in
    // either order. A list alone is enough to pass; its names are not read here, so whether it
    // holds any is still open.
    if (options.records.empty() && options.list.empty())
        return fail(Said(RenderText::NoRecord, language));
    if (options.fit && options.dbLow)
        return fail(Said(RenderText::RangeAndFit, language));
    if (options.pages && options.overview)
        return fail(Said(RenderText::PagesAndOverview, language));
    // Asks whether --start was given, not where it starts, so "--start 0" is refused with --pages
    // too.
    if (options.pages && startGiven)
        return fail(Said(RenderText::PagesAndStart, language));
    if (options.overview && startGiven)
        return fail(Said(RenderText::OverviewAndStart, language));
    // The three checks above have already refused these options in pairs, so exactly one of them
    // is set here and the message names the right one.
    if (options.span && (options.pages || options.overview || startGiven))
        return fail(Said(RenderText::SpanAndOthers, language,
                         {options.pages ? "--pages" : options.overview ? "--overview" : "--start"}));
    // Both would set the distance between columns: the span divides its length by 500, while a hop
    // fixes the step in samples.
    if (options.span && options.analysis.hop)
        return fail(Said(RenderText::SpanAndHop, language));
    // Looks at summaryGiven because summary holds Mean even when nobody asked for it.
    if (summaryGiven && !options.span)
        return fail(Said(RenderText::SummaryWithoutSpan, language));
    // Judges the analysis choices as a group once all are in. The frame's upper limit is the
    // transform's length, for example, and --frame may stand before --fft.
    if (const std::optional<std::string> problem = analysis::ChoiceProblem(options.analysis, language))
        return fail(*problem);
    // Not every analysis choice conflicts with --overview: those that leave KeepsClassicPicture()
    // true pass.
    if (options.overview && !options.analysis.KeepsClassicPicture())
        return fail(Said(RenderText::OverviewClassic, language));
    if (options.overview && options.timePanel)
        return fail(Said(RenderText::OverviewAndTimePanel, language));
    // Boxes are given in one picture's time, and --pages makes several pictures. --start and
    // --span still yield a single picture with its own time scale, so they go with boxes.
    if (options.selections.Any() && (options.pages || options.overview))
        return fail(Said(RenderText::BoxesOfOnePicture, language));
    return options;
}
