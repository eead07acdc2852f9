#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Helper threads made when first needed and kept until the program ends or
// the analysis core is unloaded. Starting a thread costs tens
// of microseconds, a good part of what sharing out a piece of work of a
// millisecond or two gains, and such work comes again and again (a
// recompute, then the raster of its picture). One caller at a time has them.
class KeptThreads {
public:
    static KeptThreads& Instance();

    // Makes helpers up to that many ahead of the work that will need them.
    void Prepare(int helpers);

    // Runs task on up to `helpers` kept threads (made as needed) while the
    // calling thread runs it too; returns when all that started it are done.
    // When the caller's own run returns the work counts as handed out, and a
    // helper that wakes only then does not start it. False, with nothing
    // run, while another caller has the threads or when none can be made.
    bool Run(int helpers, const std::function<void()>& task);

private:
    KeptThreads() = default;
    ~KeptThreads();
    void Serve();
    void CloseJob();
    void Grow(int helpers);   // lock held

    std::mutex m_mutex;
    std::condition_variable m_jobPosted;
    std::condition_variable m_helperDone;
    std::vector<std::thread> m_threads;
    const std::function<void()>* m_task = nullptr;
    int m_open = 0;      // helpers that may still start the job
    int m_running = 0;   // helpers inside it
    bool m_busy = false;
    bool m_ending = false;
};

} // namespace platform
