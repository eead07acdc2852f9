#include "analysis/ParallelParts.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace analysis {

namespace {

constexpr int kMaxThreads = 16;

// The cores this process may run on (a task set may allow fewer than the
// machine has).
int MachineThreads()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
        ? CPU_COUNT(&allowed)
        : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxThreads);
}

thread_local int t_workThreads = 0;   // 0: the machine's

} // namespace

void SetWorkThreads(int threads)
{
    t_workThreads = std::clamp(threads, 0, kMaxThreads);
}

int WorkThreads()
{
    return t_workThreads > 0 ? t_workThreads : MachineThreads();
}

void ForEachPart(int count, int threads, const std::function<void(int, int)>& work)
{
    const int parts = std::clamp(threads, 1, std::max(count, 1));
    const auto begin = [&](int part) { return static_cast<int>(static_cast<long long>(count) * part / parts); };

    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(parts - 1));
    int part = 0;
    for (; part < parts - 1; ++part) {
        try {
            workers.emplace_back(work, begin(part), begin(part + 1));
        } catch (const std::system_error&) {
            break;   // no more threads to be had: the rest is done here
        }
    }
    work(begin(part), begin(parts));
    for (auto& worker : workers)
        worker.join();
}

} // namespace analysis
