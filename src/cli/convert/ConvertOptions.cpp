/*
 * Turns the words after "convert" into a ConvertOptions or into one error message. A single pass
 * sorts them into options and names, so options may stand before, between or after the two names.
 * The ending of the first name then picks the direction, and only after that are the options
 * checked that suit just one direction, since "--float" may come before either name is known.
 */
#include "cli/convert/ConvertOptions.h"

#include "cli/convert/ConvertTexts.h"
#include "host/HostOptions.h"
#include "platform/media/AudioFile.h"
#include "platform/text/NumberText.h"

#include <strings.h>

#include <cstring>

const char kConvertUsage[] =
    "usage: pel-cli convert RECORD.tsp AUDIO.wav|AUDIO.flac [--float] [--force]\n"
    "       pel-cli convert AUDIO RECORD.tsp [--channel N] [--force]\n"
    "       (either with [--language N]: the messages in Chinese, 0, or English, 1)\n"
    "A record (its .tsp and .sts) becomes a mono WAV or FLAC file of its own 16-bit\n"
    "samples at its rate, its parameter file kept in the file's comment\n"
    "(\"pel record .tsp: \" and the line, bytes outside ASCII as %XX) and its name in\n"
    "the title: converted back, the file gives the same record byte for byte.\n"
    "An audio file (.wav, .flac, .ogg, ...) becomes the record that \"保存\" writes of\n"
    "it: all of its samples (full scale 140 mV) as 16-bit values, in whole blocks of\n"
    "512, and the parameter line of a save; one with a record's comment becomes\n"
    "that record again. A record's files are replaced together, as a save does.\n"
    "  --float           a WAV of 32-bit floats in the record's unit (mV divided by\n"
    "                    gain x calibration) instead, for programs that read levels\n"
    "                    straight from the file; it converts back to the same record\n"
    "  --channel N       the audio file's channel, 1 for the first (the default)\n"
    "  --force           replace OUT (a record: either of its files) if it is there\n"
    "The exit status is 1 if the conversion failed, 2 for a bad command line.\n";

namespace {

// Ignores case, so "A.TSP" ends with ".tsp". The length is compared first, as the pointer would
// otherwise start before the string.
bool EndsWith(const std::string& path, const char* ending)
{
    const std::size_t n = std::strlen(ending);
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, ending) == 0;
}

std::optional<platform::AudioContainer> ContainerOf(const std::string& path)
{
    if (EndsWith(path, ".wav"))
        return platform::AudioContainer::Wav;
    if (EndsWith(path, ".flac"))
        return platform::AudioContainer::Flac;
    return std::nullopt;
}

} // namespace

std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, std::string* error)
{
    ConvertOptions options;
    std::vector<std::string> names;
    // Asked of all the arguments before the loop, so that an error in an earlier argument can
    // already be told in the language a later --language names.
    options.language = host::LanguageAsked(args);
    const int language = options.language;
    const auto fail = [&](const std::string& message) {
        *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--float") {
            options.inUnit = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--language") {
            if (i + 1 == args.size())
                return fail(host::Said(host::OwnText::ValueMissing, language, {arg}));
            // Stepping i past the value keeps it from being read as a name on the next round.
            // Whatever follows counts as the value, even a word that starts with "--".
            const std::optional<int> asked = platform::ParseInt(args[++i]);
            if (!asked || !host::IsInterfaceLanguage(*asked))
                return fail("--language: " + host::Said(host::OwnText::LanguageRefused, language, {args[i]}));
            options.language = *asked;
        } else if (arg == "--channel") {
            if (i + 1 == args.size())
                return fail(host::Said(host::OwnText::ValueMissing, language, {arg}));
            // Text that is no number becomes 0 and so meets the same refusal as 0 and negative
            // numbers.
            const int channel = platform::ParseInt(args[++i]).value_or(0);
            if (channel < 1)
                return fail(Said(ConvertText::ChannelNumber, language, {args[i]}));
            // Counted from 0 from here on: "--channel 2" gives 1. No upper limit is tested, as the
            // arguments do not tell how many channels the file has.
            options.channel = channel - 1;
        } else if (!arg.empty() && arg[0] == '-') {
            // An empty argument does not come here but counts as a name; a file name that starts
            // with "-" needs a path before it, as in "./-a.wav".
            return fail(host::Said(host::OwnText::UnknownOption, language, {arg}));
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2)
        return fail(Said(ConvertText::TwoNames, language));
    options.input = names[0];
    options.output = names[1];

    const bool inputIsRecord = EndsWith(options.input, ".tsp");
    if (inputIsRecord) {
        options.record = RecordIdFromPath(options.input);
        if (!options.record)
            return fail(Said(ConvertText::RecordName, language, {options.input}));
        options.container = ContainerOf(options.output);
        if (!options.container)
            return fail(Said(ConvertText::RecordToAudio, language, {options.output}));
        if (options.inUnit && *options.container != platform::AudioContainer::Wav)
            return fail(Said(ConvertText::FloatInWav, language, {options.output}));
        // An explicit "--channel 1" is stored as 0, the same as the default, and so is accepted;
        // "--channel 2" is refused.
        if (options.channel != 0)
            return fail(Said(ConvertText::RecordChannel, language));
        options.toAudio = true;
        return options;
    }
    if (!platform::IsAudioFileName(options.input))
        return fail(Said(ConvertText::InputKind, language, {options.input}));
    // A wrong ending and a name that gives no record id both leave nullopt, so one message serves
    // for both.
    options.record = EndsWith(options.output, ".tsp") ? RecordIdFromPath(options.output) : std::nullopt;
    if (!options.record)
        return fail(Said(ConvertText::AudioToRecord, language, {options.output}));
    if (options.inUnit)
        return fail(Said(ConvertText::FloatFromRecord, language));
    return options;
}
