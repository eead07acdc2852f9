/*
 * Works out the decibel corrections that depend on frequency: a weighting curve from its formula,
 * and a sensor's deviation from a table of points read from text. Read loads a file and hands its
 * content to Parse, which splits each line into fields, keeps the first two as a point and gives
 * up at the first frequency that is not positive or not rising. DeviationDb's search and
 * logarithms rest on that order. A failure gives no value and writes its reason to *error, which
 * must not be null.
 */
#include "analysis/LevelCorrections.h"

#include "analysis/AnalysisTexts.h"
#include "platform/files/FileAccess.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

double Square(double x) { return x * x; }

// The curves' responses as gains, before the normalisation to 1 kHz.
double AGain(double f)
{
    const double f2 = f * f;
    return Square(12194.0) * f2 * f2
        / ((f2 + Square(20.6)) * std::sqrt((f2 + Square(107.7)) * (f2 + Square(737.9))) * (f2 + Square(12194.0)));
}
double CGain(double f)
{
    const double f2 = f * f;
    return Square(12194.0) * f2 / ((f2 + Square(20.6)) * (f2 + Square(12194.0)));
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }

// The fields of a line, separated by any run of separators.
std::vector<std::string_view> Fields(std::string_view line)
{
    // The views point into the caller's text and are valid only as long as it is. Empty columns
    // vanish: "100,,5" gives the two fields 100 and 5.
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at]))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !IsSeparator(line[end]))
            ++end;
        // Separators at the end of a line leave end equal to at, and no empty field is added.
        if (end > at)
            fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// Infinity and NaN count as no number: a NaN would pass both order checks in Parse, since its
// comparisons are false.
std::optional<double> FiniteNumber(std::string_view text)
{
    const std::optional<double> value = platform::ParseDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

} // namespace

std::optional<double> WeightingDb(Weighting weighting, double hz)
{
    // Comes before the test of hz, as Z is 0 dB even at 0 Hz, where A and C have no value.
    if (weighting == Weighting::Z)
        return 0.0;
    if (hz <= 0.0)
        return std::nullopt;
    // The division puts 0 dB at 1 kHz: AGain(1000) is about 0.794, so the raw curve is raised by
    // some 2 dB.
    if (weighting == Weighting::A)
        return 20.0 * std::log10(AGain(hz) / AGain(1000.0));
    return 20.0 * std::log10(CGain(hz) / CGain(1000.0));
}

std::optional<Calibration> Calibration::Parse(std::string_view text, int language, std::string* error)
{
    Calibration calibration;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> fields = Fields(text.substr(start, end - start));
        start = end + 1;
        // Skipped lines count too, so that a message gives the line's place in the whole text.
        ++lineNumber;
        const std::optional<double> hz = fields.empty() ? std::nullopt : FiniteNumber(fields[0]);
        const std::optional<double> db = fields.size() < 2 ? std::nullopt : FiniteNumber(fields[1]);
        if (!hz || !db)
            continue;
        const std::string line = std::to_string(lineNumber);
        if (*hz <= 0.0) {
            *error = Said(AnalysisText::CalibrationLine, language, {line, Said(AnalysisText::CalibrationAtZero, language)});
            return std::nullopt;
        }
        // An equal frequency is refused like a falling one, so the points rise strictly.
        if (!calibration.m_points.empty() && *hz <= calibration.m_points.back().first) {
            *error = Said(AnalysisText::CalibrationLine, language,
                          {line, Said(AnalysisText::CalibrationFalling, language)});
            return std::nullopt;
        }
        calibration.m_points.emplace_back(*hz, *db);
    }
    if (calibration.m_points.empty()) {
        *error = Said(AnalysisText::CalibrationEmpty, language);
        return std::nullopt;
    }
    return calibration;
}

std::optional<Calibration> Calibration::Read(const std::string& path, int language, std::string* error)
{
    // A response of some thousand lines is a few hundred KB: 16 MB is no calibration file.
    constexpr std::size_t kLargest = 16u << 20;
    const platform::ReadResult read = platform::ReadRegularFile(path, kLargest);
    if (!read.content) {
        *error = Said(AnalysisText::CalibrationFile, language,
                      {path, read.failure == platform::ReadFailure::TooLarge
                                 ? Said(AnalysisText::CalibrationTooLarge, language)
                                 : platform::SystemErrorText(read.error)});
        return std::nullopt;
    }
    std::optional<Calibration> calibration = Parse(*read.content, language, error);
    // Parse's message, which names only the line, goes into the new one beside the path.
    if (!calibration)
        *error = Said(AnalysisText::CalibrationIn, language, {path, *error});
    return calibration;
}

double Calibration::DeviationDb(double hz) const
{
    // Needs at least one point, which Parse ensures. The two end tests also keep hz of 0 or below
    // from the logarithm, and leave the search a point on either side.
    if (hz <= m_points.front().first)
        return m_points.front().second;
    if (hz >= m_points.back().first)
        return m_points.back().second;
    const auto above = std::upper_bound(m_points.begin(), m_points.end(), hz,
                                        [](double f, const std::pair<double, double>& p) { return f < p.first; });
    const auto below = above - 1;
    // With points (100 Hz, 0 dB) and (1000 Hz, 2 dB), 316.2 Hz lies halfway on the log scale:
    // share is 0.5 and the result 1 dB.
    const double share = std::log(hz / below->first) / std::log(above->first / below->first);
    return below->second + share * (above->second - below->second);
}

} // namespace analysis
