#pragma once

#include "platform/audio/PulseConnection.h"
#include "platform/audio/WaveIn.h"

#include <array>
#include <chrono>
#include <atomic>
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
    // How long the source may take to deliver its first data, as the server
    // said when the device was opened; nothing when it did not say.
    std::optional<std::chrono::microseconds> StartLatency() const { return m_startLatency; }

    // From the connection's thread: data as the server delivers it (null
    // for a gap of silence).
    void Store(const char* data, std::size_t bytes);
    // From the connection's thread: the stream broke (the server went away).
    void MarkFailed() { m_failed = true; }
    // Whether the connection to the server has ended: the server went away.
    bool ServerGone() const;

    PulseConnection connection;
    pa_stream* stream = nullptr;

private:
    MmResult Cork(bool cork, bool flush);
    void GiveBackHead();   // mutex held

    static constexpr std::size_t kQueueCapacity = 32;

    std::mutex m_mutex;   // the queue and the queued headers
    std::array<WaveHeader*, kQueueCapacity> m_queue{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::uint16_t m_blockAlign = 1;
    int m_silence = 0;   // the byte of a silent sample
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_recording{false};
    std::atomic<std::uint64_t> m_storedBytes{0};
    std::optional<std::chrono::microseconds> m_startLatency;
};

} // namespace platform::audio
