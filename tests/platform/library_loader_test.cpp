// The audio libraries are opened when first used: the platform library loads
// without them, and one that is missing or lacks a function is named in the
// error the user sees.

#include "platform/audio/PulseLibrary.h"
#include "platform/media/SoundFileLibrary.h"

#include "platform/system/LibraryLoader.h"

#include "support/Shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool LoadPulseFrom(const char* soname, std::string* error)
{
    platform::audio::PulseFunctions functions;
    return platform::audio::LoadPulseFunctions(soname, &functions, error);
}

bool LoadSoundFileFrom(const char* soname, std::string* error)
{
    platform::SoundFileFunctions functions;
    return platform::LoadSoundFileFunctions(soname, &functions, error);
}

// A table of one function the C library holds.
#define PEL_TEST_FUNCTIONS(X) X(strlen)
struct StringFunctions {
    PEL_LIBRARY_TABLE(PEL_TEST_FUNCTIONS)
};

} // namespace

TEST(LibraryLoader, ThePlatformLibraryLoadsWithoutTheAudioLibraries)
{
    const CommandRun run = RunCommand("ldd '" PEL_PLATFORM_PATH "'");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_NE(run.out.find("libfreetype"), std::string::npos) << run.out;   // ldd did list what it needs
    EXPECT_EQ(run.out.find("libpulse"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("libsndfile"), std::string::npos) << run.out;
}

TEST(LibraryLoader, TheInstalledAudioLibrariesHaveEveryFunctionCalled)
{
    std::string error;
    EXPECT_NE(platform::audio::LoadPulse(&error), nullptr) << error;
    EXPECT_NE(platform::LoadSoundFile(&error), nullptr) << error;
}

TEST(LibraryLoader, AMissingLibraryOrFunctionIsNamed)
{
    struct Case {
        const char* name;
        bool (*load)(const char* soname, std::string* error);
        const char* soname;
        const char* expectedStart;
        const char* named;   // what the system loader's words must name
    };
    // The C library is there in every process and holds neither library's functions.
    const Case cases[] = {
        {"no audio client library", LoadPulseFrom, "libpel-absent.so.0",
         "音频服务器的客户端函数库 libpel-absent.so.0 不能载入：", "libpel-absent.so.0"},
        {"audio client functions missing", LoadPulseFrom, "libc.so.6",
         "音频服务器的客户端函数库 libc.so.6 不能载入：", "pa_"},
        {"no sound-file library", LoadSoundFileFrom, "libpel-absent.so.1",
         "读音频文件的函数库 libpel-absent.so.1 不能载入：", "libpel-absent.so.1"},
        {"sound-file functions missing", LoadSoundFileFrom, "libc.so.6",
         "读音频文件的函数库 libc.so.6 不能载入：", "sf_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(c.load(c.soname, &error));
        const std::string start = c.expectedStart;
        ASSERT_EQ(error.substr(0, start.size()), start);
        EXPECT_NE(error.find(c.named, start.size()), std::string::npos) << error;
    }
}

TEST(LibraryLoader, ALazyLibraryGivesItsTableOrItsReasonOnEveryCall)
{
    const platform::LazyLibrary<StringFunctions> present("libc.so.6", "C 函数库");
    std::string error;
    const StringFunctions* functions = present.Get(&error);
    ASSERT_NE(functions, nullptr) << error;
    EXPECT_EQ(functions->strlen("语图"), std::strlen("语图"));
    EXPECT_EQ(present.Get(&error), functions);

    const platform::LazyLibrary<StringFunctions> absent("libpel-absent.so.2", "C 函数库");
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        std::string reason;
        EXPECT_EQ(absent.Get(&reason), nullptr);
        EXPECT_EQ(reason.rfind("C 函数库 libpel-absent.so.2 不能载入：", 0), 0u) << reason;
    }
}
