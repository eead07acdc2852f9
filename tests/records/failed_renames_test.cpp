// A rename of a save that fails: the message tells what was replaced, and
// the next load makes the pair whole.

#include "records/RecordProcesses.h"

namespace {

// Runs the real program under strace, which makes one chosen rename of a save fail with EIO, then
// checks the printed message and the bytes of both files. SetUp first puts an old pair in the data
// folder, with contents the save would not write, so old and new halves can be told apart. The
// first rename replaces the sample file and the second the parameter file, so the number a test
// passes decides which half stays old.
class FailedRename : public RecordProcesses {
protected:
    void SetUp() override
    {
        if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
            GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
        std::filesystem::create_directories(Data());
        std::ofstream(ParameterFile(), std::ios::binary) << kOldParameters;
        std::ofstream(SampleFile(), std::ios::binary) << std::string(1024000, 'Z');
    }

    // The save's output with its rename number n failing with EIO.
    std::string SaveFailingRename(int n)
    {
        const std::filesystem::path place = Workplace("work", Data());
        std::ofstream(place / "script.txt") << kSaveScript;
        return RunCommand("cd '" + place.string() + "' && " + kStrace + "-o /dev/null -e inject=rename:error=EIO:when="
                          + std::to_string(n) + " " + PEL_CLI_PATH + " script.txt 2>&1")
            .out;
    }

    static constexpr const char* kOldParameters = "40000.000000,668,1000,0,1,1.000000,1,0.050000,\"V\"";
};

TEST_F(FailedRename, OfTheSampleFileLeavesTheOldRecord)
{
    const std::string out = SaveFailingRename(1);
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

    const CommandRun loaded = RunCommand(CliIn(Workplace("load", Data()), "command 57601\nstate\n") + " 2>&1");
    EXPECT_NE(loaded.out.find("m_nDataState=141"), std::string::npos) << loaded.out;
    EXPECT_NE(ReadText(ParameterFile()), kOldParameters);
    // The save wrote zero samples over the old 'Z' bytes. Finding them still here shows that the
    // load completed the pair forwards, with the new parameters, and did not go back to the old
    // record.
    EXPECT_EQ(ReadText(SampleFile()), std::string(1024000, '\0'));
    EXPECT_EQ(DataEntries(), ThePair());
}

} // namespace
