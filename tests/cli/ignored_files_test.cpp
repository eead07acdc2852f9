// What pel-cli writes in the folder it runs in (its settings and the
// simulated card's channel table) is what git ignores at the top of the
// repository, and what the project's own checkout does not track, so that
// running the programs from there leaves it clean.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// The files a session writes into the empty folder it runs in.
std::set<std::string> FilesASessionWrites()
{
    TempCurrentDir dir;
    const CommandOutcome run = RunCommandApart("echo 'run 5' | " + std::string(PEL_CLI_PATH)
                                               + " --device 653 --access-mode 0");
    EXPECT_EQ(run.status, 0) << run.err;
    std::filesystem::remove("err.txt");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(IgnoredFiles, ASessionInTheRepositorysTopFolderLeavesGitStatusClean)
{
    TempCurrentDir dir;
    ASSERT_EQ(RunCommand("git init -q . 2>&1").status, 0);
    std::filesystem::copy_file(PEL_GITIGNORE, ".gitignore");
    ASSERT_EQ(RunCommand("git add .gitignore && git -c user.name=t -c user.email=t@t commit -qm ignore 2>&1").status, 0);

    const CommandOutcome run = RunCommandApart("echo 'run 5' | " + std::string(PEL_CLI_PATH)
                                               + " --device 653 --access-mode 0");
    ASSERT_EQ(run.status, 0) << run.err;
    std::filesystem::remove("err.txt");
    ASSERT_TRUE(std::filesystem::exists("pel.dat"));
    ASSERT_TRUE(std::filesystem::exists("pel-channels.ini"));

    EXPECT_EQ(RunCommand("git status --porcelain --untracked-files=all").out, "");
}

// Ignoring a file does not untrack it: one still in the index would change
// under every run from the top of the checkout.
TEST(IgnoredFiles, TheProjectsCheckoutTracksNoFileASessionWrites)
{
    const std::string source = PEL_SOURCE_DIR;
    if (RunCommand("git -C '" + source + "' rev-parse --show-toplevel 2>/dev/null").status != 0)
        GTEST_SKIP() << source << " is not a git checkout";
    const std::set<std::string> written = FilesASessionWrites();
    ASSERT_TRUE(written.count("pel.dat") && written.count("pel-channels.ini"));
    for (const std::string& name : written)
        EXPECT_EQ(RunCommand("git -C '" + source + "' ls-files -- '" + name + "'").out, "")
            << name << " is tracked in " << source;
}

} // namespace
