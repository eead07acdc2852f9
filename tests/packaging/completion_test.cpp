// The completion that bash loads for pel-cli offers every option that
// pel-cli --help, pel-cli render --help and pel-cli convert --help list, so that an option added
// later without its completion shows here.

#include "Installed.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// What the installed completion offers for the last of words, as bash asks
// for it when Tab is pressed there.
std::set<std::string> Completions(const std::string& words)
{
    TempCurrentDir dir;
    std::ofstream("complete.sh")
        << "source '" << InstalledData("bash-completion/completions/pel-cli").string() << "'\n"
        << "COMP_WORDS=(" << words << ")\n"
        << "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
        << "_pel_cli\n"
        << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    return Words(RunCommand("bash complete.sh").out);
}

struct CompletionCase {
    const char* name;
    const char* command;   // before --help
    const char* words;     // the command line being completed
    std::size_t fewestOptions;   // the help lists at least these: its options were found
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, OffersEveryOptionTheHelpLists)
{
    const CompletionCase& c = GetParam();
    const CommandRun help = HelpOf("pel-cli", c.command);
    ASSERT_EQ(help.status, 0) << help.out;
    const std::set<std::string> offered = Completions(c.words);
    const std::set<std::string> options = OptionsIn(help.out);
    EXPECT_GE(options.size(), c.fewestOptions) << help.out;
    for (const std::string& option : options)
        EXPECT_TRUE(offered.contains(option)) << option;
}

INSTANTIATE_TEST_SUITE_P(Commands, Completion,
                         ::testing::Values(CompletionCase{"Render", "render", "pel-cli render tone.wav -", 5},
                                           CompletionCase{"Convert", "convert", "pel-cli convert a#1.tsp -", 3},
                                           CompletionCase{"Script", "", "pel-cli -", 5}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Completion, OffersTheValuesOfAShortList)
{
    EXPECT_EQ(Completions("pel-cli render a.tsp --format ''"), (std::set<std::string>{"png", "bmp"}));
    EXPECT_EQ(Completions("pel-cli render a.tsp --colour v"), (std::set<std::string>{"viridis"}));
    EXPECT_EQ(Completions("pel-cli render a.wav --span 0,9 --summary m"), (std::set<std::string>{"mean", "max"}));
    EXPECT_EQ(Completions("pel-cli render a.wav --span ''"), (std::set<std::string>{}));
    EXPECT_EQ(Completions("pel-cli --device 8"), (std::set<std::string>{"800"}));
    EXPECT_EQ(Completions("pel-cli re"), (std::set<std::string>{"render"}));
    EXPECT_EQ(Completions("pel-cli con"), (std::set<std::string>{"convert"}));
    EXPECT_EQ(Completions("pel-cli convert a#1.tsp a.wav --f"), (std::set<std::string>{"--float", "--force"}));
}

} // namespace
