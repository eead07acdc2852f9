/*
 * Checks how a picture's date is obtained, from a written date and from the seconds in
 * SOURCE_DATE_EPOCH. Both ways end in a calendar time, which the tests compare as the date line
 * that DateTimeText makes of it. Refused text gives no time, and for the variable an error message
 * as well, while an unset or empty variable gives neither. The last test changes the process's
 * environment and clock, so its steps depend on their order.
 */
#include "display/Labels.h"
#include "display/PictureDate.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

std::string Shown(const std::tm& time) { return display::DateTimeText(time); }

// The name labels the test, text is what gets parsed.
struct DateCase {
    const char* name;
    const char* text;
    const char* shown;   // the date line; null: refused
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class PictureDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(PictureDate, IsADayOfTheCalendarAsWritten)
{
    const DateCase& c = GetParam();
    const std::optional<std::tm> time = display::ParsePictureDate(c.text);
    if (!c.shown) {
        // The message is evaluated only when the check fails, that is, when a time is there, so an
        // empty optional is never dereferenced.
        EXPECT_FALSE(time) << Shown(*time);
        return;
    }
    // Must be an ASSERT, as the next line dereferences the time.
    ASSERT_TRUE(time);
    EXPECT_EQ(Shown(*time), c.shown);
}

// The year 2000 is a leap year because 400 divides it, 1900 is not. The form is as strict as the
// calendar: "+3" fills the two places of a month and would pass a number parser that takes signs,
// yet it is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, PictureDate,
    ::testing::Values(
        DateCase{"Plain", "2024-03-05 09:08:07", "日期：2024-03-05      时间：09:08:07"},
        DateCase{"LeapDay", "2000-02-29 23:59:59", "日期：2000-02-29      时间：23:59:59"},
        DateCase{"FirstYear", "1000-01-01 00:00:00", "日期：1000-01-01      时间：00:00:00"},
        DateCase{"LastYear", "9999-12-31 23:59:59", "日期：9999-12-31      时间：23:59:59"},
        DateCase{"NoLeapDayInACentury", "1900-02-29 00:00:00", nullptr},
        DateCase{"NoLeapDayInAnOddYear", "2023-02-29 00:00:00", nullptr},
        DateCase{"April31", "2024-04-31 00:00:00", nullptr},
        DateCase{"Month13", "2024-13-01 00:00:00", nullptr},
        DateCase{"Day0", "2024-01-00 00:00:00", nullptr},
        DateCase{"Hour24", "2024-01-01 24:00:00", nullptr},
        DateCase{"Minute60", "2024-01-01 00:60:00", nullptr},
        DateCase{"Second60", "2024-01-01 00:00:60", nullptr},
        DateCase{"YearOf3Digits", "0999-01-01 00:00:00", nullptr},
        DateCase{"NoTime", "2024-03-05", nullptr},
        DateCase{"TAsSeparator", "2024-03-05T09:08:07", nullptr},
        DateCase{"OneDigitFields", "2024-3-5 9:08:07", nullptr},
        DateCase{"Signed", "2024-+3-05 09:08:07", nullptr},
        DateCase{"TrailingText", "2024-03-05 09:08:07Z", nullptr},
        DateCase{"Empty", "", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// A missing time and an error are separate results: unset and empty have no time but are no error.
struct EpochCase {
    const char* name;
    const char* value;   // null: unset
    const char* shown;   // null: no time
    bool error;
};

void PrintTo(const EpochCase& c, std::ostream* os) { *os << c.name; }

class SourceDateEpoch : public ::testing::TestWithParam<EpochCase> {};

TEST_P(SourceDateEpoch, IsSecondsSince1970InUtc)
{
    const EpochCase& c = GetParam();
    const display::SourceDate date = display::SourceDateOf(c.value);
    // Checked before the branch, so cases without a time have their error tested too.
    EXPECT_EQ(!date.error.empty(), c.error) << date.error;
    if (!c.shown) {
        EXPECT_FALSE(date.time) << Shown(*date.time);
        return;
    }
    ASSERT_TRUE(date.time);
    EXPECT_EQ(Shown(*date.time), c.shown);
}

// 1735787045 is 97445 seconds into 2025, one day and 11045 seconds, hence 2 January 03:04:05. The
// last second of 9999 needs more than 32 bits, and the next one is an error; the longest value
// does not fit in 64 bits either.
INSTANTIATE_TEST_SUITE_P(
    Values, SourceDateEpoch,
    ::testing::Values(EpochCase{"Unset", nullptr, nullptr, false},
                      EpochCase{"Empty", "", nullptr, false},
                      EpochCase{"Zero", "0", "日期：1970-01-01      时间：00:00:00", false},
                      EpochCase{"ADay", "1735787045", "日期：2025-01-02      时间：03:04:05", false},
                      EpochCase{"LeapDayEnd", "951868799", "日期：2000-02-29      时间：23:59:59", false},
                      EpochCase{"LastSecond", "253402300799", "日期：9999-12-31      时间：23:59:59", false},
                      EpochCase{"PastTheYear9999", "253402300800", nullptr, true},
                      EpochCase{"Negative", "-1", nullptr, true},
                      EpochCase{"Plus", "+5", nullptr, true},
                      EpochCase{"Blank", " 5", nullptr, true},
                      EpochCase{"Fraction", "5.5", nullptr, true},
                      EpochCase{"Word", "yesterday", nullptr, true},
                      EpochCase{"TooLong", "99999999999999999999999", nullptr, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SourceDateEpoch, TheErrorNamesTheVariableAndTheValue)
{
    // Starts with digits, so a parser that stops at the first other character would wrongly read
    // 12.
    const display::SourceDate date = display::SourceDateOf("12a");
    EXPECT_NE(date.error.find("SOURCE_DATE_EPOCH"), std::string::npos) << date.error;
    EXPECT_NE(date.error.find("12a"), std::string::npos) << date.error;
}

// Every picture of the module (export, print) takes the clock from here.
TEST(SourceDateEpoch, StandsForTheClockWhenItHoldsATime)
{
    display::SetLocalClock(nullptr);
    {
        // The block bounds the setting, so the checks after it do not read this value.
        const ScopedEnv epoch("SOURCE_DATE_EPOCH", "1735787045");
        EXPECT_EQ(Shown(display::CurrentLocalTime()), "日期：2025-01-02      时间：03:04:05");
    }
    {
        // A value that cannot be read must not stop the picture: the clock is used instead.
        const ScopedEnv bad("SOURCE_DATE_EPOCH", "soon");
        // tm_year counts from 1900, so above 120 means 2021 or later.
        EXPECT_GT(display::CurrentLocalTime().tm_year, 120);
    }
    EXPECT_GT(display::CurrentLocalTime().tm_year, 120);
}

} // namespace
