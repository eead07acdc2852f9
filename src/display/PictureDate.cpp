/*
 * Turns two spellings of a moment, a written calendar date and a count of epoch seconds, into a
 * std::tm. Both paths check the whole text before converting, so trailing characters give no time.
 * The written date is taken as it stands, with no time zone applied, while the seconds are broken
 * down in UTC.
 */
#include "display/PictureDate.h"

#include <charconv>

namespace display {

namespace {

// The date line shows the year in four digits.
constexpr int kFirstYear = 1000;
constexpr int kLastYear = 9999;
constexpr long long kLastEpochSecond = 253402300799;   // 9999-12-31 23:59:59 UTC

// A field of exactly `digits` digits at text[at...].
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits)
{
    if (at + digits > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::optional<std::tm> ParsePictureDate(std::string_view text)
{
    constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size())
        return std::nullopt;
    // Only the separators are compared here; a '0' in the shape marks a place that Digits checks
    // afterwards.
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] != '0' && text[i] != kShape[i])
            return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    // The month is tested before the day, so that DaysInMonth is not reached with a month outside
    // its table. Hour, minute and second need no lower bound because Digits accepts no sign.
    if (*year < kFirstYear || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)
        || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    std::tm time{};
    // std::tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    time.tm_year = *year - 1900;
    time.tm_mon = *month - 1;
    time.tm_mday = *day;
    time.tm_hour = *hour;
    time.tm_min = *minute;
    time.tm_sec = *second;
    return time;
}

SourceDate SourceDateOf(const char* value)
{
    const std::string_view text = value ? value : "";
    if (text.empty())
        return {};
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars would accept a leading minus, so "-5" is turned away by this test; a number too
    // large for long long is caught by the error code.
    const bool digitsOnly = text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || seconds > kLastEpochSecond)
        return {std::nullopt, std::string(kSourceDateEpoch) + " must be whole seconds since 1970-01-01 00:00:00 UTC, "
                                  "up to the year " + std::to_string(kLastYear) + ": " + std::string(text)};
    const std::time_t epoch = static_cast<std::time_t>(seconds);
    std::tm time{};
    gmtime_r(&epoch, &time);
    return {time, {}};
}

} // namespace display
