// --help and --version of every program: what they print is all they are
// asked for, so a write that fails is a failed run with its reason.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InfoCase {
    const char* name;
    std::string command;   // the program and its words before the option
    const char* program;   // as its messages name it
    const char* option;
};

void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.name; }

class InfoText : public testing::TestWithParam<InfoCase> {
protected:
    TempCurrentDir m_dir;
};

TEST_P(InfoText, AFullStandardOutputIsAFailureWithItsReason)
{
    const InfoCase& c = GetParam();
    const CommandOutcome lost = RunCommandApart(c.command + " " + c.option + " >/dev/full");
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, std::string(c.program) + ": cannot write the standard output: No space left on device\n");

    const CommandOutcome shown = RunCommandApart(c.command + " " + c.option);
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string start = c.option == std::string("--help") ? "usage: " : std::string(c.program) + " ";
    EXPECT_EQ(shown.out.rfind(start, 0), 0u) << shown.out;
}

const std::string kCli = PEL_CLI_PATH;
const std::string kLive = PEL_LIVE_PATH;
const std::string kDesktop = PEL_DESKTOP_PATH;

INSTANTIATE_TEST_SUITE_P(
    Programs, InfoText,
    testing::Values(InfoCase{"CliHelp", kCli, "pel-cli", "--help"},
                    InfoCase{"CliVersion", kCli, "pel-cli", "--version"},
                    InfoCase{"RenderHelp", kCli + " render", "pel-cli render", "--help"},
                    InfoCase{"LiveHelp", kLive, "pel-live", "--help"},
                    InfoCase{"LiveVersion", kLive, "pel-live", "--version"},
                    InfoCase{"DesktopHelp", kDesktop, "pel", "--help"},
                    InfoCase{"DesktopVersion", kDesktop, "pel", "--version"}),
    [](const testing::TestParamInfo<InfoCase>& p) { return std::string(p.param.name); });

} // namespace
