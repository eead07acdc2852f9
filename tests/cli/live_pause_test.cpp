// pel-live stopped and continued by a signal mid-run, as a suspend of the
// machine or heavy swapping pause it: the pause is the program's, not the
// source's. The sound card on a private audio server goes on; the direct
// A/D card, whose conversions went on meanwhile, says at most that it
// overran, never that it sent nothing.

#include "support/PulseServer.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace {

struct PausedRun {
    int status = -1;
    std::string out;
    std::string err;
};

int Lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs pel-live with the arguments, stops it for `pause` once it has
// printed ten lines of its run (fifty blocks), and lets it finish.
PausedRun RunPaused(const std::vector<std::string>& args, std::chrono::milliseconds pause)
{
    std::vector<std::string> command = {PEL_LIVE_PATH};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    PausedRun run;
    if (spawned != 0)
        return run;

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Lines(ReadText("out.txt")) < 11 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGSTOP);
    std::this_thread::sleep_for(pause);
    kill(pid, SIGCONT);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText("out.txt");
    run.err = ReadText("err.txt");
    return run;
}

class PausedLive : public AudioServerTest {
protected:
    TempCurrentDir dir;
};

TEST_F(PausedLive, TheSoundCardGoesOnAfterTheProgramWasStoppedForASecond)
{
    const PausedRun run = RunPaused({"--device", "800", "--sound-source", PulseServer::kMonitor, "--seconds", "4"},
                                    std::chrono::milliseconds(1000));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // The header line, then one line every five blocks up to four seconds.
    EXPECT_GE(Lines(run.out), 1 + 4 * 44100 / 1024 / 5);
}

TEST_F(PausedLive, TheDirectAdCardNeverSaysItSentNothing)
{
    const PausedRun run = RunPaused({"--device", "653", "--access-mode", "0", "--seconds", "4"},
                                    std::chrono::milliseconds(1000));
    EXPECT_EQ(run.err.find("A/D卡没有送来数据"), std::string::npos) << run.err;
    EXPECT_LE(Lines(run.err), 1) << run.err;
}

} // namespace
