#pragma once

#include <chrono>
#include <optional>
#include <string>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace platform::audio {

struct PulseFunctions;

// One connection to the audio server: a PulseAudio context served by a
// thread of its own (PipeWire's pulse server answers the same protocol).
// The server is the one the environment names (PULSE_SERVER, or the user's
// runtime directory); none is ever started on the program's behalf.
//
// Callbacks of the server run on the connection's thread with its lock held;
// the other threads take the lock (Lock) before they touch the context or a
// stream of it. The server's client library is loaded by the first Connect
// of the process (PulseLibrary.h).
class PulseConnection {
public:
    using Clock = std::chrono::steady_clock;

    PulseConnection() = default;
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Once per connection. False with *error set when the client library
    // cannot be loaded or no server answers within the limit.
    bool Connect(std::chrono::milliseconds limit, std::string* error);

    // The client library's functions; after Connect succeeded.
    const PulseFunctions& Library() const { return *m_library; }
    pa_context* Context() const { return m_context; }
    pa_threaded_mainloop* Loop() const { return m_loop; }

    // Holds the connection's lock for its lifetime; nothing to hold on a
    // connection whose thread never started.
    class Lock {
    public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const PulseFunctions* m_library;
        pa_threaded_mainloop* m_loop;
    };

    // With the lock held: waits until done() is true or the deadline has
    // passed, letting the connection's thread run meanwhile. The server's
    // answers come within milliseconds, so a short sleep between looks costs
    // nothing and needs no signalling.
    template <typename Done>
    bool WaitUntil(Done done, Clock::time_point deadline) const
    {
        while (!done()) {
            if (Clock::now() >= deadline)
                return false;
            Pause();
        }
        return true;
    }

    // With the lock held: waits for an operation to complete, then lets it
    // go. False when it did not complete in time (it is cancelled).
    bool Await(pa_operation* operation, Clock::time_point deadline) const;

    // The server's text for the context's last error.
    std::string LastError() const;

private:
    void Pause() const;   // releases the lock for a moment

    const PulseFunctions* m_library = nullptr;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_running = false;
};

// What the server tells about a source (a capture device) or a sink.
struct DeviceDescription {
    std::string name;
    std::string description;
    unsigned rate = 0;       // the device's own sampling rate
    unsigned channels = 0;
    // The larger of the latency the device has now and the one it is
    // configured to: how far ahead of its listeners it may work.
    std::chrono::microseconds latency{0};
    std::string monitorOf;   // for a monitor source: the sink it monitors
    std::string master;      // for a filter source: the source it filters
};

// The source of that name, or the server's default source for an empty name;
// nothing when there is none. Lock not held.
std::optional<DeviceDescription> FindSource(PulseConnection& connection, const std::string& name,
                                            PulseConnection::Clock::time_point deadline);

// How long a new record stream on the source may wait for its first data:
// the largest latency of the source, of the sources it filters and of the
// sink it monitors. A sink renders that far ahead and hands its monitor
// nothing in between, and takes a shorter latency asked for only after its
// current stretch, so this holds until the new stream's own request takes
// effect; ask before connecting. Nothing when the server did not say,
// or said 0 for every one of them.
// Lock not held.
std::optional<std::chrono::microseconds> StartLatency(PulseConnection& connection, const DeviceDescription& source,
                                                      PulseConnection::Clock::time_point deadline);

} // namespace platform::audio
