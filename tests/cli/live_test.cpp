// pel-live as a user runs it, and the line it reports.

#include "cli/live/StrongestLine.h"

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One column of levels and the index of the line that should win. The stream operator lets gtest
// print the case's name on a failure instead of the bytes of the struct.
struct LineCase {
    const char* name;
    std::vector<double> column;
    int strongest;
    friend std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }
};

class StrongestLineOf : public ::testing::TestWithParam<LineCase> {};

TEST_P(StrongestLineOf, IsSoughtFromLineZeroUp)
{
    const LineCase& c = GetParam();
    // The column's own length is passed, so a strongest line in the last place counts too: of four
    // lines with -99 at index 3 the answer is 3.
    EXPECT_EQ(StrongestLine(c.column.data(), static_cast<int>(c.column.size())), c.strongest);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, StrongestLineOf,
    ::testing::Values(LineCase{"AConstantSignalIsLineZero", {40.0, -100.0, -100.0, -100.0}, 0},
                      LineCase{"ATone", {-100.0, 3.0, 52.5, 10.0}, 2},
                      LineCase{"TheLastLine", {-100.0, -100.0, -100.0, -99.0}, 3},
                      LineCase{"EqualsGiveTheLowest", {-100.0, 20.0, 20.0, -100.0}, 1},
                      LineCase{"SilenceIsLineZero", {-100.0, -100.0, -100.0, -100.0}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

class PelLive : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

// The arguments are appended unquoted to a shell command, so a test can put a redirection such as
// >/dev/full among them.
CommandOutcome Live(const std::string& args)
{
    return RunCommandApart(std::string(PEL_LIVE_PATH) + " " + args);
}

TEST_F(PelLive, BadCommandLinesNameWhatIsWrong)
{
    const struct {
        const char* args;
        const char* first;
    } cases[] = {
        {"--seconds abc", "pel-live: --seconds：应为整秒数，0 或更多：abc\n"},
        {"--seconds -1", "pel-live: --seconds：应为整秒数，0 或更多：-1\n"},
        {"--bogus", "pel-live: 未知选项：--bogus\n"},
        {"--bogus 1", "pel-live: 未知选项：--bogus\n"},
        {"--device", "pel-live: --device：缺少值\n"},
    };
    // Standard error starts with the one line that names the fault, and the usage text follows
    // somewhere after it.
    for (const auto& c : cases) {
        const CommandOutcome run = Live(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        // The cut includes the newline. With no newline at all, npos + 1 wraps to 0 and the cut is
        // empty, so the comparison fails.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.first) << c.args;
        EXPECT_NE(run.err.find("usage: pel-live"), std::string::npos) << c.args;
    }
}

// Every host option the other programs take is taken here too.
TEST_F(PelLive, TakesEachHostOption)
{
    // A run of zero seconds still prints its header, enough to show that the options were
    // accepted.
    const CommandOutcome run = Live("--seconds 0 --card-status 1 --access-mode 0 --language 0 --host-dir . "
                                    "--sound-sink none");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("peak line"), std::string::npos) << run.out;

    const CommandOutcome refused = Live("--card-status x");
    EXPECT_EQ(refused.status, 2);
    // The whole of standard error is compared: a refused host option gets its one line and no
    // usage text after it.
    EXPECT_EQ(refused.err, "pel-live: --card-status: 不是整数：x\n");
    const CommandOutcome noLanguage = Live("--language 7");
    EXPECT_EQ(noLanguage.status, 2);
    EXPECT_EQ(noLanguage.err,
              "pel-live: --language: 只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): 7\n");
}

// The text is all a live run is for: where it cannot go, the run fails.
TEST_F(PelLive, LostStandardOutputEndsWithStatusOneAndTheReason)
{
    // /dev/full opens like any file but fails each write with "no space", so the loss shows only
    // when the output is written out.
    const CommandOutcome run = Live("--seconds 0 --language 1 >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pel-live: cannot write the standard output: No space left on device\n");
    const CommandOutcome chinese = Live("--seconds 0 >/dev/full");
    EXPECT_EQ(chinese.status, 1);
    EXPECT_EQ(chinese.err, "pel-live: 标准输出写不进去：No space left on device\n");

    // The counterpart: the same run with its output intact ends with status 0, so the failures
    // above come from the output alone.
    const CommandOutcome shown = Live("--seconds 0");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("peak line"), std::string::npos) << shown.out;
}

} // namespace
