// "pel-cli convert" as a user runs it: a record that a save wrote, to WAV
// and FLAC and back; bad command lines; outputs that are there already.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

CommandOutcome Convert(const std::string& args)
{
    return RunCommandApart(std::string(PEL_CLI_PATH) + " convert " + args);
}

// A record as "保存" writes it after a short run of the signal generator.
void SaveARecord()
{
    // The stream is a temporary, closed at the end of this statement, so the script is whole on
    // disk before the program reads it. Name Fan, test 7 and point 1 give the record Fan7#1.
    std::ofstream("save.txt") << "params name=Fan testno=7 path=records\nrun 10\ncommand 57603\nquit\n";
    ASSERT_EQ(RunCommand(std::string(PEL_CLI_PATH) + " save.txt >/dev/null 2>&1").status, 0);
    ASSERT_TRUE(fs::exists("records/Fan7#1.sts"));
}

TEST(Convert, ASavedRecordGoesThroughWavAndFlacAndComesBackTheSame)
{
    const TempCurrentDir dir;
    SaveARecord();
    for (const std::string options : {"take.wav", "take.flac", "levels.wav --float"}) {
        SCOPED_TRACE(options);
        // The audio name is the word before the options: "levels.wav --float" gives "levels.wav",
        // while "take.wav" has no space, so find returns npos and substr keeps the whole string.
        const std::string audio = options.substr(0, options.find(' '));
        const CommandOutcome there = Convert("'records/Fan7#1.tsp' " + options);
        ASSERT_EQ(there.status, 0) << there.err;
        EXPECT_EQ(there.out, "records/Fan7#1.tsp -> " + audio + "\n");
        const CommandOutcome back = Convert(audio + " 'back/Fan7#1.tsp'");
        ASSERT_EQ(back.status, 0) << back.err;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both files' whole contents on a
        // mismatch.
        EXPECT_TRUE(ReadText("back/Fan7#1.tsp") == ReadText("records/Fan7#1.tsp"));
        EXPECT_TRUE(ReadText("back/Fan7#1.sts") == ReadText("records/Fan7#1.sts"));
        // Without this the next pass would find its output record there already and be refused, as
        // no pass gives --force.
        fs::remove_all("back");
    }
}

TEST(Convert, AnOutputThatIsThereIsReplacedOnlyWithForce)
{
    const TempCurrentDir dir;
    SaveARecord();
    std::ofstream("take.wav") << "mine";
    const CommandOutcome refused = Convert("'records/Fan7#1.tsp' take.wav");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "pel-cli convert: take.wav 已经存在；--force 可替换它\n");
    EXPECT_EQ(ReadText("take.wav"), "mine");
    ASSERT_EQ(Convert("'records/Fan7#1.tsp' take.wav --force").status, 0);
    EXPECT_NE(ReadText("take.wav"), "mine");

    // Either file of a record counts.
    std::ofstream("records/Old1#1.sts") << "old";
    // take.wav is real audio by now, written by the forced conversion, so it is the .sts already
    // there that stops this run, although the command names the .tsp.
    const CommandOutcome record = Convert("take.wav 'records/Old1#1.tsp'");
    EXPECT_EQ(record.status, 1);
    EXPECT_NE(record.err.find("records/Old1#1.sts 已经存在"), std::string::npos) << record.err;
    EXPECT_EQ(ReadText("records/Old1#1.sts"), "old");
    EXPECT_FALSE(fs::exists("records/Old1#1.tsp"));
}

TEST(Convert, AnInputThatCannotBeReadFailsWithItsReason)
{
    const TempCurrentDir dir;
    const CommandOutcome record = Convert("'gone/Fan7#1.tsp' take.wav");
    EXPECT_EQ(record.status, 1);
    EXPECT_NE(record.err.find("找不到文件 gone/Fan7#1.tsp"), std::string::npos) << record.err;
    const CommandOutcome audio = Convert("gone.wav 'records/Fan7#1.tsp'");
    EXPECT_EQ(audio.status, 1);
    EXPECT_NE(audio.err.find("找不到音频文件 gone.wav"), std::string::npos) << audio.err;
    EXPECT_FALSE(fs::exists("take.wav"));
    // SaveARecord did not run here, so a records folder could only come from a conversion that
    // made its output's folder before reading its input.
    EXPECT_FALSE(fs::exists("records"));
}

// One bad command line: says is the exact message between the program's prefix and the usage text,
// and name becomes part of the test's name, so it must be unique and hold letters, digits or
// underscores only.
struct BadLineCase {
    const char* name;
    const char* args;
    const char* says;
};

void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }

class ConvertBadLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(ConvertBadLine, IsRefusedWithStatus2)
{
    const TempCurrentDir dir;
    // Language 1 selects the English messages that the cases quote; the tests above, without it,
    // expect Chinese ones.
    const CommandOutcome run = Convert(std::string("--language 1 ") + GetParam().args);
    EXPECT_EQ(run.status, 2);
    // rfind from position 0 matches at the start only, so nothing may precede the message, while
    // the usage text may go on freely after its first words.
    EXPECT_EQ(run.err.rfind("pel-cli convert: " + std::string(GetParam().says) + "\nusage: pel-cli convert", 0), 0u)
        << run.err;
}

// The folder is empty, so the inputs named here do not exist; status 2, not the 1 that a missing
// input gives, shows that the words are judged first.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertBadLine,
    ::testing::Values(
        BadLineCase{"Nothing", "", "expected IN and OUT, a record and an audio file"},
        BadLineCase{"OneName", "'a#1.tsp'", "expected IN and OUT, a record and an audio file"},
        BadLineCase{"ThreeNames", "'a#1.tsp' a.wav b.wav", "expected IN and OUT, a record and an audio file"},
        BadLineCase{"RecordWithoutPoint", "a.tsp a.wav", "a record's parameter file is named NAME#POINT.tsp: a.tsp"},
        BadLineCase{"RecordToOgg", "'a#1.tsp' a.ogg", "a record converts to a .wav or .flac file: a.ogg"},
        BadLineCase{"FloatFlac", "'a#1.tsp' a.flac --float",
                    "--float: 32-bit floats go into a WAV file only, FLAC holds integers: a.flac"},
        BadLineCase{"ChannelOfARecord", "'a#1.tsp' a.wav --channel 2", "--channel: a record has one channel"},
        BadLineCase{"AudioToAudio", "a.wav b.flac", "an audio file converts to a record, named NAME#POINT.tsp: b.flac"},
        BadLineCase{"FloatRecord", "a.wav 'a#1.tsp' --float", "--float: only a record converts to floats"},
        BadLineCase{"ChannelZero", "a.wav 'a#1.tsp' --channel 0",
                    "--channel: expected a channel number, 1 for the first: 0"},
        BadLineCase{"ChannelMissing", "a.wav 'a#1.tsp' --channel", "--channel: a value is missing"},
        BadLineCase{"NeitherRecordNorAudio", "notes.txt 'a#1.tsp'",
                    "IN is a record (NAME#POINT.tsp) or an audio file (.wav, .flac, ...): notes.txt"},
        BadLineCase{"UnknownOption", "a.wav 'a#1.tsp' --loud", "unknown option: --loud"}),
    [](const auto& p) { return std::string(p.param.name); });

// Asked for, the usage goes to standard output with status 0; after a bad line it goes to standard
// error with status 2.
TEST(Convert, HelpIsItsUsage)
{
    const CommandRun help = RunCommand(std::string(PEL_CLI_PATH) + " convert --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: pel-cli convert RECORD.tsp AUDIO.wav|AUDIO.flac", 0), 0u) << help.out;
    const CommandRun main = RunCommand(std::string(PEL_CLI_PATH) + " --help");
    EXPECT_NE(main.out.find("pel-cli convert IN OUT"), std::string::npos) << main.out;
}

} // namespace
