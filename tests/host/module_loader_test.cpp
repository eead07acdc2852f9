// Where the analysis module is looked for when none is named.

#include "host/ModuleLoader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ModuleSearch, TakesTheModuleBesideTheProgram)
{
    TempCurrentDir dir;
    fs::create_directory("bin");
    std::ofstream("bin/program") << "x";
    std::ofstream("bin/libpel.so") << "x";
    fs::create_symlink(dir.Path() / "bin/program", "exe");
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("exe"), (dir.Path() / "bin/libpel.so").string());
}

// A program whose place cannot be read, or that has no module beside it,
// looks in the installed folder alone: never in the current one.
TEST(ModuleSearch, NeverTakesTheCurrentFolder)
{
    TempCurrentDir dir;
    std::ofstream("libpel.so") << "x";
    fs::create_directory("bin");
    std::ofstream("bin/program") << "x";
    fs::create_symlink(dir.Path() / "bin/program", "exe");
    const std::string installed = (fs::path(host::ModuleLoader::InstalledModuleFolder()) / "libpel.so").string();
    const std::string expected = fs::is_regular_file(installed) ? installed : "";
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("no-such-link"), expected);
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("exe"), expected);

    host::ModuleLoader loader;
    std::string error;
    EXPECT_FALSE(loader.Load("", &error));
    EXPECT_EQ(error, std::string("the analysis module libpel.so is neither beside the program nor in ")
                         + host::ModuleLoader::InstalledModuleFolder());
}

} // namespace
