// build/pel as a user starts it: without a display, with a module that
// cannot be loaded, with a bad command line.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    EXPECT_NE(run.out.find("pel: 没有显示"), std::string::npos) << run.out;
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
    EXPECT_EQ(run.out.rfind("pel: 不能载入分析模块 /nonexistent/libpel.so：", 0), 0u)
        << run.out;
}

// A display whose Qt platform plugin cannot be loaded: Qt's own words,
// then the program's, and status 1, not Qt's abort.
struct PluginCase {
    const char* name;
    const char* environment;
};

void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.name; }

class MissingPlatformPlugin : public ::testing::TestWithParam<PluginCase> {
protected:
    TempCurrentDir dir;
};

TEST_P(MissingPlatformPlugin, GivesTheProgramsMessageAndStatusOne)
{
    const std::string environment =
        std::string("-u DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=$PWD/config ") + GetParam().environment;
    const CommandRun run = RunDesktop(environment, "");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("\npel: Qt 不能为显示启动平台插件"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("请安装 qt6-wayland"), std::string::npos) << run.out;
    const CommandRun english = RunDesktop(environment, "--language 1");
    EXPECT_EQ(english.status, 1) << english.out;
    EXPECT_NE(english.out.find("\npel: Qt could not start a platform plugin for the display"), std::string::npos)
        << english.out;
    EXPECT_NE(english.out.find("install qt6-wayland"), std::string::npos) << english.out;
    EXPECT_FALSE(std::filesystem::exists("pel.dat"));
}

INSTANTIATE_TEST_SUITE_P(Displays, MissingPlatformPlugin,
                         ::testing::Values(PluginCase{"wayland_only_session", "WAYLAND_DISPLAY=wayland-pel-test"},
                                           PluginCase{"unknown_plugin", "QT_QPA_PLATFORM=no-such-plugin"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Program, ABadOptionEndsWithStatusTwoAndTheUsage)
{
    const CommandRun run = RunDesktop(kNoDisplay, "--device eight");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--device: 不是整数：eight"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("usage: pel"), std::string::npos) << run.out;
}

TEST_F(Program, ALanguageOtherThanChineseOrEnglishIsRefused)
{
    const CommandRun run = RunDesktop(kNoDisplay, "--language 2");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--language: 只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): 2"),
              std::string::npos)
        << run.out;
}

// build/pel started in the current directory with its own configuration
// folder, sent a signal once its window is up (and, with --start, its run
// going), until it has ended; the script's output ends with its status.
CommandRun SignalDesktop(const std::string& signal, const std::string& args)
{
    return RunCommand("export XDG_CONFIG_HOME=$PWD/config QT_QPA_PLATFORM=offscreen\n"
                      "timeout -s KILL 60 " PEL_DESKTOP_PATH " " + args + " 2>&1 </dev/null & pid=$!\n"
                      "for i in $(seq 400); do [ -e config/pel/host.ini ] && break; sleep 0.05; done\n"
                      "sleep 0.5; kill -" + signal + " $pid; wait $pid; echo \"status=$?\"");
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SignalCase {
    const char* name;
    const char* signal;
    const char* args;
};

// SIGTERM or SIGINT, idle or during a run, ends the desktop as a normal
// quit does: status 0, the window's settings file written, the main
// window's layout kept, the user's host configuration made.
TEST_F(Program, ASignalEndsItAsAQuitDoes)
{
    const SignalCase cases[] = {
        {"TERM idle", "TERM", ""},
        {"INT idle", "INT", ""},
        {"TERM during a run", "TERM", "--start"},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("config");
        std::filesystem::remove("pel.dat");
        const CommandRun run = SignalDesktop(c.signal, c.args);
        EXPECT_NE(run.out.find("status=0"), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists("pel.dat"));
        EXPECT_NE(FileText("config/pel/desktop.conf").find("geometry="), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists("config/pel/host.ini"));
    }
}

// A file manager starts the desktop with the file to open: the record
// loads into the first window, which takes its identification and keeps
// it in its settings file.
TEST_F(Program, ARecordOnTheCommandLineLoadsIntoTheFirstWindow)
{
    std::filesystem::create_directory("data");
    std::ofstream("data/Fan7#2.tsp", std::ios::binary) << "40000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
    std::ofstream("data/Fan7#2.sts", std::ios::binary) << std::string(1024000, '\0');

    const CommandRun run = SignalDesktop("TERM", "'data/Fan7#2.tsp'");

    EXPECT_NE(run.out.find("status=0"), std::string::npos) << run.out;
    const std::string settings = FileText("pel.dat");
    EXPECT_NE(settings.find(" Fan 7 2 data"), std::string::npos) << settings;
}

TEST_F(Program, VersionAndHelpNeedNoDisplay)
{
    const CommandRun version = RunDesktop(kNoDisplay, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pel " PEL_VERSION_TEXT "\n");
    const CommandRun help = RunDesktop(kNoDisplay, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: pel ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("[FILE...]"), std::string::npos) << help.out;
}

} // namespace
