// Twenty processes save the same record at once, again and again: the pair
// that stays comes whole from one of them. The first rename of each in the
// data folder (renameat, through the folder's descriptor: the sample file)
// is slowed down by a different time, as a busy disk would, so that the
// saves overlap where they replace the files.

#include "records/RecordProcesses.h"

#include <cstdint>

namespace {

// Process i saves samples of 100 x (i + 1) counts with the calibration
// (i + 1) / 100, which its parameter line shows as field 8.
constexpr int kSavers = 20;
constexpr int kRounds = 10;

std::string CalibrationOf(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.6f", (i + 1) / 100.0);
    return text;
}

std::string SamplesOf(int i)
{
    const auto word = static_cast<std::uint16_t>(100 * (i + 1));
    std::string bytes;
    for (int k = 0; k < 512000; ++k) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

// The saver a parameter line comes from; -1 for none.
int SaverOfLine(const std::string& line)
{
    for (int i = 0; i < kSavers; ++i)
        if (line == "50000.000000,668,1000,0,1,1.000000,1," + CalibrationOf(i) + ",\"\xA6\xCCPa\"")
            return i;
    return -1;
}

class ConcurrentSaves : public RecordProcesses {};

TEST_F(ConcurrentSaves, ThePairThatStaysComesFromOneSaver)
{
    if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    // Each saver loads its own samples from a folder of its own, then saves
    // them under the same name in the shared data folder.
    std::vector<std::string> samples;
    for (int i = 0; i < kSavers; ++i) {
        const std::filesystem::path own = dir.Path() / ("own" + std::to_string(i));
        std::filesystem::create_directories(own);
        std::ofstream(own / "ABC1#1.tsp") << "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"V\"";
        samples.push_back(SamplesOf(i));
        std::ofstream(own / "ABC1#1.sts", std::ios::binary) << samples.back();
    }

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The settings anew each round: a session writes its data path back.
        std::string all;
        for (int i = 0; i < kSavers; ++i) {
            const std::filesystem::path place =
                Workplace("saver" + std::to_string(i), dir.Path() / ("own" + std::to_string(i)), CalibrationOf(i));
            std::ofstream(place / "script.txt") << "command 57601\nparams path=" + Data().string() + "\n" + kSaveScript;
            all += "(cd '" + place.string() + "' && " + kStrace + "-o /dev/null -e inject=renameat:when=1:delay_exit="
                + std::to_string(1000 * (7 * i % kSavers)) + " "
                + PEL_CLI_PATH + " script.txt >/dev/null 2>&1 || echo failed " + std::to_string(i) + ") & ";
        }
        const CommandRun run = RunCommand(all + "wait");
        EXPECT_EQ(run.out, "");
        const int saver = SaverOfLine(ReadText(ParameterFile()));
        ASSERT_GE(saver, 0) << ReadText(ParameterFile());
        ASSERT_TRUE(ReadText(SampleFile()) == samples[saver]) << "samples not of saver " << saver;
        EXPECT_EQ(DataEntries(), ThePair());
    }
}

} // namespace
