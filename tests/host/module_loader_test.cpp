// Where the analysis module is looked for when none is named.

#include "host/ModuleLoader.h"
#include "host/OwnTexts.h"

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

// An installed program has the module in the private library folder of its
// prefix, which it finds from its own folder wherever the tree was moved.
TEST(ModuleSearch, TakesTheInstalledModuleFromTheProgramsOwnFolder)
{
    TempCurrentDir dir;
    fs::create_directories("prefix/bin");
    fs::create_directories("prefix/lib/pel");
    std::ofstream("prefix/bin/program") << "x";
    std::ofstream("prefix/lib/pel/libpel.so") << "x";
    fs::create_symlink(dir.Path() / "prefix/bin/program", "exe");

    EXPECT_EQ(host::ModuleLoader::InstalledModuleFolder("exe"), (dir.Path() / "prefix/lib/pel").string());
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("exe"), (dir.Path() / "prefix/lib/pel/libpel.so").string());
}

// A program whose place cannot be read, or that has no module beside it or
// in its prefix, finds none: the current folder, which may hold anyone's
// file, is never searched, nor one named at build time.
TEST(ModuleSearch, NeverTakesTheCurrentFolder)
{
    TempCurrentDir dir;
    std::ofstream("libpel.so") << "x";
    fs::create_directories("lib/pel");
    std::ofstream("lib/pel/libpel.so") << "x";
    fs::create_directories("prefix/bin");
    std::ofstream("prefix/bin/program") << "x";
    fs::create_symlink(dir.Path() / "prefix/bin/program", "exe");
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("no-such-link"), "");
    EXPECT_EQ(host::ModuleLoader::InstalledModuleFolder("no-such-link"), "");
    EXPECT_EQ(host::ModuleLoader::DefaultModulePath("exe"), "");
}

TEST(ModuleSearch, AModuleNotFoundNamesWhereItWasLookedFor)
{
    host::ModuleLoader loader;
    std::string error;
    EXPECT_FALSE(loader.Load("", host::kEnglish, &error));
    EXPECT_EQ(error, "the analysis module libpel.so is neither beside the program nor in "
                         + host::ModuleLoader::InstalledModuleFolder());
    EXPECT_TRUE(fs::path(host::ModuleLoader::InstalledModuleFolder()).is_absolute());
}

} // namespace
