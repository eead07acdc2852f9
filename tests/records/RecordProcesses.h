#pragma once

// Records saved and loaded by pel-cli processes in a temporary folder, for
// the tests of what a save leaves when it is stopped or raced.

#include "support/ScopedEnv.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The script that saves over an existing record (answering the same-name question).
inline constexpr const char* kSaveScript = "answer no\ncommand 57603\n";

// strace following the program and its threads, the rest of its options
// to come. LeakSanitizer cannot work under ptrace: a sanitized program
// leaves it out there, and keeps the sanitizers' other options.
inline constexpr const char* kStrace =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f ";

class RecordProcesses : public ::testing::Test {
protected:
    // The tests stop or slow a process at its Nth call of a kind, counted
    // from its start, so every process must make the same calls. A process
    // that finds its remembered font faces stale reads fontconfig instead:
    // some 1200 calls more, a rename among them when there was no cache yet.
    // A cache shared with other tests goes stale whenever one of them runs
    // under other conditions (each desktop test has its own
    // XDG_CONFIG_HOME); this one is the test's own, filled before its first
    // process.
    RecordProcesses()
    {
        const std::filesystem::path place = dir.Path() / "faces";
        std::filesystem::create_directories(place);
        EXPECT_EQ(RunCommand(CliIn(place, "") + " >/dev/null 2>&1").status, 0);
    }

    std::filesystem::path Data() const { return dir.Path() / "data"; }
    std::filesystem::path ParameterFile() const { return Data() / "ABC1#1.tsp"; }
    std::filesystem::path SampleFile() const { return Data() / "ABC1#1.sts"; }

    // A working folder for one process, whose settings name ABC1#1 in
    // dataPath with that calibration.
    std::filesystem::path Workplace(const std::string& name, const std::filesystem::path& dataPath,
                                    const std::string& calibration = "0.05") const
    {
        const std::filesystem::path place = dir.Path() / name;
        std::filesystem::create_directories(place);
        std::ofstream(place / "pel.dat") << calibration + " 20 80 0 0 0 0 0 ABC 1 1 " + dataPath.string();
        return place;
    }

    // The shell command that runs the script with pel-cli in the folder.
    static std::string CliIn(const std::filesystem::path& place, const std::string& script)
    {
        std::ofstream(place / "script.txt") << script;
        return "cd '" + place.string() + "' && " + PEL_CLI_PATH + " script.txt";
    }

    // Entries of the data folder, hidden ones included.
    std::vector<std::string> DataEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Data()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> ThePair() const { return {"ABC1#1.sts", "ABC1#1.tsp"}; }

    TempCurrentDir dir;
    ScopedEnv faceCache{"XDG_CACHE_HOME", (dir.Path() / "cache").c_str()};
};
