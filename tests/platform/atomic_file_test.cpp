/*
 * Checks that a file is replaced as a whole or left as it was, using real files in a temporary
 * current folder. A write goes through Open(), Write(), an optional Finish() and Commit(); until
 * the commit the new content sits in a hidden temporary file beside the target, and
 * WriteFileAtomically() wraps the sequence in one call. The tests look at the result from outside,
 * through content, folder entries, permission bits and locks. The Leftover cases plant a file by
 * hand before a write and see whether that write clears it away.
 */
#include "platform/files/AtomicFile.h"

#include "support/SimulatedDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>

namespace platform {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // A missing file reads as an empty string, just like an empty one, so the tests compare
    // against text that is not empty.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        // The stream is a temporary that closes at the end of the statement, so the content can be
        // read by the next call. An existing file is cut to nothing first.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: no temporary file may stay behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no set order; sorting lets the tests compare with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Relative names in the tests land in this folder, the same one Entries() lists. Each test
    // gets a fixture of its own, so no entries carry over.
    TempCurrentDir dir;
    // Takes the place of the system's file calls where a test passes it to AtomicFile, so that a
    // full disk can be had on demand.
    SimulatedDisk disk;
};

TEST_F(AtomicFileTest, ReplacesAFileWhole)
{
    Write("f", "old content");
    EXPECT_TRUE(WriteFileAtomically("f", "new"));
    EXPECT_EQ(Read("f"), "new");
    // The target need not exist: "g" is made by the same call that replaced "f".
    EXPECT_TRUE(WriteFileAtomically("g", "made"));
    EXPECT_EQ(Read("g"), "made");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"f", "g"}));
}

// Content that can be made again takes the old file's place without the
// wait for the disk, and still replaces it rather than writing into it.
TEST_F(AtomicFileTest, ContentThatCanBeMadeAgainReplacesAFileWholeToo)
{
    Write("f", "old content");
    // A hard link shares the old file's inode. Writing into "f" would change "second name" as
    // well, while a rename over "f" leaves it with the old content.
    ASSERT_EQ(link("f", "second name"), 0);
    chmod("f", 0640);
    // One target exists and the other does not, so both replacing and creating go through this
    // flush mode.
    for (const char* target : {"f", "new"}) {
        AtomicFile file(target, SystemFileSystem(), AtomicFile::Flush::Complete);
        ASSERT_TRUE(file.Open()) << target;
        ASSERT_TRUE(file.Write("made again")) << target;
        ASSERT_TRUE(file.Commit()) << target;
        EXPECT_EQ(Read(target), "made again") << target;
    }
    EXPECT_EQ(Read("second name"), "old content");
    struct stat info {};
    ASSERT_EQ(stat("f", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"f", "new", "second name"}));
}

TEST_F(AtomicFileTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    Write("f", "old content");
    // Room for 2 of the 11 bytes of "new content", so the write fails partway and not at the open.
    disk.writeRoom = 2;
    AtomicFile file("f", disk);
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(Entries().size(), 2u);   // the temporary file beside it
    EXPECT_FALSE(file.Write("new content"));
    EXPECT_EQ(file.Error(), "磁盘空间不够");
    // A failed write must also spoil the commit, or a cut-off file would take the target's place.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Read("f"), "old content");
    // The AtomicFile is still alive here, so the temporary file is gone before its destructor
    // runs.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"f"}));
}

TEST_F(AtomicFileTest, NothingChangesUntilTheCommit)
{
    Write("f", "old");
    {
        AtomicFile file("f");
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new"));
        // Finish() completes the temporary file but does not rename it; leaving the scope without
        // Commit() drops it.
        ASSERT_TRUE(file.Finish());
        EXPECT_EQ(Read("f"), "old");
    }   // given up
    EXPECT_EQ(Read("f"), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"f"}));
}

// A directory, a FIFO or a device in the target's place is left alone.
TEST_F(AtomicFileTest, ATargetThatIsNoRegularFileIsNotReplaced)
{
    std::filesystem::create_directory("folder");
    mkfifo("fifo", 0600);
    // Renaming over a device node or a FIFO would swap it for a plain file, so the refusal has to
    // come at Open(), before anything is written.
    for (const char* target : {"folder", "fifo", "/dev/full", "/dev/null"}) {
        AtomicFile file(target);
        EXPECT_FALSE(file.Open()) << target;
        EXPECT_EQ(file.Error(), "不是普通文件") << target;
    }
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
    EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
}

TEST_F(AtomicFileTest, ALinkIsFollowedToTheFileItNames)
{
    Write("real", "old");
    std::filesystem::create_symlink("real", "link");
    EXPECT_TRUE(WriteFileAtomically("link", "new"));
    // The link itself must survive: a rename onto the name "link" would put a regular file there
    // and leave "real" old.
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(Read("real"), "new");
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions)
{
    Write("f", "old");
    // The replacement is a new inode, so the mode 0640 has to be carried over from the old file.
    chmod("f", 0640);
    EXPECT_TRUE(WriteFileAtomically("f", "new"));
    struct stat info {};
    ASSERT_EQ(stat("f", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const mode_t previous = umask(022);
    EXPECT_TRUE(WriteFileAtomically("g", "new"));
    umask(previous);
    ASSERT_EQ(stat("g", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~previous);
}

TEST_F(AtomicFileTest, AFolderThatCannotTakeFilesFailsTheOpen)
{
    AtomicFile file("missing/f");
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.Error().empty());
}

TEST_F(AtomicFileTest, WritingToTheFullDeviceFails)
{
    // What a write meets on a really full disk.
    const int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    // Cleared so that the ENOSPC checked below can only come from this write.
    errno = 0;
    EXPECT_FALSE(SystemFileSystem().WriteAll(fd, "x", 1));
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
}

// What a writer killed before its rename left beside the target "a", and
// what the next writer of "a" does with it.
struct LeftoverCase {
    const char* name;
    const char* entry;
    // Seconds taken from the present: 3600 dates the entry an hour back, -3600 an hour ahead,
    // which is later than the start of the process.
    int ageSeconds;   // negative: changed after this process started
    bool locked;      // a writer holds it
    bool removed;
    friend std::ostream& operator<<(std::ostream& out, const LeftoverCase& c) { return out << c.name; }
};

class Leftover : public AtomicFileTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(Leftover, IsRemovedByTheNextWriterOnlyWhenItIsStale)
{
    const LeftoverCase& c = GetParam();
    Write(c.entry, "left over");
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // utimensat() takes the access time first and the modification time second; both get the same
    // value.
    const timespec times[2] = {{now.tv_sec - c.ageSeconds, 0}, {now.tv_sec - c.ageSeconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, c.entry, times, 0), 0);
    // Opened in every case, but locked only where the case asks for it. A flock() belongs to the
    // open file description, so this lock stands against the writer below even though both are in
    // one process.
    const int holder = open(c.entry, O_RDONLY);
    ASSERT_GE(holder, 0);
    if (c.locked) {
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
    }

    EXPECT_TRUE(WriteFileAtomically("a", "new"));
    close(holder);
    EXPECT_EQ(std::filesystem::exists(c.entry), !c.removed);
    EXPECT_EQ(Read("a"), "new");
}

// A name counts as left over from "a" when it is a dot, the target's name, a dot and six
// characters, with ".old" allowed after them. The last four cases each break one part of that
// pattern, and the two before them match it but are too new or locked.
INSTANTIATE_TEST_SUITE_P(
    Entries, Leftover,
    ::testing::Values(LeftoverCase{"Temporary", ".a.Xy12zQ", 3600, false, true},
                      LeftoverCase{"OldLinkOfAnEarlierVersion", ".a.Xy12zQ.old", 3600, false, true},
                      LeftoverCase{"ChangedSinceThisProcessStarted", ".a.Xy12zQ", -3600, false, false},
                      LeftoverCase{"HeldByAWriter", ".a.Xy12zQ", 3600, true, false},
                      LeftoverCase{"OfAnotherTarget", ".ab.Xy12zQ", 3600, false, false},
                      LeftoverCase{"FiveLetters", ".a.Xy12z", 3600, false, false},
                      LeftoverCase{"OtherEnding", ".a.Xy12zQ.tmp", 3600, false, false},
                      LeftoverCase{"NotHidden", "a.Xy12zQ", 3600, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A temporary that is being written is held until it has replaced the target.
TEST_F(AtomicFileTest, ATemporaryIsHeldWhileItIsWritten)
{
    AtomicFile file("a");
    ASSERT_TRUE(file.Open() && file.Write("new"));
    std::vector<std::string> entries = Entries();
    // The target "a" does not exist yet, so the single entry is the temporary file.
    ASSERT_EQ(entries.size(), 1u);
    const int probe = open(entries[0].c_str(), O_RDONLY);
    ASSERT_GE(probe, 0);
    // LOCK_NB makes a held lock fail at once instead of blocking the test.
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(file.Finish());
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);   // finished, still waiting for its rename
    ASSERT_TRUE(file.Commit());
    // The probe's descriptor follows the inode through the rename, so this asks about the file now
    // named "a": its lock is released once the commit is done.
    EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0);
    close(probe);
}

} // namespace
} // namespace platform
