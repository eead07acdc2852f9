// No allocation per block on the live path: a replaced operator new counts
// the allocations of 100 blocks of a run on the signal generator, with the
// pump painting the strip as a front end does.

#include "LiveWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

} // namespace

// The replacements pair malloc with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(LivePath, AllocatesNothingIn100Blocks)
{
    LiveWindow w;
    w.Open(drivers::kDeviceGenerator);
    w.card.SetPacing(false);
    w.card.SetCallLogging(false);   // as the host's card
    long counted = -1;
    // Counting from the pump after block 20 to the pump after block 120:
    // the first shifts have made whatever lasts for the run.
    w.onPump = [&] {
        const std::int64_t blocks = w.ui.LastRunProgress().blocks;
        if (blocks == 20) {
            g_allocations = 0;
            g_counting = true;
        } else if (blocks == 120) {
            g_counting = false;
            counted = g_allocations.load();
            g_bRunning = 0;
        }
    };
    w.Run();
    EXPECT_EQ(counted, 0);
}
