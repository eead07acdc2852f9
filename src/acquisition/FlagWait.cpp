#include "acquisition/FlagWait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace {

// The kernel waits on the flag's own word.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

int* Word(const std::atomic<int>& flag)
{
    return const_cast<int*>(reinterpret_cast<const int*>(&flag));
}

} // namespace

bool WaitUntilRaised(const std::atomic<int>& flag, std::chrono::steady_clock::duration limit)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + limit;
    while (flag.load(std::memory_order_acquire) == 0) {
        const auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero())
            return false;
        const auto s = duration_cast<seconds>(left);
        const timespec timeout{static_cast<time_t>(s.count()),
                               static_cast<long>(duration_cast<nanoseconds>(left - s).count())};
        // Sleeps only while the word still holds 0; a wake, a signal or a
        // raise just before the call all lead back to the test above.
        syscall(SYS_futex, Word(flag), FUTEX_WAIT_PRIVATE, 0, &timeout, nullptr, 0);
    }
    return true;
}

void Raise(std::atomic<int>& flag)
{
    flag.store(1, std::memory_order_release);
    syscall(SYS_futex, Word(flag), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
