#pragma once

#include "platform/speed/PartRunner.h"

#include <functional>
#include <thread>
#include <vector>

// Runs the parts split into `threads` runs of whole parts, each on a thread
// of its own: work shared out as on a machine with that many cores.
inline platform::PartRunner OnThreads(int threads)
{
    return {threads, [threads](int count, const std::function<void(int, int)>& work) {
                std::vector<std::thread> running;
                for (int t = 0; t < threads; ++t)
                    running.emplace_back(work, count * t / threads, count * (t + 1) / threads);
                for (std::thread& thread : running)
                    thread.join();
            }};
}
