#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {

TEST(Text, KnownCharactersConvertBothWays)
{
    struct Case { std::string utf8, gbk; };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII 0-9", "plain ASCII 0-9"},
        {"μPa", "\xA6\xCC" "Pa"},
        {"语图分析", "\xD3\xEF\xCD\xBC\xB7\xD6\xCE\xF6"},
        {"进行分析\r\n", "\xBD\xF8\xD0\xD0\xB7\xD6\xCE\xF6\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(Text, InvalidGbkBecomesQuestionMarksAndTheRestIsKept)
{
    // The literals are split after \xFF because b is a hex digit and would otherwise be read as
    // part of the escape.
    struct Case { std::string gbk, utf8; };
    const Case cases[] = {
        {"a\xFF" "b", "a?b"},                    // not a GBK byte
        {"\xD3\x20x", "? x"},                     // lead byte without a trail byte
        {"\xA2\xA0" "b", "?b"},                   // a pair without a character
        {"ab\xD3", "ab?"},                        // cut off at the end
        {"\xFF\xFF\xD3\xEF", "??语"},
        {"\x80", "€"},                            // as code page 936 has it
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
}

TEST(Text, Utf8WithoutGbkFormBecomesOneQuestionMarkPerCharacter)
{
    // The count follows characters, not bytes: the four bytes of the emoji give one question mark,
    // and so do the two bytes \xE8\xAF before b.
    struct Case { std::string utf8, gbk; };
    const Case cases[] = {
        {"a\xFF" "b", "a?b"},
        {"😀x", "?x"},                            // a character GBK lacks
        {"a\xE8\xAF", "a?"},                      // cut off at the end
        {"\xE8\xAF" "b语", "?b\xD3\xEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
}

TEST(Text, LongTextConvertsWhole)
{
    std::string utf8;
    for (int i = 0; i < 2000; ++i)
        utf8 += "语图分析 ";
    const std::string gbk = Utf8ToGbk(utf8);
    // One repetition is four two-byte characters and a space, 9 bytes in GBK, so 18000 in all.
    EXPECT_EQ(gbk.size(), 2000u * 9);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Text, NextCodePointDecodesAndSkipsMalformedSequences)
{
    // The length is how far the position moves: \xE8\xAF before A is skipped as one unit of 2
    // bytes and A is left for the next call.
    struct Case { std::string text; char32_t codepoint; std::size_t length; };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", U'é', 2},
        {"语", U'语', 3},
        {"😀", U'😀', 4},
        {"\xFF", 0xFFFD, 1},
        {"\x80", 0xFFFD, 1},                      // stray continuation byte
        {"\xC0\x80", 0xFFFD, 1},                  // overlong
        {"\xE0\x80\x80", 0xFFFD, 1},              // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},              // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1},          // above U+10FFFF
        {"\xE8\xAF", 0xFFFD, 2},                  // cut off
        {"\xE8\xAF" "A", 0xFFFD, 2},
        {"\xF0\x9F\x98" "A", 0xFFFD, 3},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(NextCodePoint(c.text, pos), c.codepoint) << testing::PrintToString(c.text);
        EXPECT_EQ(pos, c.length) << testing::PrintToString(c.text);
    }
}

// Whether this process has loaded the system's GBK converter module.
bool GbkModuleLoaded()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("gconv/GBK.so") != std::string::npos)
            return true;
    return false;
}

// Text of ASCII alone reads the same in GBK and UTF-8, and converting it,
// or asking whether GBK has it, loads no converter: in a process of its
// own, as a picture whose unit is "mV" does. Text beyond ASCII does load it.
TEST(TextDeathTest, AsciiTextNeedsNoConverter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool same = GbkToUtf8("mV 20 Pa") == "mV 20 Pa" && Utf8ToGbk("dB(A) 0-9") == "dB(A) 0-9"
                && IsGbkText("Hz") && GbkToUtf8("") == "";
            std::exit(same && !GbkModuleLoaded() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            const bool converted = Utf8ToGbk("语图") == "\xD3\xEF\xCD\xBC";
            std::exit(converted && GbkModuleLoaded() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace platform
