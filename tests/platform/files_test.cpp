/*
 * Checks how the current and home directories are found. These tests alter state shared by the
 * whole process, the working directory and HOME, and so put it back before they end.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// Puts back the variable as it was, so that the tests leave no trace.
class HomeVariable {
public:
    HomeVariable()
    {
        // The text is copied, since a later setenv may invalidate the pointer; an empty optional
        // records that HOME was not set.
        if (const char* home = std::getenv("HOME")) m_saved = home;
    }
    ~HomeVariable()
    {
        if (m_saved) setenv("HOME", m_saved->c_str(), 1);
        else unsetenv("HOME");
    }
private:
    std::optional<std::string> m_saved;
};

TEST(Files, CurrentDirectoryFollowsTheProcess)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The temporary directory may be reached through a symbolic link, while the process reports
    // the resolved path.
    const std::filesystem::path temp = std::filesystem::canonical(std::filesystem::temp_directory_path());
    std::filesystem::current_path(temp);
    const std::string inTemp = CurrentDirectory();
    std::filesystem::current_path("/");
    const std::string inRoot = CurrentDirectory();
    std::filesystem::current_path(before);

    EXPECT_EQ(inTemp, temp.string());
    EXPECT_EQ(inRoot, "/");
    EXPECT_EQ(CurrentDirectory(), before.string());
}

TEST(Files, HomeDirectoryPrefersTheEnvironment)
{
    HomeVariable restore;
    setenv("HOME", "/some/where/", 1);
    EXPECT_EQ(HomeDirectory(), "/some/where");
}

TEST(Files, HomeDirectoryFallsBackToThePasswordEntry)
{
    HomeVariable restore;
    unsetenv("HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied because a later getpwuid call may overwrite the entry.
    std::string expected = entry->pw_dir;
    // Trailing slashes go, but a lone "/" stays.
    while (expected.size() > 1 && expected.back() == '/')
        expected.pop_back();
    EXPECT_EQ(HomeDirectory(), expected);
    setenv("HOME", "", 1);
    EXPECT_EQ(HomeDirectory(), expected);
}

} // namespace
} // namespace platform
