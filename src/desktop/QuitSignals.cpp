/*
 * Carries a signal from its handler to the event loop through a pipe. InstallQuitSignalHandlers()
 * must come before a QuitSignalWatcher is made: without the pipe the watcher gets no notifier and
 * does not call its function.
 */
#include "desktop/QuitSignals.h"

#include "desktop/DesktopTexts.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace desktop {

namespace {

// The pipe's ends; -1 until the handlers are installed.
int g_readEnd = -1;
int g_writeEnd = -1;

extern "C" void OnQuitSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

bool InstallQuitSignalHandlers(int language, std::string* error)
{
    if (g_readEnd >= 0)
        return true;
    int ends[2];
    // Non-blocking at both ends: the handler must not wait on a full pipe, and the read loop in
    // Drain() ends when the pipe is empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = Said(DesktopText::SignalPipe, language, {std::strerror(errno)});
        return false;
    }
    // The ends are stored before the handlers go in, so a signal arriving at once finds the pipe.
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        if (sigaction(signal, &action, nullptr) != 0) {
            *error = Said(DesktopText::SignalNotHandled, language, {strsignal(signal), std::strerror(errno)});
            return false;
        }
    }
    return true;
}

QuitSignalWatcher::QuitSignalWatcher(std::function<void()> quit, QObject* parent)
    : QObject(parent), m_quit(std::move(quit))
{
    if (g_readEnd < 0)
        return;
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Drain(); });
}

void QuitSignalWatcher::Drain()
{
    char bytes[64];
    // Several waiting bytes are taken together and give one call of m_quit.
    while (read(g_readEnd, bytes, sizeof bytes) > 0) {
    }
    m_quit();
}

} // namespace desktop
