// The installed tree (fixture pel_installed): the programs in bin/, the
// plug-in and the project's libraries in the private folder, all of them
// found from the program's own place wherever the tree lies; never from
// the current folder or the build tree.

#include "Installed.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

const fs::path kPrivate = kPrefix / PEL_PRIVATE_LIBDIR;

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(Install, ProgramsInBinTheModuleAndTheLibrariesInThePrivateFolder)
{
    EXPECT_EQ(NamesIn(kPrefix / PEL_BINDIR), (std::set<std::string>{"pel", "pel-cli", "pel-live"}));
    std::set<std::string> libraries = Words(PEL_SHARED_LIBRARY_FILES);
    libraries.insert(PEL_MODULE_FILE);
    EXPECT_EQ(NamesIn(kPrivate), libraries);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kPrefix)) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(extension != ".a" && extension != ".h") << entry.path();
    }
}

// A library left out of the install, or a RUNPATH into the build tree,
// shows here: each file resolves every library of the project from the
// folder beside it or from the private one.
TEST(Install, EachProgramAndLibraryFindsTheProjectsLibrariesInTheInstall)
{
    const std::string fromPrograms = "$ORIGIN/" + fs::relative(kPrivate, kPrefix / PEL_BINDIR).string();
    std::vector<std::pair<fs::path, std::string>> files;
    for (const std::string& program : NamesIn(kPrefix / PEL_BINDIR))
        files.emplace_back(kPrefix / PEL_BINDIR / program, fromPrograms);
    for (const std::string& library : NamesIn(kPrivate))
        files.emplace_back(kPrivate / library, "$ORIGIN");
    for (const auto& [file, runpath] : files) {
        SCOPED_TRACE(file.string());
        const CommandRun dynamic = RunCommand("readelf -d '" + file.string() + "'");
        ASSERT_EQ(dynamic.status, 0);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(dynamic.out, found, std::regex(R"(\(RUNPATH\)\s+Library runpath: \[(.*)\])")))
            << dynamic.out;
        EXPECT_EQ(found[1].str(), runpath);
        EXPECT_EQ(dynamic.out.find("(RPATH)"), std::string::npos) << dynamic.out;

        const CommandRun libraries = RunCommand("ldd '" + file.string() + "'");
        EXPECT_EQ(libraries.out.find("not found"), std::string::npos) << libraries.out;
        const std::regex ours(R"(\s(libpel[^ ]*\.so) => ([^ ]+) )");
        for (std::sregex_iterator it(libraries.out.begin(), libraries.out.end(), ours), end; it != end; ++it)
            EXPECT_EQ(fs::path((*it)[2].str()).lexically_normal(), kPrivate / (*it)[1].str());
    }
}

// In a folder that holds a libpel.so of its own, and lib/pel/libpel.so too,
// the installed programs work with the module of their install.
TEST(Install, TheProgramsWorkFromAnyFolderWithTheModuleOfTheirInstall)
{
    TempCurrentDir dir;
    fs::create_directories("lib/pel");
    for (const char* decoy : {"libpel.so", "lib/pel/libpel.so"})
        std::ofstream(decoy) << "not a library\n";
    const std::string cli = "'" + InstalledProgram("pel-cli").string() + "'";

    const CommandRun script = RunCommand(
        "printf '%s\\n' 'params name=Inst testno=1 path=.' 'run 5' 'command 57603' state | " + cli + " 2>&1");
    EXPECT_EQ(script.status, 0) << script.out;
    EXPECT_NE(script.out.find("m_strTestName=Inst"), std::string::npos) << script.out;

    const CommandRun render = RunCommand(cli + " render 'Inst1#1.tsp' -o picture.bmp 2>&1");
    EXPECT_EQ(render.status, 0) << render.out;
    EXPECT_TRUE(fs::is_regular_file("picture.bmp"));

    const CommandRun live = RunCommand("'" + InstalledProgram("pel-live").string() + "' --seconds 0 2>&1");
    EXPECT_EQ(live.status, 0) << live.out;
    EXPECT_EQ(live.out.rfind("device 123, 50000 Hz, 0 s\n", 0), 0u) << live.out;
}

// The installed desktop comes up with its module, in a folder with a
// libpel.so of its own, and closes again as a signal closes it.
TEST(Install, TheDesktopComesUpWithTheModuleOfItsInstall)
{
#ifdef PEL_QT_UNDER_TSAN
    GTEST_SKIP() << "Qt's own threads are not instrumented for ThreadSanitizer";
#endif
    TempCurrentDir dir;
    std::ofstream("libpel.so") << "not a library\n";
    const CommandRun desktop = RunCommand(
        "export XDG_CONFIG_HOME=$PWD/config QT_QPA_PLATFORM=offscreen\n"
        "timeout -s KILL 60 '" + InstalledProgram("pel").string() + "' >desktop.out 2>&1 </dev/null & pid=$!\n"
        "for i in $(seq 400); do [ -e config/pel/host.ini ] && break; sleep 0.05; done\n"
        "sleep 0.5; kill -TERM $pid; wait $pid; echo \"status=$?\"");
    EXPECT_EQ(desktop.out, "status=0\n") << ReadText("desktop.out");
    EXPECT_TRUE(fs::exists("pel.dat"));
}

// The module a program loads is the one of its own prefix: a copy of the
// tree whose module is damaged says so, naming that file.
TEST(Install, TheModuleLoadedIsTheOneOfTheProgramsOwnPrefix)
{
    TempDir tree;
    const fs::path bin = fs::path(tree.Path()) / "bin";
    const fs::path privateFolder = fs::path(tree.Path()) / "lib/pel";
    fs::create_directories(bin);
    fs::create_directories(privateFolder);
    fs::copy_file(InstalledProgram("pel-cli"), bin / "pel-cli");
    for (const std::string& library : Words(PEL_SHARED_LIBRARY_FILES))
        fs::create_symlink(kPrivate / library, privateFolder / library);
    std::ofstream(privateFolder / PEL_MODULE_FILE) << "not a library\n";

    TempCurrentDir dir;
    const CommandRun run = RunCommand("echo quit | '" + (bin / "pel-cli").string() + "' 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("pel-cli: 不能载入分析模块 " + (privateFolder / PEL_MODULE_FILE).string()
                                + "：",
                            0),
              0u)
        << run.out;
}

} // namespace
