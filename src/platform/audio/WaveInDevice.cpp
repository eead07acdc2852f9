/*
 * Records from the audio server into buffers the caller queues. Open connects and makes a paused
 * stream, Queue adds buffers to a ring, and Start lets data flow. The server's callbacks then pass
 * each fragment to Store, which fills the oldest buffer first, marks full ones done and wakes
 * WaitPosition. Two locks divide the work: the connection lock guards calls on the stream, while
 * the mutex guards the ring, its headers and the loss figures. Open must succeed before Start,
 * Stop or Reset, since these use the stream.
 */
#include "platform/audio/WaveInDevice.h"

#include "platform/audio/PulseLibrary.h"
#include "platform/audio/WaveInFaultTable.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

namespace {

constexpr auto kConnectLimit = std::chrono::milliseconds(2000);
constexpr auto kAnswerLimit = std::chrono::milliseconds(2000);
// Stopping and resetting wait this long for the server: a server that
// takes longer is frozen, and the run that ends must not hang on it.
constexpr auto kClosingLimit = std::chrono::milliseconds(300);
// The server hands over what it recorded every 10 ms, so the position
// moves in small steps.
constexpr unsigned kFragmentMs = 10;

PulseConnection::Clock::time_point Deadline(std::chrono::milliseconds limit = kAnswerLimit)
{
    return PulseConnection::Clock::now() + limit;
}

void OnReadable(pa_stream* stream, std::size_t, void* userdata)
{
    auto* device = static_cast<WaveInDevice*>(userdata);
    const PulseFunctions& pa = device->connection.Library();
    const void* data = nullptr;
    std::size_t bytes = 0;
    // A null data pointer with a non-zero size is a gap, which must be dropped like real data; a
    // size of zero means nothing is left, and then there is nothing to drop.
    while (pa.pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        device->Store(static_cast<const char*>(data), bytes);
        pa.pa_stream_drop(stream);
    }
}

void OnStateChanged(pa_stream* stream, void* userdata)
{
    auto* device = static_cast<WaveInDevice*>(userdata);
    if (!PA_STREAM_IS_GOOD(device->connection.Library().pa_stream_get_state(stream)))
        device->MarkFailed();
}

void OnMoved(pa_stream*, void* userdata)
{
    static_cast<WaveInDevice*>(userdata)->MarkMoved();
}

} // namespace

WaveInDevice::~WaveInDevice()
{
    PulseConnection::Lock lock(connection);
    Detach();
}

void WaveInDevice::Detach()
{
    if (!stream)
        return;
    m_recording = false;
    const PulseFunctions& pa = connection.Library();
    // The callbacks go first: disconnecting changes the stream's state, which would otherwise
    // reach OnStateChanged and mark a deliberate close as a failure.
    pa.pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa.pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa.pa_stream_set_moved_callback(stream, nullptr, nullptr);
    pa.pa_stream_disconnect(stream);
    pa.pa_stream_unref(stream);
    stream = nullptr;
}

MmResult WaveInDevice::Open(const WaveFormat& format, const std::string& sourceName)
{
    std::string error;
    if (!connection.Connect(kConnectLimit, &error))
        return kMmNoDriver;
    const PulseFunctions& pa = connection.Library();
    const std::optional<DeviceDescription> source = FindSource(connection, sourceName, Deadline());
    if (!source)
        return kMmBadDeviceId;
    // Asked before the stream is made: its own 10 ms request hides how long
    // the source may still keep its first data back.
    m_startLatency = audio::StartLatency(connection, *source, Deadline());

    m_blockAlign = format.blockAlign;
    // Unsigned 8-bit samples rest at their midpoint, signed 16-bit ones at zero, so either silence
    // can be written byte by byte.
    m_silence = format.bitsPerSample == 8 ? 0x80 : 0;
    pa_sample_spec sampleSpec{};
    sampleSpec.format = format.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sampleSpec.rate = format.samplesPerSecond;
    sampleSpec.channels = static_cast<std::uint8_t>(format.channels);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    // At 44100 Hz, 16-bit stereo, 10 ms is 441 samples of 4 bytes, so 1764 bytes.
    attr.fragsize = static_cast<std::uint32_t>(pa.pa_usec_to_bytes(kFragmentMs * PA_USEC_PER_MSEC, &sampleSpec));

    PulseConnection::Lock lock(connection);
    stream = pa.pa_stream_new(connection.Context(), "pel wave input", &sampleSpec, nullptr);
    if (!stream)
        return kMmError;
    pa.pa_stream_set_read_callback(stream, OnReadable, this);
    pa.pa_stream_set_state_callback(stream, OnStateChanged, this);
    pa.pa_stream_set_moved_callback(stream, OnMoved, this);
    // A null device name makes the server use its default source.
    const char* device = sourceName.empty() ? nullptr : sourceName.c_str();
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    // On failure from here on the stream stays set, and the destructor releases it.
    if (pa.pa_stream_connect_record(stream, device, &attr, flags) < 0)
        return kMmError;
    pa_stream_state_t state = PA_STREAM_UNCONNECTED;
    connection.WaitUntil([&] {
        state = pa.pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    }, Deadline());
    // The wait also ends at the deadline, so a stream still being created then counts as an error.
    return state == PA_STREAM_READY ? kMmNoError : kMmError;
}

// Only the pointer is kept, so the header and its data must stay valid until the buffer is given
// back.
MmResult WaveInDevice::Queue(WaveHeader* header)
{
    std::lock_guard lock(m_mutex);
    if (m_count == kQueueCapacity)
        return kMmError;
    header->bytesRecorded = 0;
    header->flags = (header->flags & ~kWhdrDone) | kWhdrInQueue;
    // The ring wraps: with head 30 and 5 queued, the new header goes to slot 35 % 32 = 3.
    m_queue[(m_head + m_count) % kQueueCapacity] = header;
    ++m_count;
    return kMmNoError;
}

bool WaveInDevice::IsQueued(const WaveHeader* header)
{
    std::lock_guard lock(m_mutex);
    return (header->flags & kWhdrInQueue) != 0;
}

// A server that did not answer in time is not asked again: the stream is
// dropped, and every later call that needs it fails at once.
MmResult WaveInDevice::Cork(bool cork, bool flush, std::chrono::milliseconds limit)
{
    PulseConnection::Lock lock(connection);
    // Must come before any use of the stream, which is null once a timeout has detached it.
    if (m_unanswered)
        return ServerGone() ? kMmNoDriver : kMmError;
    const PulseFunctions& pa = connection.Library();
    const auto deadline = Deadline(limit);
    // Both requests share one deadline, so a flush adds nothing to the limit; it is skipped when
    // corking failed.
    const bool done = connection.Await(pa.pa_stream_cork(stream, cork ? 1 : 0, nullptr, nullptr), deadline)
                   && (!flush || connection.Await(pa.pa_stream_flush(stream, nullptr, nullptr), deadline));
    if (done)
        return kMmNoError;
    if (ServerGone())
        return kMmNoDriver;
    m_unanswered = true;
    Detach();
    return kMmError;
}

bool WaveInDevice::ServerGone() const
{
    // Cork calls this with the connection lock already held, so that lock must allow nesting.
    PulseConnection::Lock lock(connection);
    return !PA_CONTEXT_IS_GOOD(connection.Library().pa_context_get_state(connection.Context()));
}

MmResult WaveInDevice::Start()
{
    // Set before the stream is uncorked, or Store would drop the first fragments.
    m_recording = true;
    return Cork(false, false, kAnswerLimit);
}

MmResult WaveInDevice::Stop()
{
    m_recording = false;
    const MmResult result = Cork(true, false, kClosingLimit);
    // Taken only after Cork returns: Store needs this mutex on the connection's thread, which must
    // stay free to receive the server's answer.
    std::lock_guard lock(m_mutex);
    // A partly filled buffer is given back with what it has; empty ones stay queued for the next
    // Start.
    if (m_count > 0 && m_queue[m_head]->bytesRecorded > 0)
        GiveBackHead();
    return result;
}

MmResult WaveInDevice::Reset()
{
    m_recording = false;
    const MmResult result = Cork(true, true, kClosingLimit);
    GiveBackAll();
    m_storedBytes = 0;
    return result;
}

bool WaveInDevice::GiveBackAll()
{
    std::lock_guard lock(m_mutex);
    const bool any = m_count > 0;
    while (m_count > 0)
        GiveBackHead();
    return any;
}

void WaveInDevice::GiveBackHead()
{
    WaveHeader* header = m_queue[m_head];
    header->flags = (header->flags | kWhdrDone) & ~kWhdrInQueue;
    m_head = (m_head + 1) % kQueueCapacity;
    --m_count;
}

bool WaveInDevice::Position(std::uint32_t* samples) const
{
    if (m_failed.load())
        return false;
    *samples = static_cast<std::uint32_t>(m_storedBytes.load(std::memory_order_acquire) / m_blockAlign);
    return true;
}

bool WaveInDevice::WaitPosition(std::uint32_t beyond, std::chrono::microseconds limit, std::uint32_t* samples)
{
    std::unique_lock lock(m_mutex);
    m_stored.wait_for(lock, limit, [&] {
        // Only whole samples count: with 4-byte samples and beyond 100, 403 bytes keep waiting and
        // 404 wake.
        return m_failed.load() || m_storedBytes.load(std::memory_order_acquire) / m_blockAlign > beyond;
    });
    lock.unlock();
    return Position(samples);
}

void WaveInDevice::Loss(std::uint32_t* lostSamples, std::uint32_t* lastAt)
{
    std::lock_guard lock(m_mutex);
    *lostSamples = static_cast<std::uint32_t>(m_lostBytes / m_blockAlign);
    *lastAt = static_cast<std::uint32_t>(m_lossAt / m_blockAlign);
}

void WaveInDevice::MarkFailed()
{
    // Held so that the failure cannot fall between a waiter's check and its sleep, where the
    // wake-up would be missed.
    std::lock_guard lock(m_mutex);
    m_failed = true;
    m_stored.notify_all();
}

void WaveInDevice::Store(const char* data, std::size_t bytes)
{
    // Data dropped here counts neither as stored nor as lost.
    if (!m_recording.load() || CaptureStalled())
        return;
    std::lock_guard lock(m_mutex);
    std::size_t stored = 0;
    while (stored < bytes && m_count > 0) {
        WaveHeader* header = m_queue[m_head];
        // A 1764-byte fragment fills a 1000-byte buffer and puts 764 bytes in the next; a
        // zero-length buffer is given back at once.
        const std::size_t n = std::min<std::size_t>(bytes - stored, header->bufferLength - header->bytesRecorded);
        char* to = header->data + header->bytesRecorded;
        if (data)
            std::memcpy(to, data + stored, n);
        else
            std::memset(to, m_silence, n);
        header->bytesRecorded += static_cast<std::uint32_t>(n);
        stored += n;
        if (header->bytesRecorded == header->bufferLength)
            GiveBackHead();
    }
    // Published after the samples, so a reader that sees the position sees them.
    m_storedBytes.fetch_add(stored, std::memory_order_release);
    // With only that first buffer queued, 764 bytes are lost from position 1000 on. Later losses
    // keep this start until a fragment fits whole.
    if (stored < bytes) {
        if (!m_losing)
            m_lossAt = m_storedBytes.load();
        m_losing = true;
        m_lostBytes += bytes - stored;
    } else {
        m_losing = false;
    }
    if (stored > 0)
        m_stored.notify_all();
}

} // namespace platform::audio
