#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Whole commands as a user runs them from a shell, for tests of the programs.
struct CommandRun {
    int status = -1;   // the exit status; -1 when the command did not exit
    std::string out;   // what it wrote to standard output
};

inline CommandRun RunCommand(const std::string& command)
{
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A command's standard error too, kept apart from its output in err.txt of
// the current directory.
struct CommandOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline CommandOutcome RunCommandApart(const std::string& command)
{
    const CommandRun run = RunCommand(command + " 2>err.txt");
    return {run.status, run.out, ReadText("err.txt")};
}
