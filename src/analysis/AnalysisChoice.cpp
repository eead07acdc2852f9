/*
 * Reads analysis options into an AnalysisChoice, refuses those that cannot hold, and writes a
 * choice back as a line of options. The checks come in three steps: SetChoice judges one value by
 * itself, ChoiceProblem judges the values against each other once all are set, and EndsAt judges
 * the frequencies once the sample rate is known. ParseChoiceText runs the first two itself; a
 * caller of SetChoice has to call ChoiceProblem after its last option. A refusal writes through
 * the error pointer unchecked, so it must not be null.
 */
#include "analysis/AnalysisChoice.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ShortestNumber.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

constexpr int kFewestPoints = 64;
constexpr int kMostPoints = 65536;
constexpr int kShortestFrame = 16;
constexpr double kLowestLogHz = 20.0;   // where the non-linear scales start by default

// One table serves both directions, SetWord from word to kind and WordOf back, so a new kind needs
// its row in the table.
template <typename Kind>
struct Word {
    Kind kind;
    const char* word;
};
constexpr Word<FrequencyScale> kScales[] = {
    {FrequencyScale::Linear, "linear"}, {FrequencyScale::Log, "log"},
    {FrequencyScale::Mel, "mel"}, {FrequencyScale::Erb, "erb"}};
constexpr Word<LevelKind> kLevels[] = {{LevelKind::Db, "db"}, {LevelKind::Dbfs, "dbfs"}, {LevelKind::Psd, "psd"}};
constexpr Word<Weighting> kWeightings[] = {{Weighting::A, "a"}, {Weighting::C, "c"}, {Weighting::Z, "z"}};
constexpr Word<ProfileKind> kProfiles[] = {
    {ProfileKind::Cursor, "cursor"}, {ProfileKind::Mean, "mean"}, {ProfileKind::Max, "max"}};

// Matches the whole word, case included, and leaves kind alone when nothing fits. The refusal
// lists the table in its order, for the scales as linear|log|mel|erb.
template <typename Kind, std::size_t N>
bool SetWord(Kind& kind, const Word<Kind> (&words)[N], std::string_view option, std::string_view value,
             int language, std::string* error)
{
    for (const Word<Kind>& w : words)
        if (value == w.word) {
            kind = w.kind;
            return true;
        }
    std::string expected;
    for (const Word<Kind>& w : words)
        expected += (expected.empty() ? "" : "|") + std::string(w.word);
    *error = Said(AnalysisText::ExpectedWord, language, {option, expected, value});
    return false;
}

template <typename Kind, std::size_t N>
const char* WordOf(Kind kind, const Word<Kind> (&words)[N])
{
    for (const Word<Kind>& w : words)
        if (w.kind == kind)
            return w.word;
    return "";
}

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, 96 & 95 is 64. The test for n > 0 is needed
// because 0 would pass as well.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool SetHz(std::optional<double>& hz, std::string_view option, std::string_view value, int language,
           std::string* error)
{
    const std::optional<double> parsed = platform::ParseDouble(value);
    // NaN compares false with everything, so the < 0.0 test alone would let it through.
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0.0) {
        *error = Said(AnalysisText::ExpectedHz, language, {option, value});
        return false;
    }
    hz = *parsed;
    return true;
}

bool IsClassicWindow(const WindowShape& window)
{
    return window.kind == WindowFunction::Rect || window.kind == WindowFunction::Hann
        || window.kind == WindowFunction::Hamming || window.kind == WindowFunction::Blackman;
}

} // namespace

bool AnalysisChoice::KeepsClassicColumns() const
{
    // Frame() is compared by value, so --frame 1024 is still classic, while a hop given at all is
    // not, even one equal to the spread.
    return fft == kFrame && Frame() == kFrame && !hop && IsClassicWindow(window);
}

bool AnalysisChoice::KeepsClassicPicture() const
{
    // Ends given at all count as a change, --fmin 0 included.
    return KeepsClassicColumns() && scale == FrequencyScale::Linear && !fmin && !fmax && level == LevelKind::Db
        && weighting == Weighting::Z && calibration.empty();
}

bool IsChoiceOption(std::string_view option)
{
    return std::find(std::begin(kChoiceOptions), std::end(kChoiceOptions), option) != std::end(kChoiceOptions);
}

// Stores a value only after it has passed, so a refusal leaves the choice as it was; an option
// given twice keeps its last value.
bool SetChoice(AnalysisChoice& choice, std::string_view option, std::string_view value, int language,
               std::string* error)
{
    if (option == "--fft") {
        const std::optional<int> n = platform::ParseInt(value);
        if (!n || !IsPowerOfTwo(*n) || *n < kFewestPoints || *n > kMostPoints) {
            *error = Said(AnalysisText::FftPoints, language, {value});
            return false;
        }
        choice.fft = *n;
    } else if (option == "--frame") {
        const std::optional<int> length = platform::ParseInt(value);
        // No upper limit here: --fft may still follow and change what is allowed, so ChoiceProblem
        // compares the two.
        if (!length || *length < kShortestFrame) {
            *error = Said(AnalysisText::FrameSamples, language, {value});
            return false;
        }
        choice.frame = *length;
    } else if (option == "--hop") {
        const std::optional<int> hop = platform::ParseInt(value);
        if (!hop || *hop < 1) {
            *error = Said(AnalysisText::HopSamples, language, {value});
            return false;
        }
        choice.hop = *hop;
    } else if (option == "--window") {
        std::string why;
        const std::optional<WindowShape> shape = WindowShapeNamed(value, language, &why);
        if (!shape) {
            *error = Said(AnalysisText::OptionSays, language, {option, why});
            return false;
        }
        choice.window = *shape;
    } else if (option == "--scale") {
        return SetWord(choice.scale, kScales, option, value, language, error);
    } else if (option == "--fmin") {
        return SetHz(choice.fmin, option, value, language, error);
    } else if (option == "--fmax") {
        return SetHz(choice.fmax, option, value, language, error);
    } else if (option == "--level") {
        return SetWord(choice.level, kLevels, option, value, language, error);
    } else if (option == "--weighting") {
        return SetWord(choice.weighting, kWeightings, option, value, language, error);
    } else if (option == "--calibration") {
        if (value.empty()) {
            *error = Said(AnalysisText::CalibrationMissing, language);
            return false;
        }
        choice.calibration = value;
    } else if (option == "--profile") {
        return SetWord(choice.profile, kProfiles, option, value, language, error);
    } else {
        *error = Said(AnalysisText::UnknownOption, language, {option});
        return false;
    }
    return true;
}

std::optional<std::string> ChoiceProblem(const AnalysisChoice& choice, int language)
{
    if (choice.Frame() > choice.fft)
        return Said(AnalysisText::FrameOverFft, language, {std::to_string(choice.Frame()), std::to_string(choice.fft)});
    // One end given alone passes here; EndsAt compares it with the default of the other.
    if (choice.fmin && choice.fmax && *choice.fmin >= *choice.fmax)
        return Said(AnalysisText::FminOverFmax, language, {ShortestNumber(*choice.fmin), ShortestNumber(*choice.fmax)});
    // Zero has no logarithm; without an fmin, EndsAt starts this scale at 20 Hz or higher.
    if (choice.scale == FrequencyScale::Log && choice.fmin && *choice.fmin <= 0.0)
        return Said(AnalysisText::LogFmin, language, {ShortestNumber(*choice.fmin)});
    return std::nullopt;
}

std::optional<FrequencyEnds> EndsAt(const AnalysisChoice& choice, double sampleRate, int language,
                                    std::string* error)
{
    // Divided by kFrame and not by choice.fft, so a longer transform keeps the same top: at 44100
    // Hz it is 406 * 44100 / 1024, about 17485 Hz.
    const double topLine = (kLines - 1) * sampleRate / kFrame;
    // At 44100 Hz the first bin of 1024 points is about 43 Hz and is taken; with 4096 points it is
    // about 10.8 Hz, and 20 Hz is taken instead.
    const double lowest = choice.scale == FrequencyScale::Linear ? 0.0
                                                                   : std::max(sampleRate / choice.fft, kLowestLogHz);
    const FrequencyEnds ends{choice.fmin.value_or(lowest), choice.fmax.value_or(topLine)};
    if (ends.fmax > sampleRate / 2.0) {
        *error = Said(AnalysisText::FmaxOverNyquist, language,
                      {ShortestNumber(ends.fmax), ShortestNumber(sampleRate / 2.0)});
        return std::nullopt;
    }
    // Catches one given end against the other's default: at 8000 Hz the default top is 3171.875
    // Hz, so --fmin 3500 alone is refused.
    if (ends.fmin >= ends.fmax) {
        *error = Said(AnalysisText::FminOverFmaxHz, language, {ShortestNumber(ends.fmin), ShortestNumber(ends.fmax)});
        return std::nullopt;
    }
    return ends;
}

std::string ChoiceText(const AnalysisChoice& choice)
{
    const AnalysisChoice defaults;
    std::string text;
    const auto add = [&](const char* option, const std::string& value) {
        text += (text.empty() ? "" : " ") + std::string(option) + " " + value;
    };
    if (choice.fft != defaults.fft)
        add("--fft", std::to_string(choice.fft));
    // Frame and hop are written whenever they are set, even at a value that changes nothing, for a
    // set optional does not equal an empty one and the text must give back an equal choice.
    if (choice.frame)
        add("--frame", std::to_string(*choice.frame));
    if (choice.hop)
        add("--hop", std::to_string(*choice.hop));
    if (choice.window != defaults.window)
        add("--window", WindowShapeText(choice.window));
    if (choice.scale != defaults.scale)
        add("--scale", WordOf(choice.scale, kScales));
    if (choice.fmin)
        add("--fmin", ShortestNumber(*choice.fmin));
    if (choice.fmax)
        add("--fmax", ShortestNumber(*choice.fmax));
    if (choice.level != defaults.level)
        add("--level", WordOf(choice.level, kLevels));
    if (choice.weighting != defaults.weighting)
        add("--weighting", WordOf(choice.weighting, kWeightings));
    if (choice.profile != defaults.profile)
        add("--profile", WordOf(choice.profile, kProfiles));
    // Last, for the file's name is the rest of the line, spaces and all.
    if (!choice.calibration.empty())
        add("--calibration", choice.calibration);
    return text;
}

std::optional<AnalysisChoice> ParseChoiceText(std::string_view text, int language, std::string* error)
{
    AnalysisChoice choice;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t optionEnd = text.find(' ', at);
        // Without a space the option is all the rest, and the test below refuses it for want of a
        // value. A doubled space between options gives an empty option, refused too.
        const std::string_view option = text.substr(at, optionEnd - at);
        if (optionEnd == std::string_view::npos || !IsChoiceOption(option)) {
            *error = Said(AnalysisText::OptionAndValue, language, {text.substr(at)});
            return std::nullopt;
        }
        const std::size_t valueEnd = option == "--calibration" ? text.size() : text.find(' ', optionEnd + 1);
        // With no further space valueEnd is npos, and substr cuts the oversized count at the end
        // of the text. In "--hop 512 --scale log" the first value is substr(6, 3), the next option
        // starts at 10 and the last value runs from 18 to the end.
        const std::string_view value = text.substr(optionEnd + 1, valueEnd - optionEnd - 1);
        if (!SetChoice(choice, option, value, language, error))
            return std::nullopt;
        at = valueEnd == std::string_view::npos ? text.size() : valueEnd + 1;
    }
    if (const std::optional<std::string> problem = ChoiceProblem(choice, language)) {
        *error = *problem;
        return std::nullopt;
    }
    return choice;
}

} // namespace analysis
