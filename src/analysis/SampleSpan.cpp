/*
 * Turns a time span given as text into a range of samples in two steps. ParseSpan checks what the
 * text alone can show, its form, sign and order; SpanIn then needs the signal's rate and length to
 * round the times to samples and check them against its end.
 */
#include "analysis/SampleSpan.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ShortestNumber.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace analysis {

namespace {

std::optional<double> Seconds(std::string_view text)
{
    const std::optional<double> value = platform::ParseDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string Length(std::int64_t samples, double rate, int language)
{
    return Said(AnalysisText::Seconds, language, {ShortestNumber(static_cast<double>(samples) / rate)});
}

} // namespace

std::optional<SpanSeconds> ParseSpan(std::string_view text, int language, std::string* error)
{
    const std::size_t comma = text.find(',');
    const std::optional<double> from = Seconds(text.substr(0, comma));
    const std::string_view end = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::optional<double> to = end == "end" ? std::nullopt : Seconds(end);
    AnalysisText problem;
    // An absent end is legal only for the word "end", so an end that did not parse is told apart
    // by the text itself. This test comes first because the later ones read *from.
    if (!from || comma == std::string_view::npos || (end != "end" && !to))
        problem = AnalysisText::SpanForm;
    else if (*from < 0.0)
        problem = AnalysisText::SpanNegative;
    else if (to && *to <= *from)
        problem = AnalysisText::SpanOrder;
    else
        return SpanSeconds{*from, to};
    *error = Said(problem, language, {text});
    return std::nullopt;
}

std::optional<SampleSpan> SpanIn(const SpanSeconds& span, double rate, std::int64_t total, int language,
                                 std::string* error)
{
    const auto first = static_cast<std::int64_t>(std::llround(span.from * rate));
    const std::int64_t end = span.to ? static_cast<std::int64_t>(std::llround(*span.to * rate)) : total;
    // A start exactly at the signal's end is refused, an end there is not. At 48000 Hz, 0.01 to
    // 0.02 s is 480 samples and too short: with fewer than kColumns, Hop() would be 0.
    if (first >= total)
        *error = Said(AnalysisText::SpanStartPast, language, {ShortestNumber(span.from), Length(total, rate, language)});
    else if (end > total)
        *error = Said(AnalysisText::SpanEndPast, language, {ShortestNumber(*span.to), Length(total, rate, language)});
    else if (end - first < kColumns)
        *error = Said(AnalysisText::SpanShort, language,
                      {Length(end - first, rate, language), std::to_string(end - first)});
    else
        return SampleSpan{first, end - first};
    return std::nullopt;
}

} // namespace analysis
