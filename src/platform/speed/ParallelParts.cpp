#include "platform/speed/ParallelParts.h"

#include "platform/speed/CpuQuota.h"
#include "platform/speed/KeptThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kPiecesPerThread = 4;

// The CPUs this process may run on: a task set may allow fewer than the
// machine has, and a container's quota fewer again. The quota is read
// once: a process keeps its cgroup.
int MachineThreads()
{
    static const std::optional<int> quota = ProcessCpuLimit();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
        ? CPU_COUNT(&allowed)
        : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(std::min(cores, quota.value_or(cores)), 1, kMostWorkThreads);
}

thread_local int t_workThreads = 0;   // 0: the machine's

} // namespace

void SetWorkThreads(int threads)
{
    t_workThreads = std::clamp(threads, 0, kMostWorkThreads);
}

int WorkThreads()
{
    return t_workThreads > 0 ? t_workThreads : MachineThreads();
}

void ForEachPart(int count, int threads, const std::function<void(int, int)>& work)
{
    ForEachPartInSlots(count, threads, [&work](int, int begin, int end) { work(begin, end); });
}

int PartThreads(int count, int threads)
{
    return std::clamp(threads, 1, std::max(count, 1));
}

void ForEachPartInSlots(int count, int threads, const std::function<void(int, int, int)>& work)
{
    const int parts = PartThreads(count, threads);
    // One thread takes it all in one piece, as work that writes its pieces
    // one after the other wants.
    if (parts == 1) {
        if (count > 0)
            work(0, 0, count);
        return;
    }
    // The pieces are handed out as the threads ask for them, so that one on
    // a busy core takes fewer: a few per thread even that out, and taking
    // one costs next to nothing. Each thread that comes takes a slot; no
    // more than `parts` come.
    const int piece = std::max(1, count / (parts * kPiecesPerThread));
    std::atomic<int> next{0};
    std::atomic<int> nextSlot{0};
    const auto takePieces = [&] {
        const int slot = nextSlot.fetch_add(1);
        for (int begin = next.fetch_add(piece); begin < count; begin = next.fetch_add(piece))
            work(slot, begin, std::min(begin + piece, count));
    };

    if (KeptThreads::Instance().Run(parts - 1, takePieces))
        return;

    // The kept threads serve another caller: this work gets threads of its own.
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(parts - 1));
    for (int part = 1; part < parts; ++part) {
        try {
            workers.emplace_back(takePieces);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: those there are do the rest
        }
    }
    takePieces();
    for (auto& worker : workers)
        worker.join();
}

} // namespace platform
