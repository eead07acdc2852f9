// The tests that stop or slow a save at its Nth call of a kind count on
// every process making the same calls before the save, whatever the other
// programs of the suite do meanwhile to the cache of font faces that they
// share.

#include "records/RecordProcesses.h"

#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

// The cache that the suite's other programs share, as the environment named
// it when this program started (ctest names one in the build tree).
const std::optional<std::string> kSharedCache = []() -> std::optional<std::string> {
    const char* named = std::getenv("XDG_CACHE_HOME");
    return named ? std::optional<std::string>(named) : std::nullopt;
}();

// The names of a traced process's calls before the save's first (creating
// the data folder), but getrandom, which comes only now and then; nothing
// for a trace without a save.
std::vector<std::string> CallsBeforeTheSave(const std::string& trace, const std::filesystem::path& data)
{
    std::vector<std::string> names;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("mkdir(\"" + data.string() + "\"") != std::string::npos)
            return names;
        // "PID  call(arguments) = result"
        const std::size_t start = line.find_first_not_of(' ', line.find(' '));
        const std::size_t paren = line.find('(', start);
        if (start == std::string::npos || paren == std::string::npos)
            continue;
        const std::string name = line.substr(start, paren - start);
        if (name != "getrandom")
            names.push_back(name);
    }
    return {};
}

class ProcessCalls : public RecordProcesses {};

TEST_F(ProcessCalls, StayTheSameWhenAnotherProgramRewritesTheSharedFaceCache)
{
    if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    if (!kSharedCache)
        GTEST_SKIP() << "no XDG_CACHE_HOME names a cache that the suite shares (ctest names one)";
    const std::filesystem::path place = Workplace("work", Data());
    const std::string save = CliIn(place, kSaveScript);
    const std::string traced = "cd '" + place.string() + "' && " + kStrace + "-o trace.txt " + PEL_CLI_PATH
        + " script.txt >/dev/null 2>&1";
    ASSERT_EQ(RunCommand(save + " >/dev/null 2>&1").status, 0);
    ASSERT_EQ(RunCommand(traced).status, 0);
    const std::vector<std::string> before = CallsBeforeTheSave(ReadText(place / "trace.txt"), Data());
    ASSERT_FALSE(before.empty());

    // Another program of the suite, as each desktop test runs: the shared
    // cache, and a configuration folder of its own.
    const std::filesystem::path other = dir.Path() / "other";
    std::filesystem::create_directories(other);
    ASSERT_EQ(RunCommand("cd '" + other.string() + "' && XDG_CACHE_HOME='" + *kSharedCache + "' XDG_CONFIG_HOME='"
                         + (other / "config").string() + "' " + PEL_CLI_PATH + " /dev/null >/dev/null 2>&1")
                  .status,
              0);

    ASSERT_EQ(RunCommand(traced).status, 0);
    const std::vector<std::string> after = CallsBeforeTheSave(ReadText(place / "trace.txt"), Data());
    EXPECT_TRUE(after == before) << before.size() << " calls before the save, then " << after.size();
}

} // namespace
