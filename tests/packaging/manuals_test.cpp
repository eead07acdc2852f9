// Every program answers --help and --version; the version is the
// project's one; and each option that a --help lists is described in the
// program's installed manual, so that an option added later without its
// manual shows here.

#include "Installed.h"

#include <gtest/gtest.h>

namespace {

struct HelpCase {
    const char* name;
    const char* program;
    const char* command;   // a command before --help, or ""
    const char* manual;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class Manual : public ::testing::TestWithParam<HelpCase> {};

// The installed manual's text after its synopsis, where each option is
// described, in the roff that man reads.
std::string DescribedPart(const std::string& manual)
{
    const CommandRun page = RunCommand("gzip -dc '" + (kPrefix / PEL_MANDIR / "man1" / (manual + ".1.gz")).string() + "'");
    EXPECT_EQ(page.status, 0) << manual;
    const std::size_t description = page.out.find("\n.SH DESCRIPTION\n");
    EXPECT_NE(description, std::string::npos) << manual;
    return description == std::string::npos ? "" : page.out.substr(description);
}

TEST_P(Manual, DescribesEveryOptionTheHelpLists)
{
    const HelpCase& c = GetParam();
    const CommandRun help = HelpOf(c.program, c.command);
    ASSERT_EQ(help.status, 0) << help.out;
    ASSERT_EQ(help.out.rfind(std::string("usage: ") + c.program, 0), 0u) << help.out;
    const std::set<std::string> options = OptionsIn(help.out);
    EXPECT_GE(options.size(), 3u) << help.out;
    const std::string described = DescribedPart(c.manual);
    for (const std::string& option : options)
        EXPECT_NE(described.find("\\fB" + option + "\\fR"), std::string::npos) << option;
}

INSTANTIATE_TEST_SUITE_P(Programs, Manual,
                         ::testing::Values(HelpCase{"pel", "pel", "", "pel"},
                                           HelpCase{"pel_cli", "pel-cli", "", "pel-cli"},
                                           HelpCase{"pel_cli_render", "pel-cli", "render", "pel-cli"},
                                           HelpCase{"pel_cli_convert", "pel-cli", "convert", "pel-cli"},
                                           HelpCase{"pel_live", "pel-live", "", "pel-live"}),
                         [](const auto& p) { return std::string(p.param.name); });

// man in the C locale, as in a bare container, and on a UTF-8 terminal:
// no troff warning in either; the Chinese names are shown with their
// English ones where the terminal can show them, and the English alone
// where it cannot, never as empty quotes.
struct LocaleCase {
    const char* name;
    const char* environment;   // for env -i, beside PATH
    const char* analysis;      // how the command "进行分析" reads
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class ManualIn : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(ManualIn, ReadsWithoutWarningsAndShowsTheCommandsNames)
{
    for (const std::string page : {"pel", "pel-cli", "pel-live"}) {
        SCOPED_TRACE(page);
        const std::string man = "env -i PATH=\"$PATH\" MANWIDTH=80 " + std::string(GetParam().environment)
            + " man --warnings -l '" + (kPrefix / PEL_MANDIR / "man1" / (page + ".1.gz")).string() + "'";
        const CommandRun warnings = RunCommand(man + " 2>&1 >/dev/null");
        EXPECT_EQ(warnings.status, 0);
        EXPECT_EQ(warnings.out, "");
        const CommandRun text = RunCommand(man + " 2>/dev/null");
        EXPECT_NE(text.out.find(std::string("\"") + GetParam().analysis + "\""), std::string::npos) << text.out;
        EXPECT_EQ(text.out.find("\"\""), std::string::npos) << text.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ManualIn,
                         ::testing::Values(LocaleCase{"c_locale", "", "Analysis"},
                                           LocaleCase{"utf8", "LC_ALL=C.UTF-8", "进行分析 (Analysis)"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The about box shows the same number (tests/desktop), and the manuals too.
TEST(Version, EveryProgramAndManualGivesTheProjectsOne)
{
    for (const std::string program : {"pel", "pel-cli", "pel-live"}) {
        SCOPED_TRACE(program);
        const CommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + InstalledProgram(program).string()
                                          + "' --version 2>&1");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, program + " " PEL_VERSION_TEXT "\n");
        const CommandRun page = RunCommand("gzip -dc '" + (kPrefix / PEL_MANDIR / "man1" / (program + ".1.gz")).string()
                                           + "' | grep '^\\.TH '");
        EXPECT_NE(page.out.find("\"pel " PEL_VERSION_TEXT "\""), std::string::npos) << page.out;
    }
}

} // namespace
