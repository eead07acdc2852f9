/*
 * Makes spans one at a time on a worker thread and hands them back through Qt's event loop.
 * Request and Cancel change the waiting work under the mutex and stop the run under way. Serve
 * takes up what waits, and the generation number settles on the window's thread whether a finished
 * span is still wanted.
 */
#include "desktop/SpanMaker.h"

#include <utility>

namespace desktop {

SpanMaker::SpanMaker(QObject* parent)
    : QObject(parent), m_thread([this](const std::stop_token& stop) { Serve(stop); })
{
}

SpanMaker::~SpanMaker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_making.request_stop();
    }
    m_thread.request_stop();
    m_thread.join();
}

void SpanMaker::Request(Make make, Done done)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_generation;
        m_making.request_stop();
        m_pending = std::move(make);
        m_pendingDone = std::move(done);
    }
    m_wake.notify_one();
}

void SpanMaker::Cancel()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_making.request_stop();
    m_pending = nullptr;
    m_pendingDone = nullptr;
}

int SpanMaker::Made() const
{
    const std::lock_guard lock(m_mutex);
    return m_made;
}

int SpanMaker::Stopped() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopped;
}

void SpanMaker::Serve(const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return m_pending != nullptr; })) {
        const Make make = std::exchange(m_pending, nullptr);
        Done done = std::exchange(m_pendingDone, nullptr);
        const std::uint64_t generation = m_generation;
        // A stop cannot be taken back, so each run needs a fresh source.
        m_making = {};
        const std::stop_token making = m_making.get_token();
        // Unlocked while making, or Request and Cancel would block the window's thread.
        lock.unlock();
        const std::shared_ptr<const platform::MadeSpan> made = make(making);
        lock.lock();
        if (!made) {
            ++m_stopped;
            continue;
        }
        ++m_made;
        // Handed back on the window's thread, where a newer request may
        // have come meanwhile: then it is dropped there.
        QMetaObject::invokeMethod(this, [this, generation, made, done = std::move(done)] {
            {
                // The lock ends before done runs, so done may itself call Request. A span of
                // generation 5 is dropped once Cancel has made it 6.
                const std::lock_guard newer(m_mutex);
                if (generation != m_generation)
                    return;
            }
            done(*made);
        }, Qt::QueuedConnection);
    }
}

} // namespace desktop
