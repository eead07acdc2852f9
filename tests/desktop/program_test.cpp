// build/pel as a user starts it: without a display, with a module that
// cannot be loaded, with a bad command line.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs build/pel in the current directory with the environment given by
// env's arguments, e.g. "-u DISPLAY"; its output holds standard output and error.
CommandRun RunDesktop(const std::string& environment, const std::string& args)
{
    return RunCommand("env " + environment + " " + PEL_DESKTOP_PATH + " " + args + " 2>&1 </dev/null");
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
    const CommandRun run = RunDesktop(kNoDisplay, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), 1u) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    const std::string folder = std::filesystem::path(PEL_DESKTOP_PATH).parent_path().string();
    EXPECT_NE(run.out.find(folder + "/pel-cli"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(folder + "/pel-live"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists("pel.dat"));
}

TEST_F(Program, AModuleThatCannotBeLoadedIsNamedOnOneLine)
{
    const CommandRun run = RunDesktop("QT_QPA_PLATFORM=offscreen", "--module /nonexistent/libpel.so");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), 1u) << run.out;
    EXPECT_EQ(run.out.rfind("pel: cannot load the analysis module /nonexistent/libpel.so: ", 0), 0u)
        << run.out;
}

TEST_F(Program, ABadOptionEndsWithStatusTwoAndTheUsage)
{
    const CommandRun run = RunDesktop(kNoDisplay, "--device eight");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--device: not an integer: eight"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("usage: pel"), std::string::npos) << run.out;
}

} // namespace
