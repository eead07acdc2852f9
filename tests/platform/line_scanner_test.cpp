// The two ways of reading a number out of a line: the longest number at the
// position (the record's parameter line) and a number that fills its word
// (the settings line), and the words and the rest of the line around them.

#include "platform/text/LineScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using platform::LineScanner;

TEST(LineScanner, APrefixNumberLeavesWhatFollowsForTheNextRead)
{
    // Double skips the blanks and stops at the comma, which Literal takes. Int then accepts "+3",
    // skips the space and reads 7, stopping at the 'a' where Word goes on.
    LineScanner in(" \t12.5,+3 7abc");
    EXPECT_EQ(in.Double(), 12.5);
    EXPECT_TRUE(in.Literal(','));
    EXPECT_EQ(in.Int(), 3);
    EXPECT_EQ(in.Int(), 7);
    EXPECT_EQ(in.Word(), std::optional<std::string_view>("abc"));
    EXPECT_EQ(in.Word(), std::nullopt);
}

TEST(LineScanner, ALiteralSkipsNoWhiteSpace)
{
    // After the 1 the scanner stands on the space, so the comma behind it does not match.
    LineScanner in("1 ,");
    EXPECT_EQ(in.Int(), 1);
    EXPECT_FALSE(in.Literal(','));
}

TEST(LineScanner, RefusedPrefixNumbers)
{
    struct Case {
        const char* name;
        std::string_view text;
    };
    // One sign is the most a number may have, and 2147483648 is one more than the largest int.
    const Case cases[] = {
        {"plus then minus", "+-7"},
        {"beyond int", "2147483648"},
        {"no digits", "x1"},
        {"only a sign", "+"},
        {"only white space", " \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineScanner in(c.text);
        EXPECT_EQ(in.Int(), std::nullopt);
    }
    LineScanner negative("-2147483648");
    // Written as a difference because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(negative.Int(), -2147483647 - 1);
}

TEST(LineScanner, AWordNumberMustFillItsWord)
{
    LineScanner in("\n+3 1e2 0.05");
    EXPECT_EQ(in.WordInt(), 3);
    EXPECT_EQ(in.WordDouble(), 100.0);
    EXPECT_EQ(in.WordDouble(), 0.05);
    // All three words are used up, and the end of the text gives nullopt.
    EXPECT_EQ(in.WordInt(), std::nullopt);

    struct Case {
        const char* name;
        std::string_view text;
    };
    // Int would stop after the 12 in the first two rows; WordInt refuses them because the word
    // goes on. In "+ 5" the word is the sign alone.
    const Case refused[] = {
        {"letters after the digits", "12abc"},
        {"comma after the digits", "12,"},
        {"beyond int", "3000000000"},
        {"only a sign", "+ 5"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        LineScanner word(c.text);
        EXPECT_EQ(word.WordInt(), std::nullopt);
    }
}

TEST(LineScanner, TheRestOfTheLineKeepsACarriageReturnOnlyAtTheEnd)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<std::string_view> rest;
    };
    // A CR is dropped just where an LF follows it. White space before the text is skipped, and a
    // line with nothing else gives nullopt, not an empty view.
    const Case cases[] = {
        {"CR LF ends the line", "  a b\r\nnext", "a b"},
        {"LF ends the line", "a b\nnext", "a b"},
        {"CR at the end is data", " a\r", "a\r"},
        {"only white space", "   \n ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineScanner in(c.text);
        EXPECT_EQ(in.RestOfLine(), c.rest);
        // Even with "next" behind the line feed, nothing more is read: the scanner stays within
        // its one line.
        EXPECT_EQ(in.Word(), std::nullopt);
    }
}

} // namespace
