// What "pel-cli render" refuses to write, and how it ends when it is
// interrupted or its output is lost, as a user meets it.

#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Runs the render command on small sound files made on the spot and compares its exit status, its
// exact error text and the files left on disk. Each test writes its inputs under relative names,
// starts the program, and then looks at what came back. Refused arguments are expected to end with
// status 2 and failures met while writing with 1. The signal test spawns the program itself
// instead of using the helper, because it needs the child's process id, and passes environ on to
// it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// With frames of 1024 samples the lines are 32000 / 1024 = 31.25 Hz apart, and 32 * 31.25 = 1000,
// so the tone falls exactly on a line.
constexpr int kRate = 32000;   // 1000 Hz is line 32

void WriteTone(const std::string& path)
{
    // The rate is passed a second time as the number of frames, which makes the file one second
    // long.
    WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, Tone(1000.0, -6.0, kRate));
}

// The hidden temporary files a picture is made in before it takes its name.
std::vector<std::string> HiddenFiles(const fs::path& folder)
{
    std::vector<std::string> hidden;
    // The iterator leaves out "." and "..", so a name that starts with a dot is a real entry. It
    // throws if the folder does not exist, so the caller must know that it was made.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            hidden.push_back(entry.path().filename().string());
    return hidden;
}

class RenderOutputs : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(RenderOutputs, APictureNameOfAnotherEndingIsRefused)
{
    WriteTone("tone.wav");
    // Another ending, no ending, and an accepted ending that is not the last one: "tone.bmp.txt"
    // counts as .txt.
    for (const char* name : {"tone.jpg", "tone", "tone.bmp.txt"}) {
        const Outcome run = Render(std::string("--language 1 tone.wav -o ") + name);
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, std::string("pel-cli render: -o: a picture file's name ends in .bmp or .png "
                                       "(or -o names a folder): ") + name + "\n");
        // The refusal must come before the output is opened, or an empty file would stay under the
        // refused name.
        EXPECT_FALSE(fs::exists(name)) << name;
    }
    // Either ending in any case, and an existing folder, still take the picture.
    fs::create_directory("pictures");
    EXPECT_EQ(Render("tone.wav -o TONE.PNG").status, 0);
    EXPECT_EQ(Render("tone.wav -o Tone.Bmp").status, 0);
    EXPECT_EQ(Render("tone.wav -o pictures").status, 0);
    // A folder gives no ending to choose by: the picture takes the input's name, tone.wav, with
    // .bmp.
    EXPECT_TRUE(fs::exists("pictures/tone.bmp"));
}

TEST_F(RenderOutputs, AMissingFolderIsNamed)
{
    WriteTone("tone.wav");
    // Both endings are tried, and the message must name the parent folder, missing/dir, not the
    // whole path.
    for (const char* name : {"missing/dir/x.png", "missing/dir/x.bmp"}) {
        const Outcome run = Render(std::string("tone.wav -o ") + name);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("pel-cli render: tone.wav: 不能建立文件 ") + name
                               + "：文件夹 missing/dir 不存在\n");
    }
    // Here the parent exists but is a regular file, which needs a reason of its own: "does not
    // exist" would be untrue.
    const Outcome run = Render("tone.wav -o tone.wav/x.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pel-cli render: tone.wav: 不能建立文件 tone.wav/x.png：tone.wav 不是文件夹\n");
}

TEST_F(RenderOutputs, AFileThatCannotBeMadeGivesTheSystemsReason)
{
    WriteTone("tone.wav");
    // 300 characters and the ending exceed the 255 bytes that common Linux file systems allow in a
    // name. The ending is a valid one, so the name check passes and the failure comes from the
    // system.
    const std::string name = std::string(300, 'n') + ".png";
    const Outcome picture = Render("tone.wav -o " + name);
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(picture.err, "pel-cli render: tone.wav: 不能建立文件 " + name + "（File name too long）\n");
    const std::string table = std::string(300, 't') + ".csv";
    const Outcome csv = Render("tone.wav -o tone.png --csv " + table);
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.err, "pel-cli render: tone.wav: 不能建立文件 " + table + "（File name too long）\n");
    const Outcome english = Render("--language 1 tone.wav -o " + name);
    EXPECT_EQ(english.err, "pel-cli render: tone.wav: 不能建立文件 " + name + " (File name too long)\n");
}

struct SameFileCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    const char* setup;    // shell commands that make the inputs and links
    const char* args;
    const char* message;  // after "pel-cli render: "
    const char* kept;     // a file whose bytes must stay as they were
};

class RenderOntoItsInput : public ::testing::TestWithParam<SameFileCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(RenderOntoItsInput, IsRefusedBeforeAnythingIsWritten)
{
    const SameFileCase& c = GetParam();
    WriteTone("in.wav");
    WriteTone("other.wav");
    // Neither text is a valid recording. The cases that use these files still expect the message
    // about the same file, so the check must come before their contents are parsed.
    std::ofstream("A1#1.tsp") << "not read";
    std::ofstream("A1#1.sts") << "samples";
    // Cases that need no links pass "true", a command that does nothing and succeeds.
    ASSERT_EQ(std::system(c.setup), 0);
    const std::string before = ReadText(c.kept);

    const Outcome run = Render(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("pel-cli render: ") + c.message + "\n");
    EXPECT_EQ(ReadText(c.kept), before);
    // Names the other inputs or the defaults would have produced. out/other.bmp is left out
    // because one case makes it itself, as a link.
    for (const char* written : {"other.bmp", "in.bmp", "A1#1.bmp", "out/in.bmp", "out/other.csv"})
        EXPECT_FALSE(fs::exists(written)) << written;
}

// The hard link has no target path to follow, so it can only be recognised by the identity of the
// file, not by comparing names. The .sts case collides with a file that is not on the command line
// but belongs to the .tsp given there. With two inputs -o names a folder, so the last two cases
// check the folder's own name and then a picture inside it, out/other.bmp, which the first input
// would write over the second.
INSTANTIATE_TEST_SUITE_P(
    Outputs, RenderOntoItsInput,
    ::testing::Values(
        SameFileCase{"PictureLinkedToTheWav", "ln -s in.wav out.bmp", "in.wav -o out.bmp",
                     "输出会写在输入文件上：out.bmp 就是 in.wav，什么都没有写", "in.wav"},
        SameFileCase{"PictureAHardLinkOfTheWav", "ln in.wav twin.png", "in.wav -o twin.png",
                     "输出会写在输入文件上：twin.png 就是 in.wav，什么都没有写", "in.wav"},
        SameFileCase{"CsvOntoTheRecordsSamples", "true", "'A1#1.tsp' --csv 'A1#1.sts'",
                     "输出会写在输入文件上：A1#1.sts 就是 ./A1#1.sts，什么都没有写", "A1#1.sts"},
        SameFileCase{"CsvOntoTheParameterFile", "true", "other.wav 'A1#1.tsp' --csv ./A1#1.tsp",
                     "输出会写在输入文件上：./A1#1.tsp 就是 A1#1.tsp，什么都没有写", "A1#1.tsp"},
        SameFileCase{"FolderOfSeveralOntoAnInput", "true", "other.wav in.wav -o in.wav",
                     "输出会写在输入文件上：in.wav 就是 in.wav，什么都没有写", "in.wav"},
        SameFileCase{"PictureInTheFolderOntoAnInput", "mkdir out && ln -s ../in.wav out/other.bmp",
                     "other.wav in.wav -o out",
                     "输出会写在输入文件上：out/other.bmp 就是 in.wav，什么都没有写", "in.wav"}),
    [](const auto& p) { return std::string(p.param.name); });

// Samples far beyond full scale (a float file can hold any number) are
// clipped there, as a converter would: the levels stay numbers.
TEST_F(RenderOutputs, HugeFloatSamplesAreClippedAndGiveNumbers)
{
    const AudioSignal tone = Tone(1000.0, 0.0, kRate);
    // Even frames are scaled by 1e307 and odd ones by DBL_MAX. The square of either overflows a
    // double, so unclipped samples would turn the powers into infinities.
    WriteAudioFile("huge.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, kRate, 1, kRate,
                   [&](int c, long f) { return (f % 2 ? DBL_MAX : 1e307) * tone(c, f); });
    const Outcome run = Render("huge.wav --csv huge.csv --size 620x507");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream csv("huge.csv");
    std::string header;
    std::getline(csv, header);
    int cells = 0;
    for (std::string line; std::getline(csv, line);) {
        // getline leaves the '\r' of a CRLF ending in the last field, where the check that the
        // whole field was read would fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) {
            std::size_t used = 0;
            const double value = std::stod(field, &used);
            // stod stops at the first character it cannot use, so the count shows whether the
            // field was a number to its end. It also accepts "nan" and "inf", hence the next
            // check.
            ASSERT_EQ(used, field.size()) << field;
            ASSERT_TRUE(std::isfinite(value)) << field;
            ++cells;
        }
    }
    // 500 columns, each a time and 407 levels: 500 * 408 = 204000 cells.
    EXPECT_EQ(cells, 500 * 408);
}

// SIGTERM or SIGINT in the middle of a batch: the pictures under way are
// finished, no temporary file stays, and the batch says that it stopped.
TEST_F(RenderOutputs, ASignalEndsTheBatchWithoutLeavingTemporaryFiles)
{
    WriteTone("tone.wav");
    // Enough inputs that the signal arrives long before the batch is through. They are links to
    // one file, but their different names give different pictures.
    constexpr int kInputs = 300;
    std::vector<std::string> args = {PEL_CLI_PATH, "render"};
    for (int i = 0; i < kInputs; ++i) {
        const std::string name = "t" + std::to_string(i) + ".wav";
        fs::create_symlink("tone.wav", name);
        args.push_back(name);
    }
    args.insert(args.end(), {"-o", "out"});

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The second round must not find the pictures of the first, or the wait below would end
        // before the new batch has begun.
        fs::remove_all("out");
        // These pointers lead into the strings of args, which must not change until the child has
        // been spawned.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);

        // Once the first picture is there, the batch is under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Either of the first two pictures will do, as they may be finished in any order. After 20
        // seconds the test goes on regardless, so a stuck program cannot hold it here.
        while (!fs::exists("out/t0.bmp") && !fs::exists("out/t1.bmp")
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The child has not been waited for yet, so its id cannot have passed to another process,
        // even if it has already ended.
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // The program has to catch the signal and exit by itself; dying from it would leave no
        // chance to clean up.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        // The shell's convention: 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string err = ReadText("err.txt");
        EXPECT_NE(err.find(signal == SIGINT ? "pel-cli render: 被 SIGINT 中止："
                                            : "pel-cli render: 被 SIGTERM 中止："),
                  std::string::npos) << err;
        EXPECT_EQ(HiddenFiles("out"), std::vector<std::string>{});
        std::size_t pictures = 0;
        for (const auto& entry : fs::directory_iterator("out")) {
            // All inputs are the same sound, so finished pictures are equally large; a shorter one
            // would be a picture cut off half way.
            EXPECT_EQ(fs::file_size(entry.path()), 4608054u) << entry.path();
            ++pictures;
        }
        // Fewer pictures than inputs shows that the signal did stop the batch.
        EXPECT_LT(pictures, static_cast<std::size_t>(kInputs));
    }
}

// The list of what was written is the batch's result on standard output.
TEST_F(RenderOutputs, LostStandardOutputIsSaid)
{
    WriteTone("tone.wav");
    // Writes to /dev/full fail as on a full disk. Standard error is not redirected there, so the
    // message still arrives.
    const Outcome run = RunCommandApart(std::string(PEL_CLI_PATH) + " render tone.wav >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pel-cli render: 标准输出写不进去：写出了什么的清单丢失了\n");
}

} // namespace
