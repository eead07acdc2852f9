// A rename of a save that fails: the message tells what was replaced, and
// the next load makes the pair whole.

#include "records/RecordProcesses.h"

namespace {

// Runs the command-line program under strace, which makes one chosen rename of a save fail, and
// then checks the message and the two files left in the data folder. SetUp lays down an old pair
// that differs from the new one in both files, so a test can tell which of the two was replaced. A
// save renames the sample file first and the parameter file second: failing number 1 leaves the
// old record, failing number 2 leaves new samples beside old parameters. The parameterised tests
// repeat the second failure and let another process, naming the folder in another way, finish the
// save.
class FailedRename : public RecordProcesses {
protected:
    void SetUp() override
    {
        // A skip in SetUp returns at once and keeps the test body from running.
        if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
            GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
        std::filesystem::create_directories(Data());
        std::ofstream(ParameterFile(), std::ios::binary) << kOldParameters;
        std::ofstream(SampleFile(), std::ios::binary) << std::string(1024000, 'Z');
    }

    // The save's output with its rename number n failing with EIO, run in
    // the place named with the data folder spelled as given.
    std::string SaveFailingRename(int n, const std::string& place = "work", const std::string& dataPath = "")
    {
        const std::filesystem::path at = Workplace(place, dataPath.empty() ? Data().string() : dataPath);
        std::ofstream(at / "script.txt") << kSaveScript;
        // With error= the chosen call is not carried out and only returns EIO, so its target file
        // stays as it was. 2>&1 puts messages from either stream into the output searched.
        return RunCommand("cd '" + at.string() + "' && " + kStrace
                          + "-o /dev/null -e inject=rename,renameat:error=EIO:when=" + std::to_string(n) + " "
                          + PEL_CLI_PATH + " script.txt 2>&1")
            .out;
    }

    static constexpr const char* kOldParameters = "40000.000000,668,1000,0,1,1.000000,1,0.050000,\"V\"";
};

TEST_F(FailedRename, OfTheSampleFileLeavesTheOldRecord)
{
    const std::string out = SaveFailingRename(1);
    // The program prints a message's line break as the characters \r\n, hence the doubled
    // backslashes.
    EXPECT_NE(out.find("写文件出错（读写错误）：" + SampleFile().string() + "\\r\\n记录未保存，原有文件未改动。"),
              std::string::npos) << out;
    EXPECT_EQ(ReadText(ParameterFile()), kOldParameters);
    EXPECT_EQ(ReadText(SampleFile()), std::string(1024000, 'Z'));
    EXPECT_EQ(DataEntries(), ThePair());
}

TEST_F(FailedRename, OfTheParameterFileSaysSoAndTheNextLoadCompletesThePair)
{
    const std::string out = SaveFailingRename(2);
    EXPECT_NE(out.find("写文件出错（读写错误）：" + ParameterFile().string()
                       + "\\r\\n样本文件已换成新的，参数文件要在下次调入或保存这个记录时补上。"),
              std::string::npos) << out;
    EXPECT_EQ(out.find("原有文件未改动"), std::string::npos) << out;

    // The load is a new process in a workplace of its own, so it can learn of the stopped save
    // only from what was left on disk.
    const CommandRun loaded = RunCommand(CliIn(Workplace("load", Data()), "command 57601\nstate\n") + " 2>&1");
    EXPECT_NE(loaded.out.find("m_nDataState=141"), std::string::npos) << loaded.out;
    EXPECT_NE(ReadText(ParameterFile()), kOldParameters);
    // Zero bytes are the new samples; the old file was all 'Z'.
    EXPECT_EQ(ReadText(SampleFile()), std::string(1024000, '\0'));
    EXPECT_EQ(DataEntries(), ThePair());
}

} // namespace

// However the loader spells the folder, it completes a save that stopped
// between its two renames: the pair is the new one and nothing is left over.
struct Spelling {
    const char* name;
    const char* saverPlace;   // under the test's folder, and the data folder from there
    const char* saverPath;
    const char* loaderPlace;
    const char* loaderPath;   // "ABS" stands for the absolute path
    bool render;              // pel-cli render of the parameter file, not "调入"
};

// Without this, GoogleTest would print the bytes of the struct, which are mostly pointers.
void PrintTo(const Spelling& s, std::ostream* os)
{
    *os << s.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class FailedRenameSpelled : public FailedRename, public ::testing::WithParamInterface<Spelling> {
protected:
    std::string Spelled(const char* path) const
    {
        return std::string(path) == "ABS" ? Data().string() : path;
    }
};

TEST_P(FailedRenameSpelled, IsCompletedByTheNextLoad)
{
    const Spelling& s = GetParam();
    // The link's target is relative and is resolved from the link's own folder, so it leads to the
    // data folder from any workplace.
    std::filesystem::create_directory_symlink("data", dir.Path() / "link");
    const std::string saved = SaveFailingRename(2, s.saverPlace, Spelled(s.saverPath));
    // Makes sure that the save did stop between its renames; otherwise the load would have nothing
    // to complete.
    ASSERT_NE(saved.find("参数文件要在下次调入或保存这个记录时补上"), std::string::npos) << saved;
    ASSERT_EQ(ReadText(ParameterFile()), kOldParameters);

    const std::filesystem::path loader = Workplace(s.loaderPlace, Spelled(s.loaderPath));
    if (s.render) {
        // Rendering is given the parameter file itself and runs no load command, yet it has to
        // complete the pair too. The picture goes into the loader's place, outside the data
        // folder, so the entries checked below stay two.
        const std::string record = Spelled(s.loaderPath) + "/ABC1#1.tsp";
        const CommandRun run = RunCommand("cd '" + loader.string() + "' && " + PEL_CLI_PATH + " render '" + record
                                          + "' -o picture.bmp 2>&1");
        EXPECT_EQ(run.status, 0) << run.out;
    } else {
        const CommandRun run = RunCommand(CliIn(loader, "command 57601\nstate\n") + " 2>&1");
        EXPECT_NE(run.out.find("m_nDataState=141"), std::string::npos) << run.out;
        // The old line says 40000, so this shows that the load itself used the new parameters and
        // did not just put them on disk.
        EXPECT_NE(run.out.find("m_dSampleRate=50000.000000"), std::string::npos) << run.out;
    }
    EXPECT_NE(ReadText(ParameterFile()), kOldParameters);
    EXPECT_EQ(ReadText(SampleFile()), std::string(1024000, '\0'));
    EXPECT_EQ(DataEntries(), ThePair());
}

// Relative paths start from the place beside them. "../link/../data" from "load" goes through the
// link into the data folder, up to the test's folder and down into data again. The names become
// parts of test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Folders, FailedRenameSpelled,
    ::testing::Values(Spelling{"AbsoluteAfterRelative", ".", "data", "load", "ABS", false},
                      Spelling{"RelativeAfterAbsolute", "work", "ABS", ".", "data", false},
                      Spelling{"DotSlash", ".", "data", ".", "./data", false},
                      Spelling{"DotDot", ".", "data", "load", "../data", false},
                      Spelling{"ThroughAFolder", "work", "ABS", "load", "../link/../data", false},
                      Spelling{"LinkToTheFolder", ".", "data", ".", "link", false},
                      Spelling{"TrailingSlash", ".", "data", ".", "data/", false},
                      Spelling{"RenderAbsolute", ".", "data", "load", "ABS", true},
                      Spelling{"RenderThroughTheLink", "work", "ABS", ".", "./link", true}),
    [](const auto& p) { return std::string(p.param.name); });
