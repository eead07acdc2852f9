// "pel-cli render --from LIST --shard K/N" as a scheduler runs it: shards
// run one after another here as they would on separate machines, over a
// shared folder.

#include "cli/render/Render.h"
#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;
constexpr char kSmall[] = " --size 160x120";   // the window's picture, small and quick

// A second of a tone, a different one for each n.
void WriteTake(const std::string& path, int n)
{
    WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, Tone(200.0 + 50.0 * n, -6.0, kRate));
}

// Each file of a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

// A file as the last write left it: a write makes a new file and renames
// it into place, so a file written again has another inode.
struct Written {
    ino_t inode;
    long seconds;
    long nanoseconds;
    auto operator<=>(const Written&) const = default;
};

std::map<std::string, Written> Writes(const fs::path& folder)
{
    std::map<std::string, Written> writes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) == 0)
            writes[entry.path().filename().string()] = {info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }
    return writes;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// 40 inputs: 38 takes, one more take of the same name in another folder
// (its outputs are those of take 05, which comes first) and a name that is
// neither a record nor an audio file. Names hold spaces.
class RenderShards : public ::testing::Test {
protected:
    TempCurrentDir dir;
    std::vector<std::string> inputs;

    void SetUp() override
    {
        fs::create_directory("again");
        for (int n = 0; n < 38; ++n) {
            const std::string name = (n < 10 ? "take 0" : "take ") + std::to_string(n) + ".wav";
            WriteTake(name, n);
            inputs.push_back(name);
        }
        WriteTake("again/take 05.wav", 40);
        inputs.insert(inputs.begin() + 12, "again/take 05.wav");
        inputs.insert(inputs.begin() + 33, "notes.txt");
        std::ofstream("list.txt") << Joined(inputs);
    }

    static std::string Shard(int k, const std::string& more = "")
    {
        return "--from list.txt -o out --csv out" + std::string(kSmall) + " --shard " + std::to_string(k) + "/4"
            + more;
    }
};

TEST_F(RenderShards, FourShardsWriteWhatOneRunWrites)
{
    ASSERT_EQ(inputs.size(), 40u);
    const Outcome whole = Render("--from list.txt -o out --csv out" + std::string(kSmall));
    EXPECT_EQ(whole.status, 1);   // the second take 05 and the notes
    fs::rename("out", "whole");

    std::string out;
    std::string err;
    for (int k = 0; k < 4; ++k) {
        const Outcome shard = Render(Shard(k));
        // Inputs 10 to 19 hold the second take 05, 30 to 39 the notes.
        EXPECT_EQ(shard.status, k == 1 || k == 3 ? 1 : 0) << k << shard.err;
        out += shard.out;
        err += shard.err;
    }
    EXPECT_EQ(out, whole.out);
    EXPECT_EQ(err, whole.err);
    EXPECT_NE(whole.err.find("again/take 05.wav: 与前面的记录输出到同一个文件：out/take 05.bmp"), std::string::npos)
        << whole.err;

    const auto expected = Contents("whole");
    EXPECT_EQ(expected.size(), 2u * 38u);
    const auto sharded = Contents("out");
    ASSERT_EQ(sharded.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        const auto there = sharded.find(name);
        ASSERT_NE(there, sharded.end()) << name;
        EXPECT_TRUE(there->second == bytes) << name << " differs";
    }
}

TEST_F(RenderShards, AShardThatRunsAgainWritesNothing)
{
    // Inputs 20 to 29: takes 19 to 28.
    const Outcome first = Render(Shard(2));
    ASSERT_EQ(first.status, 0) << first.err;
    const auto written = Writes("out");
    ASSERT_EQ(written.size(), 20u);

    const Outcome again = Render(Shard(2));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    std::vector<std::string> lines;
    for (int n = 19; n < 29; ++n) {
        const std::string take = "take " + std::to_string(n);
        lines.push_back(take + ".wav -> out/" + take + ".bmp, out/" + take + ".csv (already there)");
    }
    EXPECT_EQ(again.out, Joined(lines));
    EXPECT_EQ(Writes("out"), written);
}

// A CSV that is missing makes the input incomplete: both its files are
// written again, and only they.
TEST_F(RenderShards, AnIncompleteInputIsWrittenAgain)
{
    ASSERT_EQ(Render(Shard(2)).status, 0);
    const auto written = Writes("out");
    fs::remove("out/take 20.csv");

    const Outcome again = Render(Shard(2));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("take 20.wav -> out/take 20.bmp, out/take 20.csv\n"), std::string::npos) << again.out;
    const auto now = Writes("out");
    ASSERT_EQ(now.size(), written.size());
    for (const auto& [name, before] : written) {
        const bool rewritten = name.starts_with("take 20.");
        EXPECT_EQ(now.at(name).inode != before.inode, rewritten) << name;
    }
}

TEST_F(RenderShards, ForceWritesAgain)
{
    ASSERT_EQ(Render(Shard(2)).status, 0);
    const auto written = Writes("out");

    const Outcome forced = Render(Shard(2, " --force"));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out.find("already there"), std::string::npos) << forced.out;
    const auto now = Writes("out");
    ASSERT_EQ(now.size(), written.size());
    for (const auto& [name, before] : written)
        EXPECT_NE(now.at(name).inode, before.inode) << name;
}

// The fsync calls in strace's log, each begun on a line of its own (one
// that another thread interrupts ends on a later line).
int Fsyncs(const std::string& log)
{
    int count = 0;
    std::istringstream lines(ReadText(log));
    for (std::string line; std::getline(lines, line);)
        if (line.find("fsync(") != std::string::npos)
            ++count;
    return count;
}

// A rerun takes a file that is there as complete: a shard waits for each
// picture and CSV on the disk before it names it, so that a crash of its
// machine cannot leave one cut short; a plain run does not wait.
TEST(RenderShard, WaitsForEachFileOnTheDiskWhereAPlainRunDoesNot)
{
    TempCurrentDir dir;
    WriteTake("a.wav", 1);
    WriteTake("b.wav", 2);
    const std::string trace = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -e trace=fsync -o ";
    const std::string render = std::string(PEL_CLI_PATH) + " render a.wav b.wav -o out --csv out" + kSmall;

    ASSERT_EQ(RunCommandApart(trace + "plain.log " + render).status, 0);
    EXPECT_EQ(Fsyncs("plain.log"), 0);
    ASSERT_EQ(RunCommandApart(trace + "shard.log " + render + " --shard 0/1 --force").status, 0);
    EXPECT_EQ(Fsyncs("shard.log"), 4);
}

// The progress line of a rerun counts what is left to do, not what is there.
TEST(RenderShard, ProgressCountsOnlyWhatIsLeftToDo)
{
    TempCurrentDir dir;
    WriteTake("a.wav", 1);
    WriteTake("b.wav", 2);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunRender({"a.wav", "-o", "a.png", "--size", "160x120"}, out, err), 0);

    err.str("");
    ASSERT_EQ(RunRender({"a.wav", "b.wav", "-o", ".", "--format", "png", "--size", "160x120", "--shard", "0/1"}, out, err, true),
              0);
    EXPECT_NE(err.str().find("已完成 0/1，"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("已完成 1/1，"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("/2，"), std::string::npos) << err.str();
}

class RenderList : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

// The list's names go where --from stands among the inputs.
TEST_F(RenderList, IsReadFromStandardInput)
{
    for (const char* name : {"a.wav", "name with spaces.wav", "b.wav", "c.wav"})
        WriteTake(name, 1);
    const Outcome run = RunCommandApart("printf 'a.wav\\r\\n\\nname with spaces.wav\\n' | " + std::string(PEL_CLI_PATH)
                                        + " render c.wav --from - b.wav -o out" + kSmall);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "c.wav -> out/c.bmp\n"
                       "a.wav -> out/a.bmp\n"
                       "name with spaces.wav -> out/name with spaces.bmp\n"
                       "b.wav -> out/b.bmp\n");
}

// The whole list is planned, however many names it holds, and the last
// share is its last name.
TEST_F(RenderList, OfAHundredThousandNames)
{
    WriteTake("take.wav", 1);
    std::ofstream list("big.txt");
    for (int i = 0; i < 99999; ++i)
        list << "missing/take " << i << ".wav\n";
    list << "take.wav\n";
    list.close();
    const Outcome run = Render("--from big.txt -o out --shard 99999/100000" + std::string(kSmall));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "take.wav -> out/take.bmp\n");
}

struct BadRunCase {
    const char* name;
    const char* setup;     // shell commands run first
    const char* args;
    const char* message;   // the first line of standard error
};

class RenderBadBatch : public ::testing::TestWithParam<BadRunCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(RenderBadBatch, IsABadCommandLine)
{
    const BadRunCase& c = GetParam();
    WriteTake("take.wav", 1);
    ASSERT_EQ(std::system(c.setup), 0);
    const Outcome run = Render("--language 1 " + std::string(c.args) + " -o out");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), std::string("pel-cli render: ") + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists("out"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RenderBadBatch,
    ::testing::Values(
        BadRunCase{"ShardOfWords", "true", "take.wav --shard first/four",
                   "--shard: expected K/N, share K of N counted from 0, e.g. 0/4: first/four"},
        BadRunCase{"ShardWithoutCount", "true", "take.wav --shard 3",
                   "--shard: expected K/N, share K of N counted from 0, e.g. 0/4: 3"},
        BadRunCase{"ShardOfAnUnsetVariable", "true", "take.wav --shard /4",
                   "--shard: expected K/N, share K of N counted from 0, e.g. 0/4: /4"},
        BadRunCase{"ShardOfNoShares", "true", "take.wav --shard 0/0",
                   "--shard: N, the number of shares, must be 1 or more: 0/0"},
        BadRunCase{"ShardCountedFromOne", "true", "take.wav --shard 4/4",
                   "--shard: K counts from 0 and must be below N: 4/4"},
        BadRunCase{"ShardNegative", "true", "take.wav --shard -1/4",
                   "--shard: K counts from 0 and must be below N: -1/4"},
        BadRunCase{"ListMissing", "true", "--from missing.txt",
                   "--from: cannot open the list missing.txt (No such file or directory)"},
        BadRunCase{"ListAFolder", "mkdir folder", "--from folder",
                   "--from: cannot read the list folder (Is a directory)"},
        BadRunCase{"ListOfZeroBytes", "printf 'take.wav\\0take.wav\\0' > zero.txt", "--from zero.txt",
                   "--from: line 1 of the list zero.txt holds a zero byte (the names go one a line)"},
        BadRunCase{"ListEmpty", ": > empty.txt", "--from empty.txt",
                   "no record given: the list empty.txt names none"},
        BadRunCase{"ListEmptyOnStandardInput", "true", "--from - </dev/null",
                   "no record given: the list on standard input names none"},
        BadRunCase{"TwoLists", ": > a.txt", "--from a.txt --from a.txt",
                   "--from: one list only: a.txt and a.txt"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
