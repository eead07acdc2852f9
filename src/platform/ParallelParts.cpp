#include "platform/ParallelParts.h"

#include "platform/KeptThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxThreads = 16;
constexpr int kPiecesPerThread = 4;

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
    // The pieces are handed out as the threads ask for them, so that one on
    // a busy core takes fewer: a few per thread even that out, and taking
    // one costs next to nothing.
    const int piece = std::max(1, count / (parts * kPiecesPerThread));
    std::atomic<int> next{0};
    const auto takePieces = [&] {
        for (int begin = next.fetch_add(piece); begin < count; begin = next.fetch_add(piece))
            work(begin, std::min(begin + piece, count));
    };

    if (parts == 1) {
        takePieces();
        return;
    }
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
