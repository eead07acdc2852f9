#include "acquisition/FlagWait.h"

#include "acquisition/WaitAllowance.h"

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
    WaitAllowance allowance(limit);
    while (flag.load(std::memory_order_acquire) == 0) {
        if (allowance.Spent())
            return false;
        const auto slice = allowance.NextSlice();
        const auto s = duration_cast<seconds>(slice);
        const timespec timeout{static_cast<time_t>(s.count()),
                               static_cast<long>(duration_cast<nanoseconds>(slice - s).count())};
        // Sleeps only while the word still holds 0; a wake, a signal or a
        // raise just before the call all lead back to the test above.
        const auto began = steady_clock::now();
        syscall(SYS_futex, Word(flag), FUTEX_WAIT_PRIVATE, 0, &timeout, nullptr, 0);
        allowance.Count(slice, steady_clock::now() - began);
    }
    return true;
}

void Raise(std::atomic<int>& flag)
{
    flag.store(1, std::memory_order_release);
    syscall(SYS_futex, Word(flag), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
