// Lists of inputs for "pel-cli render --from", as editors, find and
// spreadsheets write them.

#include "cli/render/InputList.h"
#include "host/OwnTexts.h"

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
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
    return ReadInputList(list.get(), "l.txt", host::kEnglish, error);
}

TEST(InputList, ALineIsANameAsItStands)
{
    std::string error;
    const auto names = Read("a.wav\r\n"          // CR LF line ends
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

// The lines a list may not have, each refused where it stands.
struct RefusedList {
    const char* name;
    std::string text;
    std::string error;
};

void PrintTo(const RefusedList& c, std::ostream* out) { *out << c.name; }

class RefusedLists : public testing::TestWithParam<RefusedList> {};

TEST_P(RefusedLists, AreRefusedWithTheirLine)
{
    std::string error;
    EXPECT_FALSE(Read(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

const std::string kLongestName(PATH_MAX - 1, 'n');

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLists,
    testing::Values(
        RefusedList{"ZeroByteWithNoLineEndAfter", std::string("a.wav\n\nb\0", 10),
                    "--from: line 3 of the list l.txt holds a zero byte (the names go one a line)"},
        RefusedList{"OneByteLongerThanAPath", "a.wav\n" + kLongestName + "n\n",
                    "--from: line 2 of the list l.txt is longer than a path can be (4095 bytes)"},
        RefusedList{"LongerThanAPathAtTheEnd", kLongestName + "nn",
                    "--from: line 1 of the list l.txt is longer than a path can be (4095 bytes)"},
        RefusedList{"ARepeatedName", "a.wav\nb.wav\n\na.wav\r\nc.wav\n",
                    "--from: line 4 of the list l.txt repeats line 1"}),
    [](const testing::TestParamInfo<RefusedList>& p) { return std::string(p.param.name); });

TEST(InputList, ANameAsLongAsAPathCanBeIsTaken)
{
    std::string error;
    const auto names = Read(kLongestName + "\r\n" + kLongestName.substr(1) + "m", &error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (Names{kLongestName, kLongestName.substr(1) + "m"}));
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

// Endless lists from a program: the refusal comes while the list is still
// being written, so the writer finds the pipe closed before its end.
struct EndlessList {
    const char* name;
    const char* writer;   // writes far more than a pipe holds, then "done"
    const char* error;
};

void PrintTo(const EndlessList& c, std::ostream* out) { *out << c.name; }

class EndlessLists : public testing::TestWithParam<EndlessList> {
protected:
    TempCurrentDir dir;
};

TEST_P(EndlessLists, StopAtTheirFirstBadLine)
{
    const std::string command = std::string("{ ") + GetParam().writer + " && echo done > writer.txt; } | "
        + PEL_CLI_PATH + " render --language 1 --from - -o out";
    const CommandOutcome run = RunCommandApart(command);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("pel-cli render: ") + GetParam().error + "\n");
    EXPECT_FALSE(std::filesystem::exists("writer.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, EndlessLists,
    testing::Values(
        EndlessList{"ZeroBytes", "head -c 200000000 /dev/zero",
                    "--from: line 1 of the list on standard input holds a zero byte (the names go one a line)"},
        EndlessList{"OneNameOverAndOver", "yes t.wav | head -n 20000000",
                    "--from: line 2 of the list on standard input repeats line 1"},
        EndlessList{"OneEndlessName", "yes t | tr -d '\\n' | head -c 200000000",
                    "--from: line 1 of the list on standard input is longer than a path can be (4095 bytes)"}),
    [](const testing::TestParamInfo<EndlessList>& p) { return std::string(p.param.name); });

} // namespace
