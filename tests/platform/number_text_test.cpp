/*
 * Checks the parsers that turn a whole text into a number or into nullopt, with no partial result
 * for text such as "12abc". One table of integers is read in three forms, so a row shows at once
 * where the forms agree and where they part. The tests of doubles add the limits of range and the
 * special values.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace {

using platform::IntegerForm;
using platform::ParseInt;

// An empty optional means that the form refuses the text. The decimal column belongs to ParseInt
// called without a form.
struct IntCase {
    const char* text;
    std::optional<int> decimal;   // kDecimal
    std::optional<int> profile;   // kProfileInteger
    std::optional<int> flag;      // kFlagInteger
};

// Keeps the table's columns narrow; it converts to an empty optional<int>.
constexpr std::nullopt_t no = std::nullopt;

// Each row as the three callers' forms read it; the forms differ only in
// '+', hex and whether hex may fill all 32 bits.
const IntCase kIntCases[] = {
    {"0", 0, 0, 0},
    {"12", 12, 12, 12},
    {"-7", -7, -7, -7},
    {"007", 7, 7, 7},
    {"-0", 0, 0, 0},
    {"+5", no, no, 5},
    {"+-5", no, no, no},
    {"-+5", no, no, no},
    {"--5", no, no, no},
    {"2147483647", INT_MAX, INT_MAX, INT_MAX},
    {"-2147483648", INT_MIN, INT_MIN, INT_MIN},
    {"2147483648", no, no, no},
    {"-2147483649", no, no, no},
    {"99999999999999999999999", no, no, no},
    {"0x1F", no, 31, 31},
    {"0XfF", no, 255, 255},
    {"-0x10", no, -16, -16},
    {"+0x10", no, no, 16},
    {"0x7FFFFFFF", no, INT_MAX, INT_MAX},
    {"0x80000000", no, INT_MIN, no},
    {"0xFFFFFFFF", no, -1, no},
    {"0x100000000", no, no, no},
    {"-0x80000000", no, INT_MIN, INT_MIN},
    {"-0x80000001", no, no, no},
    {"0x", no, no, no},
    {"0x-5", no, no, no},
    {"0x+5", no, no, no},
    {"0xg", no, no, no},
    {"1F", no, no, no},
    {"", no, no, no},
    {"-", no, no, no},
    {"+", no, no, no},
    {" 1", no, no, no},
    {"1 ", no, no, no},
    {"1 2", no, no, no},
    {"12abc", no, no, no},
    {"1.5", no, no, no},
};

TEST(ParseInt, EachFormTakesItsSpellingsAndNoMore)
{
    // The rows around 0x80000000 part the two hex forms: the profile form takes the 32 bits as
    // they are and gives INT_MIN, while the flag form refuses a value above INT_MAX. With a minus
    // sign the same digits are exactly INT_MIN, so both take them.
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(ParseInt(c.text), c.decimal) << "decimal: \"" << c.text << '"';
        EXPECT_EQ(ParseInt(c.text, platform::kProfileInteger), c.profile) << "profile: \"" << c.text << '"';
        EXPECT_EQ(ParseInt(c.text, platform::kFlagInteger), c.flag) << "flag: \"" << c.text << '"';
    }
}

// Only the text given is read, not what follows it in memory.
TEST(ParseInt, ReadsNoFurtherThanTheView)
{
    // The digits go on after the view's end, so a parser that looked for a terminating null would
    // return 123456 and not 123.
    const std::string line = "123456";
    EXPECT_EQ(ParseInt(std::string_view(line).substr(0, 3)), 123);
    EXPECT_EQ(ParseInt(std::string_view(line).substr(0, 0)), std::nullopt);
}

TEST(ParseDouble, WholeTextOrNothing)
{
    // The expected values are all exact in binary, so they can be compared with ==. 1e999 is
    // beyond a double's range and gives nullopt, not infinity.
    struct Case {
        const char* text;
        std::optional<double> expected;
    } const cases[] = {
        {"0", 0.0}, {"2.5", 2.5}, {"-0.25", -0.25}, {"1e3", 1000.0}, {".5", 0.5}, {"7", 7.0},
        {"", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"1,5", std::nullopt}, {"2.5dB", std::nullopt}, {"1e999", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ParseDouble(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParseDouble, InfinityAndNanAreNumbersForTheCallerToJudge)
{
    // Spelled out, infinity is a value and not a refusal, so a caller that needs a finite number
    // has to check for it.
    const std::optional<double> inf = platform::ParseDouble("inf");
    ASSERT_TRUE(inf.has_value());
    EXPECT_TRUE(std::isinf(*inf));
    const std::optional<double> nan = platform::ParseDouble("nan");
    ASSERT_TRUE(nan.has_value());
    // NaN is unequal even to itself, so a comparison with an expected value could not succeed.
    EXPECT_TRUE(std::isnan(*nan));
}

} // namespace
