#include "platform/speed/KeptThreads.h"

#include <algorithm>
#include <system_error>

namespace platform {

// Taken apart at exit, or when a host unloads the module: no thread may be
// left waiting in code that is no longer mapped.
KeptThreads& KeptThreads::Instance()
{
    static KeptThreads threads;
    return threads;
}

KeptThreads::~KeptThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_jobPosted.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

bool KeptThreads::Run(int helpers, const std::function<void()>& task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_busy)
            return false;
        Grow(helpers);
        if (m_threads.empty())
            return false;
        m_busy = true;
        m_task = &task;
        m_open = std::min(helpers, static_cast<int>(m_threads.size()));
    }
    m_jobPosted.notify_all();

    // Also when the task throws, no helper may be left inside it.
    struct Closing {
        KeptThreads* threads;
        ~Closing() { threads->CloseJob(); }
    } closing{this};
    task();
    return true;
}

// One thread at a time, so that work posted meanwhile need not wait for all.
void KeptThreads::Prepare(int helpers)
{
    for (;;) {
        std::lock_guard lock(m_mutex);
        const auto before = m_threads.size();
        if (static_cast<int>(before) >= helpers)
            return;
        Grow(static_cast<int>(before) + 1);
        if (m_threads.size() == before)
            return;   // no more threads to be had
    }
}

void KeptThreads::Grow(int helpers)
{
    while (static_cast<int>(m_threads.size()) < helpers) {
        try {
            m_threads.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            return;   // those there are will do
        }
    }
}

void KeptThreads::CloseJob()
{
    std::unique_lock lock(m_mutex);
    m_open = 0;
    m_helperDone.wait(lock, [this] { return m_running == 0; });
    m_task = nullptr;
    m_busy = false;
}

void KeptThreads::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobPosted.wait(lock, [this] { return m_open > 0 || m_ending; });
        if (m_open == 0)
            return;   // ending
        --m_open;
        ++m_running;
        const std::function<void()>* task = m_task;
        lock.unlock();
        (*task)();
        lock.lock();
        if (--m_running == 0)
            m_helperDone.notify_one();
    }
}

} // namespace platform
