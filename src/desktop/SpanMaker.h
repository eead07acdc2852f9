#pragma once

#include "platform/window/View.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace desktop {

// Makes the spans an analysis window zooms and pans to in one piece (those
// not made in tiles: a zoomed band, the analyst's own analysis) on a thread
// of its own, so that the window stays free meanwhile. A newer request cancels an
// older one: one not yet started is replaced and never made, and one
// being made is dropped when it is done. What was made is handed back on
// the window's thread.
class SpanMaker : public QObject {
public:
    using Make = std::function<std::unique_ptr<platform::MadeSpan>()>;
    using Done = std::function<void(const platform::MadeSpan&)>;

    explicit SpanMaker(QObject* parent);
    ~SpanMaker() override;

    // done runs on the window's thread unless a newer request or Cancel
    // came before the span was made.
    void Request(Make make, Done done);
    void Cancel();
    // Spans made so far, handed back or dropped.
    int Made() const;

private:
    void Serve(const std::stop_token& stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    Make m_pending;
    Done m_pendingDone;
    std::uint64_t m_generation = 0;   // of the latest request or cancel
    int m_made = 0;
    std::jthread m_thread;   // last: it goes first
};

} // namespace desktop
