// Where the programs find libraries: only in their own places. No RUNPATH
// of the build tree or the install holds an empty entry (the current
// folder) or a relative one; and each program, run from a folder of decoys
// named as every library it loads, at start or with dlopen, loads none of
// them.

#include "Installed.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kBuildTree = PEL_BUILD_TREE;

bool IsElf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in && std::string(magic, 4) == "\x7f" "ELF";
}

// The programs and libraries at the top of the build tree and in the
// install, as a user runs or loads them.
std::vector<fs::path> BuiltAndInstalledFiles()
{
    std::vector<fs::path> files;
    for (const fs::path& folder : {kBuildTree, kPrefix / PEL_BINDIR, kPrefix / PEL_PRIVATE_LIBDIR})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && IsElf(entry.path()))
                files.push_back(entry.path());
    return files;
}

// The entries of a file's RUNPATH or RPATH, empty ones included.
std::vector<std::string> SearchPathEntries(const fs::path& file)
{
    const CommandRun dynamic = RunCommand("readelf -d '" + file.string() + "'");
    EXPECT_EQ(dynamic.status, 0) << file;
    std::vector<std::string> entries;
    const std::regex path(R"(\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\])");
    for (std::sregex_iterator it(dynamic.out.begin(), dynamic.out.end(), path), end; it != end; ++it) {
        std::stringstream list((*it)[1].str() + ":");
        for (std::string entry; std::getline(list, entry, ':');)
            entries.push_back(entry);
    }
    return entries;
}

TEST(LibrarySearch, NoRunpathEntryIsEmptyOrRelative)
{
    const std::vector<fs::path> files = BuiltAndInstalledFiles();
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        for (const std::string& entry : SearchPathEntries(file)) {
            EXPECT_TRUE(entry.rfind("$ORIGIN", 0) == 0 || entry.rfind('/', 0) == 0)
                << file << ": RUNPATH entry '" << entry << "'";
        }
    }
}

// A picture whose faces an earlier run remembered loads neither fontconfig
// nor the XML reader it brings: the one run that finds them opens it.
TEST(LibrariesLoaded, APictureWithItsFacesRememberedLoadsNoFontconfig)
{
    TempCurrentDir dir;
    ASSERT_EQ(RunCommand("sox -n -r 8000 tone.flac synth 0.5 sine 1000 2>&1").status, 0);
    const std::string render = "XDG_CACHE_HOME=$PWD/cache LD_DEBUG=libs '" + (kBuildTree / "pel-cli").string()
        + "' render tone.flac -o picture.png 2>&1 >/dev/null";
    const CommandRun finding = RunCommand(render);
    ASSERT_EQ(finding.status, 0) << finding.out;
    EXPECT_NE(finding.out.find("find library=libfontconfig.so.1"), std::string::npos) << finding.out;
    const CommandRun remembered = RunCommand(render);
    ASSERT_EQ(remembered.status, 0) << remembered.out;
    EXPECT_EQ(remembered.out.find("libfontconfig"), std::string::npos) << remembered.out;
    EXPECT_EQ(remembered.out.find("libexpat"), std::string::npos) << remembered.out;
}

// The analyses beyond the classic picture transform with FFTW, which the
// default picture never loads.
TEST(LibrariesLoaded, OnlyAChosenAnalysisLoadsFftw)
{
    TempCurrentDir dir;
    ASSERT_EQ(RunCommand("sox -n -r 8000 tone.flac synth 0.5 sine 1000 2>&1").status, 0);
    const auto render = [](const std::string& options) {
        return RunCommand("LD_DEBUG=libs '" + (kBuildTree / "pel-cli").string() + "' render tone.flac " + options
                          + " 2>&1 >/dev/null");
    };
    const CommandRun classic = render("-o classic.bmp");
    ASSERT_EQ(classic.status, 0) << classic.out;
    EXPECT_EQ(classic.out.find("libfftw3"), std::string::npos) << classic.out;
    const CommandRun chosen = render("--fft 2048 -o chosen.bmp");
    ASSERT_EQ(chosen.status, 0) << chosen.out;
    EXPECT_NE(chosen.out.find("find library=libfftw3.so.3"), std::string::npos) << chosen.out;
}

struct LoadCase {
    const char* name;
    const char* program;   // in bin/ of the install, or at the top of the build tree
    const char* command;   // the rest of the command line, run in the decoys' folder
    const char* opens;     // the libraries it opens with dlopen, separated by spaces, or ""
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The libraries the framework opens with dlopen by their sonames
// (platform/media/SoundFileLibrary.cpp, platform/audio/PulseLibrary.cpp,
// platform/gfx/FontconfigLibrary.cpp, analysis/RealTransform.cpp).
const char* const kOpenedLibraries[] = {"libsndfile.so.1", "libpulse.so.0", "libfontconfig.so.1", "libfftw3.so.3"};

// The cases: a script, a render of an audio file (its picture's face found
// through fontconfig, for no run remembers faces here) and one with a
// chosen transform length (through FFTW), a live run of the
// generator and of the sound card (with no server to reach), the desktop
// offscreen, brought up and closed.
const LoadCase kCases[] = {
    {"cli_script", "pel-cli", "<<'END'\nparams name=Dec testno=1 path=.\nrun 5\nstate\nEND", ""},
    {"cli_render", "pel-cli", "render tone.flac -o picture.bmp", "libsndfile.so.1 libfontconfig.so.1"},
    {"cli_render_chosen", "pel-cli", "render tone.flac --fft 2048 -o picture.bmp", "libfftw3.so.3"},
    {"live_generator", "pel-live", "--seconds 0", ""},
    {"live_sound_card", "pel-live", "--device 800 --seconds 0", "libpulse.so.0"},
    {"desktop", "pel",
     "& pid=$!\nfor i in $(seq 400); do [ -e config/pel/host.ini ] && break; sleep 0.05; done\n"
     "sleep 0.5; kill -TERM $pid; wait $pid",
     ""},
};

class LibrarySearchFrom : public ::testing::TestWithParam<std::tuple<LoadCase, bool>> {
protected:
    fs::path Program() const
    {
        const auto& [c, installed] = GetParam();
        return installed ? InstalledProgram(c.program) : kBuildTree / c.program;
    }

    // The case's command, with what a test run needs around it.
    std::string Command(const std::string& environment) const
    {
        // No faces remembered: the fonts are found through fontconfig, opened then.
        return "rm -rf cache\n"
               "export XDG_CONFIG_HOME=$PWD/config XDG_CACHE_HOME=$PWD/cache QT_QPA_PLATFORM=offscreen "
               "PULSE_SERVER=unix:$PWD/no-server\n"
               "exec 2>>err.txt </dev/null\n"
               + environment + " timeout -s KILL 60 '" + Program().string() + "' " + std::get<0>(GetParam()).command
               + "\necho \"status=$?\"";
    }
};

// Every library a run looks for, by the names the loader searched.
std::set<std::string> LibrariesSearched(const std::string& debugLog)
{
    std::set<std::string> names(std::begin(kOpenedLibraries), std::end(kOpenedLibraries));
    const std::regex find(R"(find library=([^ ;\[]+))");
    for (std::sregex_iterator it(debugLog.begin(), debugLog.end(), find), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST_P(LibrarySearchFrom, TheCurrentFolderOfDecoysLoadsNone)
{
#ifdef PEL_QT_UNDER_TSAN
    if (std::string(std::get<0>(GetParam()).program) == "pel")
        GTEST_SKIP() << "Qt's own threads are not instrumented for ThreadSanitizer";
#endif
    TempCurrentDir dir;
    ASSERT_EQ(RunCommand("sox -n -r 8000 tone.flac synth 0.5 sine 1000 2>&1").status, 0);
    const CommandRun traced = RunCommand(Command("LD_DEBUG=libs LD_DEBUG_OUTPUT=$PWD/loader"));
    ASSERT_NE(traced.out.find("status="), std::string::npos);
    std::string log;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("loader", 0) == 0) {
            log += ReadText(entry.path());
            fs::remove(entry.path());
        }
    const std::set<std::string> names = LibrariesSearched(log);
    std::istringstream opens(std::get<0>(GetParam()).opens);
    for (std::string opened; opens >> opened;)
        EXPECT_NE(log.find("find library=" + opened), std::string::npos) << "the run never opened " << opened;
    EXPECT_GE(names.size(), 6u);

    for (const std::string& name : names)
        fs::copy_file(PEL_DECOY_LIBRARY, name, fs::copy_options::overwrite_existing);
    fs::remove("err.txt");
    const CommandRun run = RunCommand(Command("PEL_DECOY_MARK=$PWD/mark"));
    EXPECT_FALSE(fs::exists("mark")) << "a decoy was loaded from the current folder";
    EXPECT_EQ(ReadText("err.txt").find("error while loading shared libraries"), std::string::npos) << ReadText("err.txt");
    EXPECT_EQ(run.out, traced.out) << ReadText("err.txt");
}

INSTANTIATE_TEST_SUITE_P(Programs, LibrarySearchFrom,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name)
                                 + (std::get<1>(p.param) ? "_installed" : "_build_tree");
                         });

} // namespace
