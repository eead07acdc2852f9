/*
 * Keeps a mutex-guarded list of countdowns, one for each injected failure, and a separate stall
 * flag. FailureDue counts matching calls down and reports the one that reaches 0, while
 * CaptureStalled only reads the flag.
 */
#include "platform/audio/WaveInFaults.h"

#include "platform/audio/WaveInFaultTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::audio {

namespace {

struct Failure {
    WaveInCall call;
    int remaining;
};

std::mutex g_mutex;
std::vector<Failure> g_failures;
std::atomic<bool> g_stalled{false};
// Lets the calls that come thousands of times a second skip the lock.
std::atomic<int> g_pending{0};

} // namespace

void InjectWaveInFailure(WaveInCall call, int nth)
{
    std::lock_guard lock(g_mutex);
    g_failures.push_back({call, std::max(nth, 1)});
    g_pending = static_cast<int>(g_failures.size());
}

void StallWaveInCapture(bool on)
{
    g_stalled = on;
}

void ClearWaveInFaults()
{
    std::lock_guard lock(g_mutex);
    g_failures.clear();
    g_pending = 0;
    g_stalled = false;
}

bool FailureDue(WaveInCall call)
{
    if (g_pending.load() == 0)
        return false;
    std::lock_guard lock(g_mutex);
    for (auto it = g_failures.begin(); it != g_failures.end(); ++it) {
        // A call of another kind leaves the countdown alone. A lone entry with nth 3 goes to 2,
        // then 1, and fires on the third matching call.
        if (it->call != call || --it->remaining > 0)
            continue;
        g_failures.erase(it);
        g_pending = static_cast<int>(g_failures.size());
        return true;
    }
    return false;
}

bool CaptureStalled()
{
    return g_stalled.load();
}

} // namespace platform::audio
