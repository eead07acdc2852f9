/*
 * Runs queued jobs on a fixed set of threads and posts the tiles that are still wanted to this
 * object's own thread through Qt's event queue. One mutex guards the queue, the counters, the stop
 * sources and the generation number. Each job carries the generation of its request, and a tile
 * whose number is no longer current is dropped.
 */
#include "desktop/TileMaker.h"

#include <utility>

namespace desktop {

TileMaker::TileMaker(QObject* parent, int threads) : QObject(parent), m_running(static_cast<std::size_t>(threads))
{
    for (std::size_t slot = 0; slot < m_running.size(); ++slot)
        m_threads.emplace_back([this, slot](const std::stop_token& stop) { Serve(stop, slot); });
}

TileMaker::~TileMaker()
{
    Cancel();
    for (std::jthread& thread : m_threads)
        thread.request_stop();
    // Destroying a jthread joins it. All were asked to stop beforehand, so they wind down side by
    // side.
    m_threads.clear();
}

void TileMaker::Request(std::vector<Job> jobs, Done done)
{
    Cancel();
    {
        const std::lock_guard lock(m_mutex);
        const auto shared = std::make_shared<const Done>(std::move(done));
        for (Job& job : jobs)
            m_queue.push_back({std::move(job), m_generation, shared});
    }
    m_wake.notify_all();
}

void TileMaker::Cancel()
{
    const std::lock_guard lock(m_mutex);
    // Raised even when the queue is empty, so that tiles already posted to the window's thread
    // fail their check there.
    ++m_generation;
    m_queue.clear();
    for (std::stop_source& running : m_running)
        running.request_stop();
}

int TileMaker::Made() const
{
    const std::lock_guard lock(m_mutex);
    return m_made;
}

int TileMaker::Stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

void TileMaker::Serve(const std::stop_token& stop, std::size_t slot)
{
    std::unique_lock lock(m_mutex);
    // The wait returns the predicate's value, so after a stop request the loop ends only once the
    // queue is empty; the destructor's Cancel sees to that.
    while (m_wake.wait(lock, stop, [this] { return !m_queue.empty(); })) {
        Queued queued = std::move(m_queue.front());
        m_queue.pop_front();
        // A stop source once stopped stays stopped, so each job gets a fresh one, set under the
        // lock where Cancel can reach it.
        m_running[slot] = std::stop_source();
        const std::stop_token token = m_running[slot].get_token();
        lock.unlock();
        std::shared_ptr<const platform::MadeTile> tile = queued.job.make(token);
        lock.lock();
        if (!tile) {
            ++m_stopped;
            continue;
        }
        ++m_made;
        // A job may finish in spite of its stop request; it counts as made but goes no further.
        if (queued.generation != m_generation)
            continue;
        // Handed back on the window's thread, where a newer request may
        // have come meanwhile: then it is dropped there.
        QMetaObject::invokeMethod(this, [this, queued = std::move(queued), tile = std::move(tile)] {
            {
                const std::lock_guard newer(m_mutex);
                if (queued.generation != m_generation)
                    return;
            }
            (*queued.done)(queued.job.index, tile);
        }, Qt::QueuedConnection);
    }
}

} // namespace desktop
