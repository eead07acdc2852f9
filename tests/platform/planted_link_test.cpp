/*
 * Checks that a symbolic link which another user put in a sticky shared folder is found by
 * PlantedLink and refused by the file writers, while other links are still followed. The fixture
 * builds the folder, a victim file outside it and a link from one to the other; a test then sets
 * owners and mode before it asks. Tests that need a second owner are skipped unless they run as
 * the super-user.
 */
#include "platform/files/PlantedLink.h"

#include "platform/files/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Serves as both user and group id, and has to differ from the user running the tests.
constexpr uid_t kOtherUser = 65534;   // nobody

// A shared folder with a link in it to a file of this user, the victim.
class PlantedLinkTest : public ::testing::Test {
protected:
    std::filesystem::path Shared() const { return dir.Path() / "shared"; }
    std::filesystem::path Link() const { return Shared() / "out.bmp"; }
    std::filesystem::path Victim() const { return dir.Path() / "victim"; }

    void SetUp() override
    {
        std::filesystem::create_directory(Shared());
        std::ofstream(Victim(), std::ios::binary) << "victim's";
        std::filesystem::create_symlink(Victim(), Link());
    }
    // Another user's, as only the super-user can make it.
    static bool GiveToOtherUser(const std::filesystem::path& path)
    {
        // lchown changes the link itself; chown would follow it and give away the victim file.
        return geteuid() == 0 && lchown(path.c_str(), kOtherUser, kOtherUser) == 0;
    }
    std::string VictimContent() const
    {
        std::ifstream in(Victim(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempCurrentDir dir;
};

struct LinkCase {
    const char* name;
    mode_t folderMode;
    bool otherUsersLink;
    bool otherUsersFolder;
    bool refused;
};

class LinkRule : public PlantedLinkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRule, RefusesOnlyAnotherUsersLinkInAStickySharedFolder)
{
    const LinkCase& c = GetParam();
    // A case that asks for no other owner passes without calling GiveToOtherUser, so it runs for
    // an ordinary user too.
    if ((c.otherUsersLink && !GiveToOtherUser(Link())) || (c.otherUsersFolder && !GiveToOtherUser(Shared())))
        GTEST_SKIP() << "giving a link or folder to another user needs the super-user";
    // Set by chmod because the mode of a newly created folder is cut by the umask, which could
    // take away the write bits for others.
    ASSERT_EQ(chmod(Shared().c_str(), c.folderMode), 0);
    const std::optional<std::string> planted = PlantedLink(Link().string());
    // An absent result becomes "", so a link that is allowed and one that is refused are checked
    // by the same comparison.
    EXPECT_EQ(planted.value_or(""), c.refused ? Link().string() : "");
}

// Refusal needs everything at once: a sticky folder, write permission for others, and a link whose
// owner is neither this user nor the folder's owner. The allowed rows each lack one of these;
// 01755, for instance, is sticky but writable by its owner alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRule,
    ::testing::Values(LinkCase{"OwnLinkInStickyFolder", 01777, false, false, false},
                      LinkCase{"OtherUsersLinkInStickyFolder", 01777, true, false, true},
                      LinkCase{"FolderOwnersLinkInStickyFolder", 01777, true, true, false},
                      LinkCase{"OtherUsersLinkInFolderWithoutStickyBit", 0777, true, false, false},
                      LinkCase{"OtherUsersLinkInStickyFolderOnlyItsOwnerWrites", 01755, true, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlantedLinkTest, APlantedLinkIsNotWrittenThrough)
{
    if (!GiveToOtherUser(Link()))
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    ASSERT_EQ(chmod(Shared().c_str(), 01777), 0);
    AtomicFile file(Link().string());
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.Error(), Link().string() + " 是别的用户在共用文件夹里建的符号链接");
    // The one-call writer must refuse as well as AtomicFile does.
    EXPECT_FALSE(WriteFileAtomically(Link().string(), "attacker's"));
    EXPECT_EQ(VictimContent(), "victim's");
    // The link is still a link, so the write neither went through it nor put a new file in its
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(Link()));
}

// A link of this user's own that leads through the planted one is refused too.
TEST_F(PlantedLinkTest, AWayThroughAPlantedLinkIsRefused)
{
    if (!GiveToOtherUser(Link()))
        GTEST_SKIP() << "giving a link to another user needs the super-user";
    ASSERT_EQ(chmod(Shared().c_str(), 01777), 0);
    const std::filesystem::path own = dir.Path() / "mine.bmp";
    // A relative target is resolved from the folder that holds the link, here dir.Path().
    std::filesystem::create_symlink("shared/./out.bmp", own);
    // The answer names the planted link further along, not the link that was asked about, and
    // without the "./" of the target.
    EXPECT_EQ(PlantedLink(own.string()), Link().string());
    // Has no link of this user's in it: the planted one is found although the path winds through
    // "..", and is reported by its plain path.
    EXPECT_EQ(PlantedLink("shared/../shared/out.bmp"), Link().string());
}

TEST_F(PlantedLinkTest, OwnLinksAreFollowedAsBefore)
{
    ASSERT_EQ(chmod(Shared().c_str(), 01777), 0);
    EXPECT_TRUE(WriteFileAtomically(Link().string(), "new"));
    EXPECT_EQ(VictimContent(), "new");
    // The new content went to the target. Renaming a finished file over the link's own path would
    // have left a regular file here and the victim unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(Link()));
}

} // namespace
} // namespace platform
