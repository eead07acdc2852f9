#pragma once

#include <chrono>
#include <thread>

namespace drivers {

// The clock that paces a simulated acquisition. The card asks it for the
// time and waits through it, so that a test can put a clock of its own in
// place of the real one and see the waits without spending them.
class PaceClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~PaceClock() = default;
    virtual TimePoint Now() = 0;
    virtual void SleepUntil(TimePoint due) = 0;
};

// The real clock: monotonic, so that changes of the wall time do not
// disturb a running acquisition.
class SteadyPaceClock final : public PaceClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(TimePoint due) override { std::this_thread::sleep_until(due); }
};

} // namespace drivers
