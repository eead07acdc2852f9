#include "cli/render/Interruption.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free flag");

constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[std::size(kSignals)];

extern "C" void NoteSignal(int signal)
{
    g_signal.store(signal);
}

} // namespace

Interruption::Interruption()
{
    g_signal.store(0);
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way go on: a file is finished before the work stops.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &g_previous[i]);
        // A signal the caller ignores (a batch started in the background) stays ignored.
        if (g_previous[i].sa_handler == SIG_IGN)
            sigaction(kSignals[i], &g_previous[i], nullptr);
    }
}

Interruption::~Interruption()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

int Interruption::Signal()
{
    return g_signal.load();
}
