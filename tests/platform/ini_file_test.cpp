/*
 * Exercises IniFile from parsing to saving: section and key lookups that ignore letter case,
 * integers in decimal and hex, changes made in memory, and input that must be turned away. The
 * fixture gives a test its own temporary folder, where Write puts exact bytes for Load to parse
 * and Read fetches the exact bytes that Save left. Tests of a refused load set a value first, so
 * that an empty profile afterwards shows that Load cleared it.
 */
#include "platform/files/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

class IniFileTest : public testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        // The name is fixed, so a second Write in one test would replace the first file.
        const std::string path = (m_dir / "profile.ini").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load opens the path. Binary mode keeps CR LF and LF as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempDir m_temp;
    // Declared after m_temp because members are initialised in order of declaration, and this one
    // asks m_temp for its path.
    const std::filesystem::path m_dir = m_temp.Path();
};

// Mixes what a parser has to tell apart: both comment signs, a key before the first section,
// blanks around names and values, CR LF and LF endings, a line without '=', an empty value and a
// repeated key.
const char* const kProfile =
    "; colours of the analysis window\r\n"
    "top=ignored\r\n"
    "[Settings]\r\n"
    "  clrBk = 0x00FF00 \r\n"
    "# another comment\r\n"
    "clrText=255\r\n"
    "caption = 语图 分析 \r\n"
    "\r\n"
    "not a pair\r\n"
    "[ other ]\n"
    "empty=\n"
    "clrText=1\n"
    "clrText=2\n";

TEST_F(IniFileTest, ReadsSectionsKeysAndValues)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(Write(kProfile)));
    EXPECT_EQ(ini.Get("Settings", "clrBk"), "0x00FF00");
    EXPECT_EQ(ini.Get("SETTINGS", "CLRBK"), "0x00FF00");
    EXPECT_EQ(ini.Get("settings", "caption"), "语图 分析");
    // A key with nothing after '=' is present with an empty value, unlike an absent key, which
    // gives nullopt.
    EXPECT_EQ(ini.Get("other", "empty"), "");
    // The section has clrText=1 and then clrText=2; the first one wins.
    EXPECT_EQ(ini.Get("OTHER", "clrText"), "1");
    // The line top=ignored stands before any section header, so it belongs to no section.
    EXPECT_EQ(ini.Get("settings", "top"), std::nullopt);
    EXPECT_EQ(ini.Get("settings", "not a pair"), std::nullopt);
    EXPECT_EQ(ini.Get("settings", "# another comment"), std::nullopt);
    EXPECT_EQ(ini.Get("missing", "clrBk"), std::nullopt);
}

TEST_F(IniFileTest, IntegersInDecimalAndHex)
{
    struct Case { const char* value; int expected; };
    // Hex may fill all 32 bits, so 0xFFFFFFFF reads as -1, while 0x100000000 needs a 33rd bit and
    // gives the default. Decimal has to fit an int: 2147483647 is taken and 2147483648 is not.
    const Case cases[] = {
        {"12", 12}, {"-7", -7}, {"0", 0}, {"0x1F", 31}, {"0XfF", 255}, {"-0x10", -16},
        {"0x00FFFFFF", 0xFFFFFF}, {"0xFFFFFFFF", -1},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 99}, {"0x100000000", 99},
        {"abc", 99}, {"12abc", 99}, {"", 99}, {"-", 99}, {"0x", 99}, {"1 2", 99}, {"+5", 99},
    };
    IniFile ini;
    for (const Case& c : cases) {
        ini.Set("s", "k", c.value);
        // The default 99 is the expected result of no valid row, so it marks a refused value.
        EXPECT_EQ(ini.GetInt("s", "k", 99), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(ini.GetInt("s", "absent", 42), 42);
    EXPECT_EQ(ini.GetInt("absent", "k", 42), 42);
}

TEST_F(IniFileTest, SetReplacesInPlaceAndAppendsNewKeysAndSections)
{
    IniFile ini;
    ini.Set("settings", "b", "1");
    ini.Set("settings", "a", "2");
    // Matches the existing b in other case: the value becomes 3, while the place and the first
    // spelling of section and key stay.
    ini.Set("SETTINGS", "B", "3");
    ini.SetInt("colours", "clrBk", -5);
    // Goes to the end of settings, although colours was added in between.
    ini.Set("settings", "c", "");

    const std::string path = (m_dir / "saved.ini").string();
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(Read(path), "[settings]\nb=3\na=2\nc=\n[colours]\nclrBk=-5\n");
}

TEST_F(IniFileTest, SavedFileLoadsBackTheSame)
{
    IniFile ini;
    ASSERT_TRUE(ini.Load(Write(kProfile)));
    const std::string first = (m_dir / "first.ini").string();
    const std::string second = (m_dir / "second.ini").string();
    ASSERT_TRUE(ini.Save(first));

    IniFile reloaded;
    ASSERT_TRUE(reloaded.Load(first));
    EXPECT_EQ(reloaded.GetInt("settings", "clrBk", 0), 0x00FF00);
    EXPECT_EQ(reloaded.Get("settings", "caption"), "语图 分析");
    ASSERT_TRUE(reloaded.Save(second));
    // Compares one save with the next: loading a saved file and saving it again must not change a
    // byte.
    EXPECT_EQ(Read(second), Read(first));
}

TEST_F(IniFileTest, UnreadableFileLeavesTheProfileEmpty)
{
    IniFile ini;
    ini.Set("settings", "clrBk", "1");
    EXPECT_FALSE(ini.Load((m_dir / "absent.ini").string()));
    EXPECT_EQ(ini.Get("settings", "clrBk"), std::nullopt);
    EXPECT_FALSE(ini.Save((m_dir / "no-such-dir" / "x.ini").string()));
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Each section is found by its own lookup, so loading many costs no more
// per line than loading few.
TEST_F(IniFileTest, ManySectionsAreAllFound)
{
    std::string text;
    // Every section holds its own number, so a lookup that landed in the wrong section would show
    // up as a wrong value.
    for (int i = 0; i < 80000; ++i)
        text += "[s" + std::to_string(i) + "]\nkey=" + std::to_string(i) + "\n";
    text += "[S0]\nother=1\n";   // the same section again, in other case
    IniFile ini;
    ASSERT_TRUE(ini.Load(Write(text)));
    // The key from the first [s0] and the one from the later [S0] are both found, so a repeated
    // header adds to the section and does not replace it.
    EXPECT_EQ(ini.GetInt("s0", "key", -1), 0);
    EXPECT_EQ(ini.GetInt("S0", "other", -1), 1);
    EXPECT_EQ(ini.GetInt("s40000", "key", -1), 40000);
    EXPECT_EQ(ini.GetInt("s79999", "key", -1), 79999);
    EXPECT_EQ(ini.GetInt("s80000", "key", -1), -1);
}

// What a hostile configuration might be: none of it blocks, reads without
// end or throws; each gives an empty profile.
TEST_F(IniFileTest, WhatIsNoRegularFileGivesAnEmptyProfile)
{
    const std::filesystem::path fifo = m_dir / "fifo";
    // Nothing ever writes to this fifo, so a plain blocking open for reading would wait for ever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), m_dir.string(), std::string("/dev/zero")}) {
        IniFile ini;
        ini.Set("a", "b", "c");
        EXPECT_FALSE(ini.Load(path)) << path;
        EXPECT_FALSE(ini.Get("a", "b")) << path;
    }
}

TEST_F(IniFileTest, AProfileTooLargeToBeOneIsRefused)
{
    IniFile ini;
    // The value alone is kMaxFileBytes long; the header, "b=" and the line ends put the file 7
    // bytes over the bound.
    EXPECT_FALSE(ini.Load(Write("[a]\nb=" + std::string(IniFile::kMaxFileBytes, 'x') + "\n")));
}

} // namespace
} // namespace platform
