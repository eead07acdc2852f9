// What pel-cli writes in the folder it runs in (its settings and the
// simulated card's channel table) is what git ignores at the top of the
// repository, so that running the programs from there leaves it clean.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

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

} // namespace
