#include "platform/speed/KeptThreads.h"
#include "platform/speed/ParallelParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using platform::KeptThreads;

// The helpers and the caller each run the task once, on threads of their own.
TEST(KeptThreads, RunsTheTaskOnTheCallerAndTheHelpersThatStart)
{
    std::mutex mutex;
    std::multiset<std::thread::id> runners;
    std::atomic<int> started{0};
    const std::function<void()> task = [&] {
        ++started;
        // The caller stays until every helper has started, so none comes late.
        while (started.load() < 4)
            std::this_thread::yield();
        std::lock_guard lock(mutex);
        runners.insert(std::this_thread::get_id());
    };
    ASSERT_TRUE(KeptThreads::Instance().Run(3, task));
    EXPECT_EQ(runners.size(), 4u);
    EXPECT_EQ(std::set<std::thread::id>(runners.begin(), runners.end()).size(), 4u);
    EXPECT_EQ(runners.count(std::this_thread::get_id()), 1u);
}

TEST(KeptThreads, AnotherCallerMeanwhileIsTurnedAway)
{
    std::atomic<bool> insideFirst{false};
    std::atomic<bool> secondAnswered{false};
    bool secondRan = true;
    const std::function<void()> first = [&] {
        if (insideFirst.exchange(true))
            return;   // a helper: only the first to arrive waits
        while (!secondAnswered.load())
            std::this_thread::yield();
    };
    std::thread other([&] {
        while (!insideFirst.load())
            std::this_thread::yield();
        secondRan = KeptThreads::Instance().Run(1, [] {});
        secondAnswered = true;
    });
    EXPECT_TRUE(KeptThreads::Instance().Run(2, first));
    other.join();
    EXPECT_FALSE(secondRan);
}

// A throw on the caller's side leaves no helper inside the task and the
// threads ready for the next caller.
TEST(KeptThreads, ATaskThatThrowsLeavesThemReadyForTheNext)
{
    const std::thread::id caller = std::this_thread::get_id();
    const std::function<void()> throwing = [caller] {
        if (std::this_thread::get_id() == caller)
            throw std::runtime_error("no");
    };
    EXPECT_THROW(KeptThreads::Instance().Run(2, throwing), std::runtime_error);
    std::atomic<int> runs{0};
    EXPECT_TRUE(KeptThreads::Instance().Run(2, [&] { ++runs; }));
    EXPECT_GE(runs.load(), 1);
}

// Two callers at once: one has the kept threads, the other threads of its
// own, and each covers its own range exactly.
TEST(ForEachPartTogether, TwoCallersAtOnceEachCoverTheirRangeOnce)
{
    constexpr int kCount = 5000;
    std::vector<std::atomic<int>> seenA(kCount), seenB(kCount);
    const auto cover = [](std::vector<std::atomic<int>>& seen) {
        for (int round = 0; round < 20; ++round)
            platform::ForEachPart(kCount, 4, [&](int begin, int end) {
                for (int i = begin; i < end; ++i)
                    ++seen[i];
            });
    };
    std::thread other([&] { cover(seenB); });
    cover(seenA);
    other.join();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(seenA[i].load(), 20) << i;
        ASSERT_EQ(seenB[i].load(), 20) << i;
    }
}

} // namespace
