// A save killed at each of its system calls, then a load through another
// spelling of the folder: the record that the load finds comes whole from
// one save, the old one or the new one, and the next save leaves no
// temporary file behind.

#include "records/RecordProcesses.h"

#include <map>
#include <sstream>

namespace {

// One system call of a save: its name, how many calls of that name the
// process has made by then (strace counts so, for the kill), and how far
// into the save it comes (the calls before it since the save's first,
// those that come only now and then left out).
struct Call {
    std::string name;
    int count = 0;
    std::size_t step = 0;
    std::string line;   // as the trace shows it
};

// The C library takes the random bits of a temporary's name from the
// clock, and asks getrandom only when they would make some names more
// likely than others (a few names in a hundred).
bool ComesNowAndThen(const std::string& call)
{
    return call == "getrandom";
}

// The calls of a trace from the save's first on (creating the data folder,
// as the save spells it), of the thread that saves, as strace counts each
// thread's calls apart; none before.
std::vector<Call> SaveCallsOf(const std::string& trace, const std::string& spelled)
{
    std::vector<Call> calls;
    std::map<std::pair<std::string, std::string>, int> counts;
    std::string saver;
    std::size_t step = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // "PID  call(arguments) = result", the pid padded to five places.
        const std::size_t space = line.find(' ');
        const std::size_t start = line.find_first_not_of(' ', space);
        const std::size_t paren = line.find('(', start);
        if (start == std::string::npos || paren == std::string::npos)
            continue;
        const std::string pid = line.substr(0, space);
        const std::string name = line.substr(start, paren - start);
        if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            continue;
        const int count = ++counts[{pid, name}];
        if (saver.empty() && line.find("mkdir(\"" + spelled + "\"") != std::string::npos)
            saver = pid;
        if (pid != saver)
            continue;
        calls.push_back({name, count, step, line});
        step += ComesNowAndThen(name) ? 0 : 1;
    }
    return calls;
}

// The calls to stop the process at: from the save's first to the last that
// names a file of the data folder. Of the long run of sample writes only
// its ends and middle are taken: the calls between do the same thing. The
// folder as the save spells it, and its absolute path as strace -y shows
// its descriptor.
std::vector<Call> KillPointsOf(const std::string& trace, const std::string& spelled, const std::string& dataFolder)
{
    std::vector<Call> all = SaveCallsOf(trace, spelled);
    std::size_t last = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].line.find(dataFolder) != std::string::npos)
            last = i + 1;
    all.resize(last);
    std::vector<Call> points;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i;
        while (end < all.size() && all[end].name == "write")
            ++end;
        if (end - i > 8) {
            for (const std::size_t k : {i, i + 1, (i + end) / 2, end - 2, end - 1})
                points.push_back(all[k]);
            i = end;
        } else {
            points.push_back(all[i++]);
        }
    }
    return points;
}

class SaveCrash : public RecordProcesses {
protected:
    void WriteOldRecord()
    {
        std::filesystem::remove_all(Data());
        std::filesystem::create_directories(Data());
        std::ofstream(ParameterFile(), std::ios::binary) << kOldParameters;
        std::ofstream(SampleFile(), std::ios::binary) << std::string(1024000, 'Z');
    }

    static constexpr const char* kOldParameters = "40000.000000,668,1000,0,1,1.000000,1,0.050000,\"V\"";
};

TEST_F(SaveCrash, AKillAtAnySystemCallLeavesAWholePairFromOneSave)
{
    if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    // The save spells the folder relatively, the load absolutely.
    const std::filesystem::path place = Workplace("work", "../data");
    const std::string save = CliIn(place, kSaveScript);
    const std::string underStrace = "cd '" + place.string() + "' && " + kStrace;

    // The new pair as a save that runs to its end writes it, and the calls it makes.
    WriteOldRecord();
    ASSERT_EQ(RunCommand(save + " >/dev/null 2>&1").status, 0);
    const std::string newParameters = ReadText(ParameterFile());
    const std::string newSamples = ReadText(SampleFile());
    ASSERT_NE(newParameters, kOldParameters);
    WriteOldRecord();
    // -y: the calls in the folder name it through its descriptor.
    ASSERT_EQ(RunCommand(underStrace + "-y -o '" + (dir.Path() / "trace.txt").string() + "' " + PEL_CLI_PATH
                         + " script.txt >/dev/null 2>&1").status, 0);
    const std::vector<Call> points = KillPointsOf(ReadText(dir.Path() / "trace.txt"), "../data", Data().string());
    ASSERT_GT(points.size(), 20u) << ReadText(dir.Path() / "trace.txt").substr(0, 3000);

    const std::filesystem::path loader = Workplace("load", Data());
    const std::string load = CliIn(loader, "command 57601\nstate\n");
    std::size_t stopped = 0;
    const std::filesystem::path killedTrace = dir.Path() / "killed.txt";
    for (const Call& point : points) {
        SCOPED_TRACE(point.name + " #" + std::to_string(point.count) + ": " + point.line);
        WriteOldRecord();
        const CommandRun killed = RunCommand(underStrace + "-o '" + killedTrace.string() + "' -e inject="
                                             + point.name + ":signal=SIGKILL:when=" + std::to_string(point.count)
                                             + " " + PEL_CLI_PATH + " script.txt >/dev/null 2>&1; echo $?");
        // A call that comes only now and then may not come: the save then
        // runs to its end.
        EXPECT_TRUE(killed.out == "137\n" || killed.out == "0\n") << killed.out;
        stopped += killed.out == "137\n" ? 1 : 0;
        // The kill came where it was meant to: at that step of the save, not
        // at another call of that name that came before or in its place.
        if (killed.out == "137\n" && !ComesNowAndThen(point.name)) {
            const std::vector<Call> reached = SaveCallsOf(ReadText(killedTrace), "../data");
            ASSERT_FALSE(reached.empty()) << "killed before the save began";
            EXPECT_EQ(reached.back().step, point.step) << "killed at " << reached.back().line;
        }

        const CommandRun loaded = RunCommand(load + " 2>&1");
        const std::string parameters = ReadText(ParameterFile());
        const std::string samples = ReadText(SampleFile());
        const bool old = parameters == kOldParameters && samples == std::string(1024000, 'Z');
        const bool whole = parameters == newParameters && samples == newSamples;
        ASSERT_TRUE(old || whole) << "a mixed pair: " << parameters;
        EXPECT_NE(loaded.out.find("m_nDataState=141"), std::string::npos) << loaded.out;
        EXPECT_NE(loaded.out.find(old ? "m_dSampleRate=40000.000000" : "m_dSampleRate=50000.000000"),
                  std::string::npos) << loaded.out;

        ASSERT_EQ(RunCommand(save + " >/dev/null 2>&1").status, 0);
        EXPECT_EQ(DataEntries(), ThePair());
    }
    EXPECT_GE(stopped * 10, points.size() * 9) << "saves stopped: " << stopped << " of " << points.size();
}

} // namespace
