/*
 * Runs the convert command: it parses the arguments, guards files already there, and converts a
 * record to audio or audio to a record. The options decide the direction, and both conversions
 * report through the same failure text and notices. Results go to out, while notices and errors go
 * to err.
 */
#include "cli/convert/Convert.h"

#include "cli/convert/ConvertOptions.h"
#include "cli/convert/ConvertTexts.h"
#include "drivers/SimulatedCard.h"
#include "host/HostApplication.h"
#include "records/RecordAudio.h"
#include "state/AnalysisSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <ostream>

namespace {

// Also returned when the output exists and force isn't set, so a script can tell this from a bad
// command line.
constexpr int kExitFailed = 1;
constexpr int kExitBadUsage = 2;

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat doesn't follow links, so a symbolic link whose target is gone still counts as there.
    return lstat(path.c_str(), &info) == 0;
}

// What a fresh analysis window of the host's default device saves: its
// device code, the first of its gains, the default calibration.
SaveDefaults FreshWindowSave()
{
    // Only the gains and their count are used from the query; the other variables just receive its
    // results. With no gain reported, 1.0 stands in.
    const int device = host::HostAppContext{}.deviceCode;
    drivers::SimulatedCard card{std::string()};
    int info1 = 0, gainCount = 0, info2 = 0, info3 = 0, caps = 0, inputRangeMv = 0;
    double gains[20] = {};
    double maxRate = 0.0, info4 = 0.0;
    card.QueryCard(device, &info1, gains, &gainCount, &info2, &info3, &caps, &maxRate, &info4, &inputRangeMv);
    return {device, gainCount > 0 ? gains[0] : 1.0, AnalysisSettings{}.m_dCalibration};
}

// The output that is there already, if any.
std::string ExistingOutput(const ConvertOptions& options)
{
    if (options.toAudio)
        return Exists(options.output) ? options.output : std::string();
    // A record is two files, and either one is enough to refuse.
    for (const std::string& path : {options.record->ParameterPath(), options.record->SamplePath()})
        if (Exists(path))
            return path;
    return {};
}

// A message's line ends as one line.
std::string OneLine(std::string text)
{
    // Only CRLF pairs are replaced; a lone LF stays.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, " ");
    return text;
}

} // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << kConvertUsage;
        return 0;
    }
    std::string error;
    const std::optional<ConvertOptions> options = ParseConvertOptions(args, &error);
    if (!options) {
        err << "pel-cli convert: " << error << '\n' << kConvertUsage;
        return kExitBadUsage;
    }
    // Checked before converting, so a refusal leaves the existing files untouched.
    if (const std::string there = ExistingOutput(*options); !there.empty() && !options->force) {
        err << "pel-cli convert: " << Said(ConvertText::AlreadyThere, options->language, {there}) << '\n';
        return kExitFailed;
    }

    std::string failure;
    std::vector<std::string> notices;
    if (options->toAudio) {
        drivers::SimulatedCard card{std::string()};   // the conversion is the card's, with no channel table
        failure = WriteRecordAsAudio(*options->record, options->output, *options->container, options->inUnit, card, &notices);
    } else {
        failure = WriteAudioAsRecord(options->input, options->channel, *options->record, FreshWindowSave(), &notices);
    }
    // Notices are printed before the failure is looked at, so they appear either way.
    for (const std::string& notice : notices)
        err << "pel-cli convert: " << OneLine(notice) << '\n';
    if (!failure.empty()) {
        err << "pel-cli convert: " << options->input << ": " << OneLine(failure) << '\n';
        return kExitFailed;
    }
    out << options->input << " -> " << options->output << '\n';
    // Flushing first lets a failed write show in the stream's state and so in the exit status.
    out.flush();
    return out ? 0 : kExitFailed;
}
