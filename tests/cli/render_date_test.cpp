// Pictures that carry a fixed date, as a cluster checks them: two runs and
// the shards of one batch write the same bytes, whatever the clock says.

#include "cli/render/Render.h"
#include "display/Labels.h"
#include "RenderRun.h"
#include "support/AudioFiles.h"
#include "support/LocalTime.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;
constexpr char kDate[] = "2025-01-02 03:04:05";
constexpr char kSameEpoch[] = "1735787045";   // 2025-01-02 03:04:05 UTC

std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

class RenderDate : public ::testing::Test {
protected:
    TempCurrentDir dir;

    void SetUp() override
    {
        for (int n = 0; n < 6; ++n)
            WriteAudioFile("take" + std::to_string(n) + ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate,
                           Tone(300.0 + 100.0 * n, -6.0, kRate));
        std::ofstream list("list.txt");
        for (int n = 0; n < 6; ++n)
            list << "take" << n << ".wav\n";
    }
};

// The export pictures, which carry the date line, of a whole run and of
// three shards run one after another, with the clock going on between.
TEST_F(RenderDate, TwoRunsAndTheShardsOfABatchWriteTheSameBytes)
{
    const std::string batch = "--from list.txt --format png -o ";
    const Outcome first = Render(batch + "first --date '" + kDate + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));   // another second on the clock
    const Outcome second = RunCommandApart("SOURCE_DATE_EPOCH=" + std::string(kSameEpoch) + " " PEL_CLI_PATH
                                           " render " + batch + "second");
    ASSERT_EQ(second.status, 0) << second.err;
    for (int k = 0; k < 3; ++k) {
        const Outcome shard = RunCommandApart("SOURCE_DATE_EPOCH=" + std::string(kSameEpoch) + " " PEL_CLI_PATH
                                              " render " + batch + "shards --shard " + std::to_string(k) + "/3");
        ASSERT_EQ(shard.status, 0) << shard.err;
    }

    const auto expected = Contents("first");
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_TRUE(Contents("second") == expected);
    EXPECT_TRUE(Contents("shards") == expected);
}

// What the date line shows is the date given: the picture the clock gives
// at that very time, and another date another picture.
TEST_F(RenderDate, TheDateLineShowsTheDateGiven)
{
    std::ostringstream out, err;
    display::SetLocalClock([] { return LocalTime(2025, 1, 2, 3, 4, 5); });
    ASSERT_EQ(RunRender({"take0.wav", "-o", "clock.bmp"}, out, err), 0) << err.str();
    display::SetLocalClock([] { return LocalTime(1999, 12, 31, 23, 59, 58); });
    ASSERT_EQ(RunRender({"take0.wav", "-o", "given.bmp", "--date", kDate}, out, err), 0) << err.str();
    ASSERT_EQ(RunRender({"take0.wav", "-o", "other.bmp", "--date", "2025-01-02 03:04:06"}, out, err), 0) << err.str();
    display::SetLocalClock(nullptr);
    EXPECT_TRUE(ReadText("given.bmp") == ReadText("clock.bmp"));
    EXPECT_FALSE(ReadText("other.bmp") == ReadText("clock.bmp"));
}

struct BadDateCase {
    const char* name;
    const char* environment;   // before the command
    const char* options;
    const char* says;
};

void PrintTo(const BadDateCase& c, std::ostream* os) { *os << c.name; }

class RenderBadDate : public ::testing::TestWithParam<BadDateCase> {};

TEST_P(RenderBadDate, IsABadCommandLine)
{
    const BadDateCase& c = GetParam();
    const TempCurrentDir dir;
    WriteAudioFile("take.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kRate, Tone(300.0, -6.0, kRate));
    const Outcome run = RunCommandApart(std::string(c.environment) + " " PEL_CLI_PATH " render --language 1 take.wav " + c.options);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("take.bmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RenderBadDate,
    ::testing::Values(
        BadDateCase{"NoSuchDay", "", "--date '2023-02-29 10:00:00'",
                    "--date: expected a date and time YYYY-MM-DD HH:MM:SS, e.g. '2024-03-05 09:08:07': 2023-02-29 10:00:00"},
        BadDateCase{"DateWithoutTime", "", "--date 2024-03-05", "--date: expected a date and time"},
        BadDateCase{"DateMissing", "", "--date", "--date: a value is missing"},
        BadDateCase{"EpochNotANumber", "SOURCE_DATE_EPOCH=yesterday", "",
                    "SOURCE_DATE_EPOCH must be whole seconds since 1970-01-01 00:00:00 UTC, up to the year 9999: "
                    "yesterday"},
        BadDateCase{"EpochNegative", "SOURCE_DATE_EPOCH=-1", "", "SOURCE_DATE_EPOCH must be whole seconds"},
        BadDateCase{"ThreadsZero", "", "--threads 0", "--threads: expected a number of threads, 1 to 16: 0"},
        BadDateCase{"ThreadsTooMany", "", "--threads 17", "--threads: expected a number of threads, 1 to 16: 17"},
        BadDateCase{"ThreadsWord", "", "--threads all", "--threads: expected a number of threads, 1 to 16: all"}),
    [](const auto& p) { return std::string(p.param.name); });

// A date on the command line goes before the environment's, even one that
// gives none.
TEST_F(RenderDate, TheCommandLinesDateGoesBeforeTheEnvironments)
{
    const Outcome given = Render(std::string("take0.wav -o given.png --date '") + kDate + "'");
    ASSERT_EQ(given.status, 0) << given.err;
    const Outcome both = RunCommandApart("SOURCE_DATE_EPOCH=nonsense " PEL_CLI_PATH " render take0.wav -o both.png --date '"
                                         + std::string(kDate) + "'");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_TRUE(ReadText("both.png") == ReadText("given.png"));
}

// The most threads that the process had at once while it ran, its tasks
// counted every millisecond.
int MostThreadsWhileRunning(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int most = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (int status = 0; waitpid(pid, &status, WNOHANG) == 0;) {
        std::error_code ignored;
        int count = 0;
        for (fs::directory_iterator it(tasks, ignored), end; !ignored && it != end; it.increment(ignored))
            ++count;
        most = std::max(most, count);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return most;
}

// ThreadSanitizer runs a thread of its own in every process.
#if defined(__SANITIZE_THREAD__)
constexpr int kToolThreads = 1;
#else
constexpr int kToolThreads = 0;
#endif

// --threads 1 works the batch on the main thread, with at most the two
// helpers that prepare the first picture and its canvas beside it; the
// pictures are those of a run on every CPU.
TEST_F(RenderDate, ThreadsOverrideTheCpusOfTheProcess)
{
    for (int n = 6; n < 40; ++n)
        fs::copy_file("take" + std::to_string(n % 6) + ".wav", "take" + std::to_string(n) + ".wav");
    std::string inputs;
    for (int n = 0; n < 40; ++n)
        inputs += " take" + std::to_string(n) + ".wav";
    const int most = MostThreadsWhileRunning(std::string(PEL_CLI_PATH) + " render" + inputs
                                             + " -o one --format png --date '" + kDate + "' --threads 1");
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 3 + kToolThreads);
    const Outcome all = Render(inputs + " -o all --format png --date '" + kDate + "'");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(Contents("one") == Contents("all"));
}

} // namespace
