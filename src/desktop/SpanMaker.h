#pragma once

#include "platform/window/View.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace desktop {

// Makes the spans an analysis window zooms and pans to in one piece (those
// not made in tiles: a zoomed band, the analyst's own analysis) on a thread
// of its own, so that the window stays free meanwhile. A newer request cancels an
// older one: one not yet started is replaced and never made, and one
// being made is stopped (its maker ends early with nothing), so that the
// newer one starts at once. What was made is handed back on the window's
// thread.
class SpanMaker : public QObject {
public:
    // Null when stopped.
    using Make = std::function<std::unique_ptr<platform::MadeSpan>(const std::stop_token&)>;
    using Done = std::function<void(const platform::MadeSpan&)>;

    explicit SpanMaker(QObject* parent);
    ~SpanMaker() override;

    // done runs on the window's thread unless a newer request or Cancel
    // came before the span was made.
    void Request(Make make, Done done);
    void Cancel();
    // Spans made so far, handed back or dropped; and those stopped on their way.
    int Made() const;
    int Stopped() const;

private:
    void Serve(const std::stop_token& stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    Make m_pending;
    Done m_pendingDone;
    std::stop_source m_making;        // of the span being made
    std::uint64_t m_generation = 0;   // of the latest request or cancel
    int m_made = 0;
    int m_stopped = 0;
    std::jthread m_thread;   // last: it goes first
};

} // namespace desktop
