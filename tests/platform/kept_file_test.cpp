/*
 * Checks that a settings file is read and rewritten only as far as its permission bits, its kind
 * and its size allow, and that a file which may not be touched keeps its content and mode. The
 * Standing table covers the verdict of ExamineKeptFile; the later tests follow the same verdicts
 * through ReadKeptFile and RewriteKeptFile. Content() changes the file's mode in order to read it,
 * so a test has to ask for Mode() first.
 */
#include "platform/files/KeptFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The bounds 10 and 11 in the Standing table lie on either side of this length, so a change of the
// text needs a change there too.
constexpr const char* kOld = "old content";   // 11 bytes

class KeptFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "settings"; }
    void Make(mode_t mode) const
    {
        std::ofstream(File(), std::ios::binary) << kOld;
        // Set after the content is written, since a mode such as 0444 would stop an ordinary user
        // from opening the file for writing. chmod is also not subject to the umask, so the mode
        // is exact.
        chmod(File().c_str(), mode);
    }
    std::string Content() const
    {
        // The mode stays 0600 afterwards; a later Mode() would report this and not what the tested
        // code left.
        chmod(File().c_str(), 0600);   // so that the test reads it as any user
        std::ifstream in(File(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    mode_t Mode() const
    {
        struct stat info {};
        stat(File().c_str(), &info);
        // Drops the file type and keeps the permission, set-id and sticky bits: 0100444 becomes
        // 0444.
        return info.st_mode & 07777;
    }
    TempCurrentDir dir;
};

// The permission bits decide, for the super-user as for anyone: the
// super-user may read a file of mode 000 and write one of mode 444, and
// must leave them alone all the same.
struct StandingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int mode;              // -1: no file; -2: a folder
    std::uint64_t maxBytes;
    KeptState state;
    // The exact text for an unreadable file; empty for the other states.
    const char* reason;
};

class Standing : public KeptFileTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(Standing, FollowsThePermissionBits)
{
    const StandingCase& c = GetParam();
    if (c.mode == -2)
        std::filesystem::create_directory(File());
    else if (c.mode >= 0)
        Make(static_cast<mode_t>(c.mode));
    const KeptFile file = ExamineKeptFile(File().string(), c.maxBytes);
    EXPECT_EQ(file.state, c.state);
    EXPECT_EQ(file.reason, c.reason);
}

// OwnerReadOnly shows that write bits for group and others do not make a file free when its owner
// may only read. WriteOnly counts as unreadable although it could be written. The bound is
// inclusive: the 11 bytes pass with 11 and are refused with 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, Standing,
    ::testing::Values(StandingCase{"Absent", -1, 100, KeptState::Absent, ""},
                      StandingCase{"ReadWrite", 0644, 100, KeptState::Free, ""},
                      StandingCase{"ReadOnly", 0444, 100, KeptState::ReadOnly, ""},
                      StandingCase{"OwnerReadOnly", 0466, 100, KeptState::ReadOnly, ""},
                      StandingCase{"NoPermissions", 0000, 100, KeptState::Unreadable, "没有权限"},
                      StandingCase{"WriteOnly", 0200, 100, KeptState::Unreadable, "没有权限"},
                      StandingCase{"Folder", -2, 100, KeptState::Unreadable, "不是普通文件"},
                      StandingCase{"OneByteOverTheBound", 0644, 10, KeptState::Unreadable,
                                   "文件太大（超过 10 字节）"},
                      StandingCase{"JustWithinTheBound", 0644, 11, KeptState::Free, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeptFileTest, AReadOnlyFileIsReadButNotRewritten)
{
    Make(0444);
    const KeptRead read = ReadKeptFile(File().string(), 100);
    EXPECT_EQ(read.content, kOld);
    const Rewritten rewritten = RewriteKeptFile(File().string(), "new", 100);
    EXPECT_EQ(rewritten.outcome, Rewritten::Outcome::KeptReadOnly);
    // A file left alone converts to false, so a caller that tests just the result does not take it
    // for written.
    EXPECT_FALSE(rewritten);
    EXPECT_EQ(Mode(), 0444);
    EXPECT_EQ(Content(), kOld);
}

TEST_F(KeptFileTest, AnUnreadableFileIsNeitherReadNorRewritten)
{
    Make(0000);
    const KeptRead read = ReadKeptFile(File().string(), 100);
    EXPECT_EQ(read.file.state, KeptState::Unreadable);
    // No content at all, which differs from the empty content of an empty file.
    EXPECT_FALSE(read.content);
    const Rewritten rewritten = RewriteKeptFile(File().string(), "new", 100);
    EXPECT_EQ(rewritten.outcome, Rewritten::Outcome::KeptUnreadable);
    EXPECT_EQ(rewritten.reason, "没有权限");
    EXPECT_EQ(Mode(), 0000);
    EXPECT_EQ(Content(), kOld);
}

TEST_F(KeptFileTest, AFileOverTheBoundIsNotCutToTheNewContent)
{
    Make(0644);
    // The new text of 3 bytes would fit the bound of 10; it is the 11 bytes already there that
    // cause the refusal.
    EXPECT_EQ(RewriteKeptFile(File().string(), "new", 10).outcome, Rewritten::Outcome::KeptUnreadable);
    EXPECT_EQ(Content(), kOld);
}

TEST_F(KeptFileTest, AFreeOrAbsentFileIsWrittenWithItsMode)
{
    // No Make() came before, so this call meets an absent file and has to create it.
    EXPECT_TRUE(RewriteKeptFile(File().string(), "first", 100));
    EXPECT_EQ(Content(), "first");
    // Differs from the 0600 that Content() has just left, so finding 0640 after the rewrite shows
    // that the mode was carried over.
    chmod(File().c_str(), 0640);
    EXPECT_TRUE(RewriteKeptFile(File().string(), "second", 100));
    EXPECT_EQ(Mode(), 0640);
    EXPECT_EQ(Content(), "second");
}

TEST_F(KeptFileTest, AFileThatCannotBeWrittenSaysWhy)
{
    // With the folder missing there is no file to keep, so the outcome is Failed with a reason and
    // not one of the Kept outcomes.
    const std::string path = (dir.Path() / "no-such-folder" / "settings").string();
    const Rewritten rewritten = RewriteKeptFile(path, "new", 100);
    EXPECT_EQ(rewritten.outcome, Rewritten::Outcome::Failed);
    EXPECT_FALSE(rewritten.reason.empty());
}

} // namespace
} // namespace platform
