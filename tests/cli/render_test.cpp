// "pel-cli render" as a user runs it, on records written by an independent
// generator (tone_record.py, standard library only).

#include "display/ColorMap.h"
#include "platform/gfx/Color.h"
#include "RenderRun.h"
#include "support/ImageTool.h"
#include "support/Shell.h"
#include "support/SmallTmpfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A record of a tone on line `line` of `counts` amplitude (counts / 6.5536 mV).
void ToneRecord(const std::string& name, int line, int counts)
{
    const Outcome run = RunCommandApart("python3 " + std::string(PEL_TONE_RECORD_SCRIPT) + " . '" + name
                                        + "' " + std::to_string(line) + " " + std::to_string(counts));
    ASSERT_EQ(run.status, 0) << run.err;
}

platform::ColorRef At(const platform::Bitmap& picture, int x, int y)
{
    return picture.ColorAt(x, y);
}

class RenderCommand : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

// In the export picture the plot is (60, 50) to (1220, 750); line 64 is the
// one pixel row 750 - trunc(700 * 64 / 407) = 640, line 100 row 578.
TEST_F(RenderCommand, TheToneShowsTheColourItsLevelMapsTo)
{
    ToneRecord("TONE1#1", 64, 3277);
    const Outcome run = Render("'TONE1#1.tsp'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "TONE1#1.tsp -> TONE1#1.bmp\n");
    const std::optional<platform::Bitmap> picture = DecodeWithImageTool("TONE1#1.bmp");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 1280);
    ASSERT_EQ(picture->Height(), 900);

    // 3277 counts are 500.03 mV over a reference of 1 mV: 53.98 dB, level
    // trunc((53.98 - 20) * 255 / 60) = 144 of the grey map, 255 - 144 = 111.
    EXPECT_NEAR(20.0 * std::log10(3277 / 6.5536), 53.98, 0.005);
    for (int x : {61, 300, 639, 641, 1000, 1219}) {
        EXPECT_EQ(At(*picture, x, 640), platform::Rgb(111, 111, 111)) << x;
        EXPECT_EQ(At(*picture, x, 578), platform::Rgb(255, 255, 255)) << x;   // no signal: white
    }
}

TEST_F(RenderCommand, OptionsApplyAsTheDialogAndF9Would)
{
    ToneRecord("TONE1#1", 64, 3277);
    ASSERT_EQ(Render("'TONE1#1.tsp' --colour 5 --range 40,70 -o ranged.bmp").status, 0);
    const auto ranged = DecodeWithImageTool("ranged.bmp");
    ASSERT_TRUE(ranged);
    // trunc((53.98 - 40) * 255 / 30) = 118.
    EXPECT_EQ(At(*ranged, 300, 640), LevelToColor(118, 5));

    // F9: 3 dB over the top level, trunc(53.98) + 3 = 56, and 65 dB below: level
    // trunc((53.98 + 9) * 255 / 65) = 247.
    ASSERT_EQ(Render("'TONE1#1.tsp' --fit -o fitted.bmp").status, 0);
    const auto fitted = DecodeWithImageTool("fitted.bmp");
    ASSERT_TRUE(fitted);
    EXPECT_EQ(At(*fitted, 300, 640), LevelToColor(247, 0));

    ASSERT_EQ(Render("'TONE1#1.tsp' --range 30,30 -o equal.bmp").status, 0);   // 30..90
    const auto equal = DecodeWithImageTool("equal.bmp");
    ASSERT_TRUE(equal);
    EXPECT_EQ(At(*equal, 300, 640), LevelToColor(101, 0));   // trunc(23.98 * 255 / 60)
}

TEST_F(RenderCommand, SizeGivesTheWindowsPicture)
{
    ToneRecord("TONE1#1", 64, 3277);
    ASSERT_EQ(Render("'TONE1#1.tsp' --size 800x600 --time-panel -o w.bmp").status, 0);
    EXPECT_EQ(fs::file_size("w.bmp"), 54u + 800u * 600u * 4u);
}

// A window is for audio files: a record's frames stay rectangular, and its
// range stays the settings' (an audio file's would be fitted).
TEST_F(RenderCommand, ARecordIsNeverWeightedNorFitted)
{
    ToneRecord("TONE1#1", 64, 3277);
    ASSERT_EQ(Render("'TONE1#1.tsp' --size 620x507 --csv plain.csv -o plain.bmp").status, 0);
    ASSERT_EQ(Render("'TONE1#1.tsp' --size 620x507 --window hann --csv hann.csv -o hann.bmp").status, 0);
    ASSERT_EQ(Render("'TONE1#1.tsp' --size 620x507 --range 20,80 -o ranged.bmp").status, 0);
    EXPECT_EQ(ReadText("hann.bmp"), ReadText("plain.bmp"));
    EXPECT_EQ(ReadText("hann.csv"), ReadText("plain.csv"));
    EXPECT_EQ(ReadText("ranged.bmp"), ReadText("plain.bmp"));
}

TEST_F(RenderCommand, SeveralRecordsGoIntoTheFolderAndAFailureStopsNoOther)
{
    fs::create_directory("in");
    fs::current_path("in");
    ToneRecord("A1#1", 10, 1000);
    ToneRecord("C1#1", 20, 1000);
    std::ofstream("B1#1.tsp") << "not a parameter line";
    fs::current_path("..");

    const Outcome run = Render("in/A1#1.tsp in/B1#1.tsp in/missing1#1.tsp in/C1#1.tsp -o pictures");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "in/A1#1.tsp -> pictures/A1#1.bmp\nin/C1#1.tsp -> pictures/C1#1.bmp\n");
    EXPECT_NE(run.err.find("in/B1#1.tsp: 参数文件格式不对（采样频率）：in/B1#1.tsp 记录未调入。"),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in/missing1#1.tsp: 找不到文件 in/missing1#1.tsp"), std::string::npos) << run.err;
    EXPECT_EQ(fs::file_size("pictures/A1#1.bmp"), 4608054u);
    EXPECT_EQ(fs::file_size("pictures/C1#1.bmp"), 4608054u);
    EXPECT_FALSE(fs::exists("pictures/B1#1.bmp"));
}

TEST_F(RenderCommand, ARecordWithoutItsSamplesFailsWithAMessage)
{
    ToneRecord("A1#1", 10, 1000);
    fs::remove("A1#1.sts");
    const Outcome run = Render("A1#1.tsp");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pel-cli render: A1#1.tsp: 样本文件不能打开：./A1#1.sts\n");
}

// The list of what was written is part of the output: when it cannot be
// written the command has failed, though the picture is there.
TEST_F(RenderCommand, AListThatCannotBeWrittenEndsWithStatusOne)
{
    ToneRecord("A1#1", 10, 1000);
    const Outcome run = RunCommandApart(std::string(PEL_CLI_PATH) + " render A1#1.tsp >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(fs::file_size("A1#1.bmp"), 4608054u);
}

TEST_F(RenderCommand, TwoRecordsOfOneNameAreNotWrittenOverEachOther)
{
    for (const char* folder : {"x", "y"}) {
        fs::create_directory(folder);
        fs::current_path(folder);
        ToneRecord("A1#1", 10, 1000);
        fs::current_path("..");
    }
    const Outcome run = Render("x/A1#1.tsp y/A1#1.tsp -o out");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("y/A1#1.tsp: 与前面的记录输出到同一个文件：out/A1#1.bmp"), std::string::npos) << run.err;
}

TEST_F(RenderCommand, ReadsNoSettingsFileAndWritesNoneUnlessAsked)
{
    ToneRecord("TONE1#1", 64, 3277);
    ASSERT_EQ(Render("'TONE1#1.tsp' -o plain.bmp").status, 0);
    EXPECT_FALSE(fs::exists("pel.dat"));

    const std::string settings = "0.05 40 70 0 0 0 0 5 ABC 1 1 /somewhere";
    std::ofstream("pel.dat") << settings;
    ASSERT_EQ(Render("'TONE1#1.tsp' -o ignored.bmp").status, 0);
    ASSERT_EQ(Render("'TONE1#1.tsp' --settings -o asked.bmp").status, 0);
    EXPECT_EQ(ReadText("pel.dat"), settings);
    EXPECT_EQ(At(*DecodeWithImageTool("ignored.bmp"), 300, 640), platform::Rgb(111, 111, 111));
    EXPECT_EQ(At(*DecodeWithImageTool("asked.bmp"), 300, 640), LevelToColor(118, 5));
}

TEST_F(RenderCommand, ABadFieldOfTheSettingsFileIsNamedAndTheOthersAreTaken)
{
    ToneRecord("TONE1#1", 64, 3277);
    const std::string settings = "0.05 40 70 0 0 0 0 9999999999 ABC 1 1 /somewhere";
    std::ofstream("pel.dat") << settings;
    const Outcome run = Render("'TONE1#1.tsp' --settings -o asked.bmp");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("pel-cli render: 设置文件 " + (fs::current_path() / "pel.dat").string()
                           + " 有误： 颜色方式“9999999999”不是可用的数，用缺省值 0。 照文件读入的有："),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadText("pel.dat"), settings);
    EXPECT_FALSE(fs::exists("pel.dat.bad"));
    // 40 to 70 dB as the file gives them, in colour mode 0
    EXPECT_EQ(At(*DecodeWithImageTool("asked.bmp"), 300, 640), LevelToColor(118, 0));
}

TEST_F(RenderCommand, BadCommandLinesEndWithStatusTwo)
{
    EXPECT_EQ(Render("").status, 2);
    const Outcome run = Render("a#1.tsp --colour 9");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--colour：应为颜色模式 0..6：9"), std::string::npos);
    EXPECT_NE(run.err.find("usage: pel-cli render"), std::string::npos);
    const Outcome help = Render("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: pel-cli render"), std::string::npos);
}

TEST_F(RenderCommand, ANameThatIsNoRecordIsRefused)
{
    std::ofstream("notes.txt") << "x";
    const Outcome run = Render("notes.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("notes.txt: 不是记录参数文件的名字"), std::string::npos);
}

// A picture that cannot be written says why, as a CSV file does.
TEST_F(RenderCommand, APictureThatCannotBeWrittenSaysWhy)
{
    SmallTmpfs tmpfs(1024 * 1024);
    if (!tmpfs.Mounted())
        GTEST_SKIP() << "no right to mount a tmpfs here";
    ToneRecord("A1#1", 10, 1000);
    tmpfs.Fill(64 * 1024);
    const std::string picture = (tmpfs.Path() / "out.bmp").string();
    const Outcome run = Render("A1#1.tsp -o " + picture);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("写入文件出错: " + picture + "（磁盘空间不够）"), std::string::npos) << run.err;
}

// In a shared folder, another user's link in the picture's place would have
// the picture replace a file of whoever renders.
TEST_F(RenderCommand, AnotherUsersLinkInASharedFolderIsNotWrittenThrough)
{
    ToneRecord("A1#1", 10, 1000);
    fs::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    std::ofstream("victim") << "victim's";
    fs::create_symlink(fs::absolute("victim"), "shared/out.bmp");
    if (geteuid() != 0 || lchown("shared/out.bmp", 65534, 65534) != 0)
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    const Outcome run = Render("A1#1.tsp -o shared/out.bmp");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("不能建立文件 shared/out.bmp（" + (dir.Path() / "shared/out.bmp").string()
                           + " 是别的用户在共用文件夹里建的符号链接）"),
              std::string::npos)
        << run.err;
    std::ifstream in("victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim's");
}

// Temporaries that a render killed earlier left beside its picture go with
// the next render of that picture; one that a writer still holds stays.
TEST_F(RenderCommand, LeftoversOfAKilledRenderOfThePictureAreRemoved)
{
    ToneRecord("TONE1#1", 64, 3277);
    std::ofstream(".TONE1#1.bmp.a1B2c3") << "left over";
    std::ofstream(".TONE1#1.bmp.d4E5f6") << "being written";
    const int writer = open(".TONE1#1.bmp.d4E5f6", O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    const Outcome run = Render("'TONE1#1.tsp'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(".TONE1#1.bmp.a1B2c3"));
    EXPECT_TRUE(fs::exists(".TONE1#1.bmp.d4E5f6"));
    close(writer);
}

} // namespace
