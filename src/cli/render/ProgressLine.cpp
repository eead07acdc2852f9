/*
 * Builds the progress text and redraws it over itself on one terminal line. The constructor draws
 * the first state, each finished item redraws it under a lock, and Finish ends it with a line
 * feed. When the line is not shown, items are counted but nothing is written.
 */
#include "cli/render/ProgressLine.h"
#include "cli/render/RenderTexts.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

// m:ss, or h:mm:ss from an hour on.
std::string Duration(double seconds)
{
    // Rounded before it is split, so 59.6 s gives 1:00 and not 0:60.
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

constexpr char kClearToEnd[] = "\x1b[K";

} // namespace

std::string ProgressText(std::size_t done, std::size_t total, double elapsedSeconds, int language)
{
    // With 12 of 100 done in 3 s: 3 / 12 * 88 = 22 s left.
    const std::string left = done == 0
        ? std::string("--:--")
        : Duration(elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done));
    return Said(RenderText::Progress, language,
                {std::to_string(done), std::to_string(total), Duration(elapsedSeconds), left});
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

ProgressLine::ProgressLine(std::ostream& out, std::size_t total, bool onTerminal, int language)
    : m_out(out), m_total(total), m_shown(onTerminal), m_language(language)
{
    if (m_shown)
        m_out << '\r' << ProgressText(0, m_total, 0.0, m_language) << kClearToEnd << std::flush;
}

void ProgressLine::ItemDone()
{
    // One lock over count and output keeps the threads' lines whole and their counts rising.
    const std::lock_guard lock(m_mutex);
    ++m_done;
    if (!m_shown)
        return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
    m_out << '\r' << ProgressText(m_done, m_total, elapsed, m_language) << kClearToEnd << std::flush;
}

void ProgressLine::Finish()
{
    const std::lock_guard lock(m_mutex);
    if (m_shown)
        m_out << '\n' << std::flush;
}
