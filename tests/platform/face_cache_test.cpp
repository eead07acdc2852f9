/*
 * Checks that a cache file gives back the face remembered for a family, and nothing once something
 * the choice rested on has changed. The fixture works in a temporary current directory, where
 * relative names and Path() reach the same files. The change and damage suites remember a face,
 * disturb its surroundings or the cache file, then look the family up again. The last test covers
 * how the environment decides the default location.
 */
#include "platform/gfx/FaceCache.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

void Touch(const std::string& path, long seconds)
{
    // Access and modification time both get the whole second with zero nanoseconds, so equal
    // arguments give equal stamps.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class FaceCacheTest : public ::testing::Test {
protected:
    FaceCacheTest()
    {
        std::ofstream("fonts.conf") << "<fontconfig/>";
        std::filesystem::create_directory("fonts");
        std::ofstream("fonts/face.ttc") << "a face";
    }
    std::string Path(const char* name) const { return (dir.Path() / name).string(); }
    // user.conf is not created by the fixture, so one watched path is missing when the face is
    // remembered.
    std::vector<std::string> Watched() const { return {Path("fonts.conf"), Path("fonts"), Path("user.conf")}; }
    FaceFile Face() const { return {Path("fonts/face.ttc"), 2}; }

    // Must stay declared ahead of cache, whose initializer calls dir.Path(). The constructor body,
    // which writes relative names, runs after both.
    TempCurrentDir dir;
    FaceCache cache{(dir.Path() / "cache/pel/faces").string()};
};

TEST_F(FaceCacheTest, RemembersAFaceForItsFamilyAcrossInstances)
{
    EXPECT_FALSE(cache.Find("宋体"));
    cache.Remember("宋体", Face(), Watched());   // makes cache/ and cache/pel/
    // A second object on the same path has to get the face from disk, not from anything the first
    // one holds.
    const std::optional<FaceFile> found = FaceCache(Path("cache/pel/faces")).Find("宋体");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, Face());
    EXPECT_FALSE(cache.Find("Other Family"));
}

TEST_F(FaceCacheTest, TwoFamiliesAreRememberedTogether)
{
    cache.Remember("宋体", Face(), Watched());
    cache.Remember("AR PL UMing CN", {Path("fonts/face.ttc"), 0}, {Path("fonts")});
    EXPECT_EQ(cache.Find("宋体"), Face());
    EXPECT_EQ(cache.Find("AR PL UMing CN"), (FaceFile{Path("fonts/face.ttc"), 0}));
}

struct ChangeCase {
    const char* name;
    void (*change)(FaceCacheTest&);
};

class FaceCacheChange : public FaceCacheTest, public ::testing::WithParamInterface<ChangeCase> {};

// Whatever the choice rested on changes: it is forgotten.
TEST_P(FaceCacheChange, ForgetsTheChoice)
{
    // Put back afterwards whatever the case sets.
    const ScopedEnv file("FONTCONFIG_FILE", std::getenv("FONTCONFIG_FILE") ? std::getenv("FONTCONFIG_FILE") : "");
    const ScopedEnv language("FC_LANG", std::getenv("FC_LANG") ? std::getenv("FC_LANG") : "");
    // Stamps far in the past make a later write differ in modification time even where the file
    // system's clock is coarse.
    Touch("fonts.conf", 1000);
    Touch("fonts", 1000);
    Touch("fonts/face.ttc", 1000);
    cache.Remember("宋体", Face(), Watched());
    // Without this hit, the miss below would prove nothing.
    ASSERT_TRUE(cache.Find("宋体"));
    GetParam().change(*this);
    EXPECT_FALSE(cache.Find("宋体"));
}

// Touching alters only the time, from 1000 to 2000, and leaves the content alone. Replacing the
// face file rewrites it in place, which does not update the folder's modification time, so the
// face file itself has to be checked although Watched() does not list it.
INSTANTIATE_TEST_SUITE_P(
    Changes, FaceCacheChange,
    ::testing::Values(
        ChangeCase{"AConfigurationFileIsEdited", [](FaceCacheTest&) { std::ofstream("fonts.conf") << "<fontconfig> </fontconfig>"; }},
        ChangeCase{"AConfigurationFileIsTouched", [](FaceCacheTest&) { Touch("fonts.conf", 2000); }},
        ChangeCase{"AFontIsAddedToAFolder", [](FaceCacheTest&) { std::ofstream("fonts/new.ttf") << "x"; }},
        ChangeCase{"AMissingConfigurationAppears", [](FaceCacheTest&) { std::ofstream("user.conf") << "<fontconfig/>"; }},
        ChangeCase{"TheFaceFileIsReplaced", [](FaceCacheTest&) { std::ofstream("fonts/face.ttc") << "another face"; }},
        ChangeCase{"TheFaceFileGoes", [](FaceCacheTest&) { std::filesystem::remove("fonts/face.ttc"); }},
        ChangeCase{"FontconfigIsPointedElsewhere",
                   [](FaceCacheTest&) { setenv("FONTCONFIG_FILE", "/elsewhere/fonts.conf", 1); }},
        ChangeCase{"TheLanguageChanges", [](FaceCacheTest&) { setenv("FC_LANG", "ja", 1); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& c) { return std::string(c.param.name); });

struct DamageCase {
    const char* name;
    std::string text;
};

class FaceCacheDamage : public FaceCacheTest, public ::testing::WithParamInterface<DamageCase> {};

// A damaged file is no cache: nothing is found, and remembering makes it whole.
TEST_P(FaceCacheDamage, IsNoCacheAndIsMadeWholeAgain)
{
    cache.Remember("宋体", Face(), Watched());
    std::stringstream good;
    good << std::ifstream(Path("cache/pel/faces")).rdbuf();
    std::string text = GetParam().text;
    const std::string goodText = good.str();
    // Each pass swaps one mark for the whole valid file, so "GOODface 0 /x.ttc\n" becomes that
    // file plus one face line without a family. The loop ends only because the valid text has no
    // GOOD of its own.
    for (std::size_t at; (at = text.find("GOOD")) != std::string::npos;)
        text.replace(at, 4, goodText);
    // The temporary stream closes at the end of the statement, so Find sees the complete text.
    std::ofstream(Path("cache/pel/faces"), std::ios::trunc) << text;

    EXPECT_FALSE(cache.Find("宋体"));
    cache.Remember("宋体", Face(), Watched());
    EXPECT_EQ(cache.Find("宋体"), Face());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FaceCacheDamage,
    ::testing::Values(DamageCase{"Empty", ""}, DamageCase{"OtherHeader", "pel faces 2\n"},
                      DamageCase{"Garbage", "\x01\x02 not a cache at all"},
                      DamageCase{"FaceWithoutFamily", "GOODface 0 /x.ttc\n"},
                      DamageCase{"NegativeIndex", "GOODface -1 /x.ttc\tX\n"},
                      DamageCase{"StampAfterFaces", "GOODwatch none /y\n"},
                      DamageCase{"Truncated", "pel faces 1\nenv FONTCONFIG_FI"}),
    [](const ::testing::TestParamInfo<DamageCase>& c) { return std::string(c.param.name); });

TEST_F(FaceCacheTest, WhatALineCannotHoldIsNotRemembered)
{
    // A newline would split the entry over two lines, and a tab in the path would look like the
    // one between path and family.
    cache.Remember("two\nlines", Face(), Watched());
    cache.Remember("宋体", {Path("fonts/a\tb.ttc"), 0}, Watched());
    EXPECT_FALSE(std::filesystem::exists(Path("cache/pel/faces")));
}

TEST_F(FaceCacheTest, AFolderInTheCachesPlaceOrNoPlaceAtAllKeepsNothing)
{
    std::filesystem::create_directories(Path("cache/pel/faces"));
    cache.Remember("宋体", Face(), Watched());
    EXPECT_FALSE(cache.Find("宋体"));

    // An empty path stands for having no place to store anything; both calls must then do nothing.
    const FaceCache none{std::string()};
    none.Remember("宋体", Face(), Watched());
    EXPECT_FALSE(none.Find("宋体"));
}

TEST(FaceCacheFile, LivesInTheUsersCacheFolder)
{
    {
        const ScopedEnv cache("XDG_CACHE_HOME", "/somewhere/cache");
        EXPECT_EQ(FaceCache::DefaultFile(), "/somewhere/cache/pel/faces");
    }
    const ScopedEnv relative("XDG_CACHE_HOME", "relative/cache");   // not absolute: ignored
    const ScopedEnv home("HOME", "/home/user");
    EXPECT_EQ(FaceCache::DefaultFile(), "/home/user/.cache/pel/faces");
    // XDG_CACHE_HOME is still the relative path here, so neither variable offers a usable folder.
    const ScopedEnv noHome("HOME", "");
    EXPECT_EQ(FaceCache::DefaultFile(), "");
}

} // namespace
} // namespace platform
