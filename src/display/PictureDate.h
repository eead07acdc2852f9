#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// A fixed date and time for the pictures' date line, so that pictures made
// twice, or on several machines, are the same bytes.
namespace display {

// "YYYY-MM-DD HH:MM:SS" as written, a day of the calendar, the year 1000 to
// 9999; nothing for any other text.
std::optional<std::tm> ParsePictureDate(std::string_view text);

// The name of the environment variable that reproducible builds share.
inline constexpr char kSourceDateEpoch[] = "SOURCE_DATE_EPOCH";

// SOURCE_DATE_EPOCH's value: whole seconds since 1970-01-01 00:00:00 UTC, as
// the time of day in UTC (a value means the same on every machine, whatever
// its time zone). Unset or empty: no time and no error; anything but
// digits, or a time past the year 9999: no time and the reason.
struct SourceDate {
    std::optional<std::tm> time;
    std::string error;
};
SourceDate SourceDateOf(const char* value);

} // namespace display
