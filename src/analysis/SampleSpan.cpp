#include "analysis/SampleSpan.h"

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

std::string Length(std::int64_t samples, double rate)
{
    return ShortestNumber(static_cast<double>(samples) / rate) + " s";
}

} // namespace

std::optional<SpanSeconds> ParseSpan(std::string_view text, std::string* error)
{
    const std::size_t comma = text.find(',');
    const std::optional<double> from = Seconds(text.substr(0, comma));
    const std::string_view end = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::optional<double> to = end == "end" ? std::nullopt : Seconds(end);
    std::string problem;
    if (!from || comma == std::string_view::npos || (end != "end" && !to))
        problem = "--span: expected T0,T1 in seconds from the file's start, e.g. 60,70 (or T0,end): ";
    else if (*from < 0.0)
        problem = "--span: T0 must be 0 or more: ";
    else if (to && *to <= *from)
        problem = "--span: T1 must be after T0: ";
    else
        return SpanSeconds{*from, to};
    *error = problem + std::string(text);
    return std::nullopt;
}

std::optional<SampleSpan> SpanIn(const SpanSeconds& span, double rate, std::int64_t total, std::string* error)
{
    const auto first = static_cast<std::int64_t>(std::llround(span.from * rate));
    const std::int64_t end = span.to ? static_cast<std::int64_t>(std::llround(*span.to * rate)) : total;
    if (first >= total)
        *error = "--span: T0 " + ShortestNumber(span.from) + " s is past the end of the file (" + Length(total, rate)
            + ")";
    else if (end > total)
        *error = "--span: T1 " + ShortestNumber(*span.to) + " s is past the end of the file (" + Length(total, rate)
            + "); T0,end ends at its end";
    else if (end - first < kColumns)
        *error = "--span: " + Length(end - first, rate) + " holds " + std::to_string(end - first)
            + " samples; a span takes at least 500, one a column";
    else
        return SampleSpan{first, end - first};
    return std::nullopt;
}

} // namespace analysis
