// Lists of inputs for "pel-cli render --from", as editors, find and
// spreadsheets write them.

#include "cli/render/InputList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

using Names = std::vector<std::string>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The names of a list whose bytes are text.
std::optional<Names> Read(const std::string& text, std::string* error)
{
    std::string bytes = text;
    const std::unique_ptr<std::FILE, FileCloser> list(fmemopen(bytes.data(), bytes.size(), "r"));
    return ReadInputList(list.get(), "l.txt", error);
}

TEST(InputList, ALineIsANameAsItStands)
{
    std::string error;
    const auto names = Read("a.wav\r\n"          // written on Windows
                            "\n"                 // empty lines are no names
                            "\r\n"
                            " take 2 .wav\n"     // spaces belong to the name
                            "x#1.tsp\r\r\n"      // one CR is the line's end, the other the name's
                            "last.flac",         // no line feed after the last name
                            &error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (Names{"a.wav", " take 2 .wav", "x#1.tsp\r", "last.flac"}));
}

TEST(InputList, AnEmptyListNamesNothing)
{
    std::string error;
    EXPECT_EQ(Read("", &error), Names{});
    EXPECT_EQ(Read("\n\n\r\n", &error), Names{});
}

// find -print0 separates names with zero bytes: read line-wise, the whole
// list would pass for one name that no file can have.
TEST(InputList, AZeroByteIsRefusedWithItsLine)
{
    std::string error;
    EXPECT_FALSE(Read(std::string("a.wav\nb.wav\0c.wav\0", 18), &error));
    EXPECT_EQ(error, "--from: line 2 of the list l.txt holds a zero byte (the names go one a line)");
}

TEST(InputList, ManyNamesAreReadInTheirOrder)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "take " + std::to_string(i) + ".wav\n";
    std::string error;
    const auto names = Read(text, &error);
    ASSERT_TRUE(names) << error;
    ASSERT_EQ(names->size(), 100000u);
    EXPECT_EQ(names->front(), "take 0.wav");
    EXPECT_EQ((*names)[54321], "take 54321.wav");
    EXPECT_EQ(names->back(), "take 99999.wav");
}

class ListedInputs : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(ListedInputs, TakeThePlaceOfFrom)
{
    std::ofstream("list.txt") << "l1.wav\nl2.wav\n";
    RenderOptions options;
    options.records = {"a.wav", "b.wav"};
    options.list = "list.txt";
    options.listAt = 1;
    std::string error;
    ASSERT_TRUE(TakeListedInputs(options, &error)) << error;
    EXPECT_EQ(options.records, (Names{"a.wav", "l1.wav", "l2.wav", "b.wav"}));
}

TEST_F(ListedInputs, AnEmptyListBesideInputsIsNoError)
{
    std::ofstream("empty.txt");
    RenderOptions options;
    options.records = {"a.wav"};
    options.list = "empty.txt";
    options.listAt = 1;
    std::string error;
    ASSERT_TRUE(TakeListedInputs(options, &error)) << error;
    EXPECT_EQ(options.records, Names{"a.wav"});
}

} // namespace
