// build/pel as a user starts it: without a display, with a module that
// cannot be loaded, with a bad command line.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;   // standard output and error
};

// Runs build/pel in the current directory with the environment given by
// env's arguments, e.g. "-u DISPLAY".
Outcome RunDesktop(const std::string& environment, const std::string& args)
{
    const std::string command =
        "env " + environment + " " + PEL_DESKTOP_PATH + " " + args + " 2>&1 </dev/null";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

std::size_t Lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class Program : public ::testing::Test {
protected:
    TempCurrentDir dir;
};

TEST_F(Program, WithoutADisplayItSaysSoNamesTheHeadlessToolsAndEndsWithStatusOne)
{
    const Outcome run = RunDesktop(kNoDisplay, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    const std::string folder = std::filesystem::path(PEL_DESKTOP_PATH).parent_path().string();
    EXPECT_NE(run.output.find(folder + "/pel-cli"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(folder + "/pel-live"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists("pel.dat"));
}

TEST_F(Program, AModuleThatCannotBeLoadedIsNamedOnOneLine)
{
    const Outcome run = RunDesktop("QT_QPA_PLATFORM=offscreen", "--module /nonexistent/libpel.so");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.output), 1u) << run.output;
    EXPECT_EQ(run.output.rfind("pel: cannot load the analysis module /nonexistent/libpel.so: ", 0), 0u)
        << run.output;
}

TEST_F(Program, ABadOptionEndsWithStatusTwoAndTheUsage)
{
    const Outcome run = RunDesktop(kNoDisplay, "--device eight");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--device: not an integer: eight"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: pel"), std::string::npos) << run.output;
}

} // namespace
