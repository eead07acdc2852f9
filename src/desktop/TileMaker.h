#pragma once

#include "platform/window/View.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace desktop {

// Makes the tiles of the spans an analysis window zooms and pans to, side
// by side on threads of its own, so that the window stays free meanwhile
// and shows each tile as it comes. A newer request cancels the older one:
// its tiles not yet started are never made, those being made are stopped,
// and none of them is handed back. What was made is handed back on the
// window's thread.
class TileMaker : public QObject {
public:
    using Make = std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)>;
    using Done = std::function<void(int index, std::shared_ptr<const platform::MadeTile> tile)>;
    struct Job {
        int index = 0;   // handed back with the tile
        Make make;
    };

    TileMaker(QObject* parent, int threads);
    ~TileMaker() override;

    // done runs on the window's thread for each tile made, unless a newer
    // request or Cancel came first.
    void Request(std::vector<Job> jobs, Done done);
    void Cancel();
    // Tiles made to their end so far, handed back or dropped, and those
    // stopped on their way.
    int Made() const;
    int Stopped() const;

private:
    struct Queued {
        Job job;
        std::uint64_t generation = 0;
        std::shared_ptr<const Done> done;
    };
    void Serve(const std::stop_token& stop, std::size_t slot);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Queued> m_queue;
    std::uint64_t m_generation = 0;   // of the latest request or cancel
    std::vector<std::stop_source> m_running;   // of the tile each thread makes
    int m_made = 0;
    int m_stopped = 0;
    std::vector<std::jthread> m_threads;   // last: they go first
};

} // namespace desktop
