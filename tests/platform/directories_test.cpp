/*
 * Checks that MakeDirectory creates a single folder level and tells a new folder, one already
 * there and a failure apart. The parameterized cases run relative paths in a fresh current
 * directory holding one folder and one file; the last test gives an absolute path from elsewhere.
 */
#include "platform/files/Directories.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace platform {
namespace {

struct DirectoryCase {
    const char* name;
    const char* path;   // in a directory holding the folder "old" and the file "file"
    DirectoryMade made;
    friend std::ostream& operator<<(std::ostream& out, const DirectoryCase& c) { return out << c.name; }
};

class MakeDirectoryCases : public ::testing::TestWithParam<DirectoryCase> {
protected:
    // Built anew for each case before its body runs, so no case sees folders made by another.
    TempCurrentDir dir;
};

TEST_P(MakeDirectoryCases, MakesOneLevelOnly)
{
    const DirectoryCase& c = GetParam();
    std::filesystem::create_directory("old");
    std::ofstream("file") << "x";
    EXPECT_EQ(MakeDirectory(c.path), c.made);
    // Both successes must leave a folder at the path. In the case "file" the path does exist after
    // the failure, but as a file, hence is_directory and not exists.
    const bool shouldExist = c.made != DirectoryMade::Failed;
    EXPECT_EQ(std::filesystem::is_directory(c.path), shouldExist);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MakeDirectoryCases,
    testing::Values(DirectoryCase{"Existing", "old", DirectoryMade::AlreadyThere},
                    DirectoryCase{"ExistingWithSlash", "old/", DirectoryMade::AlreadyThere},
                    DirectoryCase{"NewBelowCurrent", "new", DirectoryMade::Created},
                    DirectoryCase{"NewBelowExisting", "old/new", DirectoryMade::Created},
                    DirectoryCase{"TwoNewLevels", "new/deeper", DirectoryMade::Failed},
                    DirectoryCase{"AFile", "file", DirectoryMade::Failed},
                    DirectoryCase{"BelowAFile", "file/new", DirectoryMade::Failed},
                    DirectoryCase{"Empty", "", DirectoryMade::Failed}),
    [](const testing::TestParamInfo<DirectoryCase>& param) { return std::string(param.param.name); });

TEST(MakeDirectory, AnAbsolutePathNeedsNoCurrentDirectory)
{
    TempCurrentDir dir;
    const std::string path = (dir.Path() / "abs").string();
    // Leaves the temporary folder, so that a path wrongly taken as relative would not end up
    // there.
    std::filesystem::current_path("/");
    EXPECT_EQ(MakeDirectory(path), DirectoryMade::Created);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
} // namespace platform
