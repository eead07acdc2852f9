#pragma once

#include "platform/audio/PulseConnection.h"
#include "platform/audio/WaveIn.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct pa_stream;

namespace platform::audio {

// An open wave-input device: a record stream of the audio server whose
// data the connection's thread stores into the queued buffers, in order.
struct WaveInDevice {
    WaveInDevice() = default;
    ~WaveInDevice();
    WaveInDevice(const WaveInDevice&) = delete;
    WaveInDevice& operator=(const WaveInDevice&) = delete;

    // Connects and makes the stream, not yet recording; an error code on failure.
    MmResult Open(const WaveFormat& format, const std::string& sourceName);

    // Lock held: the stream goes; its data no longer arrives.
    void Detach();

    MmResult Queue(WaveHeader* header);
    MmResult Start();
    MmResult Stop();
    MmResult Reset();
    // Gives back every queued buffer; true when there were any.
    bool GiveBackAll();
    bool IsQueued(const WaveHeader* header);
    // Samples stored since the start or the last reset; nothing when the
    // stream has failed.
    bool Position(std::uint32_t* samples) const;
    // Asleep until more than `beyond` samples are stored, the stream fails
    // or the limit has passed; then as Position.
    bool WaitPosition(std::uint32_t beyond, std::chrono::microseconds limit, std::uint32_t* samples);
    // Samples the server delivered while no buffer was queued (dropped),
    // and the position at which the latest such stretch began.
    void Loss(std::uint32_t* lostSamples, std::uint32_t* lastAt);
    // How often the server moved the stream to another source.
    std::uint32_t Moves() const { return m_moves.load(); }
    // How long the source may take to deliver its first data, as the server
    // said when the device was opened; nothing when it did not say.
    std::optional<std::chrono::microseconds> StartLatency() const { return m_startLatency; }

    // From the connection's thread: data as the server delivers it (null
    // for a gap of silence).
    void Store(const char* data, std::size_t bytes);
    // From the connection's thread: the stream broke (the server went away).
    void MarkFailed();
    // From the connection's thread: the stream now records another source.
    void MarkMoved() { ++m_moves; }
    // Whether the connection to the server has ended: the server went away.
    bool ServerGone() const;

    PulseConnection connection;
    pa_stream* stream = nullptr;

private:
    MmResult Cork(bool cork, bool flush, std::chrono::milliseconds limit);
    void GiveBackHead();   // mutex held

    static constexpr std::size_t kQueueCapacity = 32;

    std::mutex m_mutex;   // the queue, the queued headers and the stored count's growth
    std::condition_variable m_stored;   // signalled as samples are stored and when the stream fails
    std::array<WaveHeader*, kQueueCapacity> m_queue{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::uint16_t m_blockAlign = 1;
    int m_silence = 0;   // the byte of a silent sample
    std::atomic<bool> m_failed{false};
    std::atomic<std::uint32_t> m_moves{0};
    std::uint64_t m_lostBytes = 0;   // mutex held, as the two below
    std::uint64_t m_lossAt = 0;      // bytes
    bool m_losing = false;
    // A call that needs the server found it not answering in time: it is
    // taken for frozen and not waited for again.
    bool m_unanswered = false;
    std::atomic<bool> m_recording{false};
    std::atomic<std::uint64_t> m_storedBytes{0};
    std::optional<std::chrono::microseconds> m_startLatency;
};

} // namespace platform::audio
