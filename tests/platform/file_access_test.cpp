/*
 * Checks reading of regular files under a size limit, and the refusal of everything that is not a
 * regular file. The fixture writes small files into a temporary current directory and hands back
 * their paths, which the tests pass to the reading and opening functions. The last test covers the
 * text given for system error numbers.
 */
#include "platform/files/FileAccess.h"
#include "platform/files/FileStart.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace platform {
namespace {

class FileAccess : public ::testing::Test {
protected:
    // The stream is closed before the path is returned, so the caller can read the file at once.
    // Binary mode keeps the bytes as given.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (dir.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempCurrentDir dir;
};

TEST_F(FileAccess, ReadsARegularFileWhole)
{
    // The literal converts to a string that stops at the embedded zero, so the file holds just
    // "one".
    const ReadResult read = ReadRegularFile(Write("a", "one\0two"), 100);
    ASSERT_TRUE(read.content);
    EXPECT_EQ(*read.content, "one");
    // The explicit length keeps the zero byte. The limit of 3 equals the file's size, which is
    // still allowed.
    const std::string binary("x\0y", 3);
    EXPECT_EQ(*ReadRegularFile(Write("b", binary), 3).content, binary);
    EXPECT_EQ(*ReadRegularFile(Write("c", ""), 0).content, "");
}

TEST_F(FileAccess, AFileLongerThanAllowedIsNotRead)
{
    const ReadResult read = ReadRegularFile(Write("a", "12345"), 4);
    EXPECT_FALSE(read.content);
    EXPECT_EQ(read.failure, ReadFailure::TooLarge);
}

// None of these may block or read without end.
struct NotRegularCase {
    const char* name;
    // Relative paths are looked up in the fixture's temporary directory; the device paths are
    // absolute.
    const char* path;
};

class NotARegularFile : public FileAccess, public ::testing::WithParamInterface<NotRegularCase> {};

TEST_P(NotARegularFile, CannotBeOpened)
{
    // The fifo has no writer, so a plain blocking open for reading would hang the test.
    mkfifo((dir.Path() / "fifo").c_str(), 0600);
    std::filesystem::create_directory(dir.Path() / "folder");
    const ReadResult read = ReadRegularFile(GetParam().path, 1 << 20);
    EXPECT_FALSE(read.content);
    EXPECT_EQ(read.failure, ReadFailure::CannotOpen);
    EXPECT_FALSE(OpenRegularFile(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile,
                         ::testing::Values(NotRegularCase{"Missing", "missing"},
                                           NotRegularCase{"Directory", "folder"},
                                           NotRegularCase{"Fifo", "fifo"},
                                           NotRegularCase{"EndlessDevice", "/dev/zero"},
                                           NotRegularCase{"Terminal", "/dev/tty"},
                                           NotRegularCase{"Empty", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileAccess, ASymbolicLinkToADeviceIsNoRegularFile)
{
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "link");
    EXPECT_FALSE(ReadRegularFile("link", 100).content);
}

TEST_F(FileAccess, OpenTellsTheLength)
{
    const std::optional<RegularFile> file = OpenRegularFile(Write("a", std::string(3000, 'x')));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size, 3000u);
    EXPECT_TRUE(file->fd.IsOpen());
}

TEST_F(FileAccess, TheStartOfAFileIsCopiedAsFarAsItGoes)
{
    const std::optional<RegularFile> file = OpenRegularFile(Write("a", "abcdef"));
    ASSERT_TRUE(file);
    char out[8] = {};
    EXPECT_EQ(ReadFileStart(file->fd.Get(), out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "abcd");
    // Yields all 6 bytes although 4 were just read from the same descriptor: each call starts at
    // the beginning, where carrying on would give 2.
    EXPECT_EQ(ReadFileStart(file->fd.Get(), out, 8), 6u);   // the file ends first
    EXPECT_EQ(std::string(out, 6), "abcdef");
    EXPECT_EQ(ReadFileStart(-1, out, 4), 0u);
}

TEST(SystemErrorText, NamesAFullDisk)
{
    EXPECT_EQ(SystemErrorText(ENOSPC), "磁盘空间不够");
    EXPECT_FALSE(SystemErrorText(ENOENT).empty());
}

} // namespace
} // namespace platform
