#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>

// The progress of a batch on one line of a terminal: how many of how many
// are done, the time so far and an estimate of the time left. Each update
// rewrites the line in place; off a terminal it stays silent, so that logs
// and pipes get the results alone.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // Said in the interface language.
    ProgressLine(std::ostream& out, std::size_t total, bool onTerminal, int language);

    // One more item is done; safe to call from the batch's threads.
    void ItemDone();
    // Ends the line, so that what follows starts on a line of its own.
    void Finish();

private:
    std::ostream& m_out;
    const std::size_t m_total;
    const bool m_shown;
    const int m_language;
    const Clock::time_point m_start = Clock::now();
    std::mutex m_mutex;
    std::size_t m_done = 0;
};

// "12 of 100 done, 0:03 elapsed, about 0:22 left"; the time left is what the
// average item so far takes for each item still to come ("--:--" before the
// first is done), or in Chinese "已完成 12/100，已用 0:03，约剩 0:22".
std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds, int language);

// Whether the stream's file descriptor is a terminal.
bool IsTerminal(int fd);
