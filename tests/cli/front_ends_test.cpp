// pel-cli and pel-live reach the analysis window through the plug-in and the
// analysis core alone: a program with module code of its own would have a
// second run flag, a second set of the window's globals beside the plug-in's.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

// The lines of the program's symbol table, defined and undefined, that name
// the analysis window's class.
int WindowClassSymbols(const std::string& path)
{
    const std::string command = "nm -C '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    int found = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe))
        if (std::string_view(line).find("CPELView") != std::string_view::npos)
            ++found;
    return pclose(pipe) == 0 ? found : -1;
}

class FrontEnd : public testing::TestWithParam<Program> {};

TEST_P(FrontEnd, CarriesNoCodeOfTheAnalysisWindow)
{
    EXPECT_EQ(WindowClassSymbols(GetParam().path), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, FrontEnd,
                         testing::Values(Program{"pel_cli", PEL_CLI_PATH}, Program{"pel_live", PEL_LIVE_PATH}),
                         [](const testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

} // namespace
