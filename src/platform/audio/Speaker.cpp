/*
 * Plays 16-bit mono samples through a playback stream on a connection made anew by each opening.
 * Open fills the members only once the stream is ready, so a set m_stream means that m_connection
 * is set too. Write hands samples over as the server makes room, and Close drains the stream
 * before Release takes it and the connection down.
 */
#include "platform/audio/Speaker.h"

#include "platform/audio/PulseLibrary.h"
#include "platform/audio/SoundDevices.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

constexpr auto kConnectLimit = std::chrono::milliseconds(2000);
constexpr auto kAnswerLimit = std::chrono::milliseconds(2000);
// The server's buffer: long enough to ride over a busy moment of the
// program, short enough that the sound follows the click.
constexpr unsigned kBufferMs = 200;

// The limit runs from the call, so each step gets its own: Close, with 200 ms extra, gives the
// drain 2200 ms.
PulseConnection::Clock::time_point Deadline(std::chrono::milliseconds extra = {})
{
    return PulseConnection::Clock::now() + kAnswerLimit + extra;
}

bool IsGood(const PulseFunctions& pa, pa_stream* stream)
{
    return PA_STREAM_IS_GOOD(pa.pa_stream_get_state(stream));
}

} // namespace

Speaker::Speaker() = default;

Speaker::~Speaker()
{
    Release();
}

bool Speaker::Open(double rate, std::string* error)
{
    Release();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; the
    // floor test turns down a rate such as 44100.5.
    if (!(rate >= 1.0 && rate <= PA_RATE_MAX) || rate != std::floor(rate)) {
        *error = "扬声器输出不接受这个采样率";
        return false;
    }
    auto connection = std::make_unique<PulseConnection>();
    if (!connection->Connect(kConnectLimit, error))
        return false;
    const PulseFunctions& pa = connection->Library();

    pa_sample_spec sampleSpec{};
    sampleSpec.format = PA_SAMPLE_S16LE;
    sampleSpec.rate = static_cast<std::uint32_t>(rate);
    sampleSpec.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // At 44100 Hz 200 ms are 8820 samples, so 17640 bytes; the fields set to -1 leave the choice
    // to the server.
    attr.tlength = static_cast<std::uint32_t>(pa.pa_usec_to_bytes(kBufferMs * PA_USEC_PER_MSEC, &sampleSpec));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);

    // Declared after the connection, so an early return releases the lock before the connection is
    // destroyed.
    PulseConnection::Lock lock(*connection);
    pa_stream* stream = pa.pa_stream_new(connection->Context(), "pel loudspeaker", &sampleSpec, nullptr);
    if (!stream) {
        *error = "扬声器的输出流不能建立：" + connection->LastError();
        return false;
    }
    const std::string sink = SoundSinkName();
    const char* device = sink.empty() ? nullptr : sink.c_str();
    bool ready = pa.pa_stream_connect_playback(stream, device, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) >= 0;
    if (ready) {
        connection->WaitUntil([&] {
            const pa_stream_state_t state = pa.pa_stream_get_state(stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        }, Deadline());
        // The wait also ends on a failed stream or at the deadline, so the state is asked again.
        ready = pa.pa_stream_get_state(stream) == PA_STREAM_READY;
    }
    if (!ready) {
        *error = "输出设备不能播放：" + connection->LastError();
        pa.pa_stream_disconnect(stream);
        pa.pa_stream_unref(stream);
        return false;
    }
    m_stream = stream;
    m_rate = rate;
    m_connection = std::move(connection);   // the object stays where the lock has it
    return true;
}

bool Speaker::Write(const std::int16_t* samples, std::size_t count)
{
    if (!m_stream)
        return false;
    // A stalled server is given the time the samples take and then some.
    const auto playing = std::chrono::milliseconds(static_cast<long long>(1000.0 * static_cast<double>(count) / m_rate));
    // One deadline serves the whole call: 4410 samples at 44100 Hz play for 100 ms, which gives
    // 2100 ms.
    const auto deadline = Deadline(playing);
    PulseConnection::Lock lock(*m_connection);
    const PulseFunctions& pa = m_connection->Library();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    std::size_t left = count * sizeof(std::int16_t);
    while (left > 0) {
        std::size_t room = 0;
        if (!m_connection->WaitUntil([&] {
                room = IsGood(pa, m_stream) ? pa.pa_stream_writable_size(m_stream) : 0;
                return room > 0 || !IsGood(pa, m_stream);
            }, deadline) || !IsGood(pa, m_stream))
            return false;
        // Whole samples only.
        const std::size_t n = std::min(left, room) & ~std::size_t{1};
        if (n == 0)
            continue;
        // Without a free callback the library copies the bytes, so the caller may reuse its buffer
        // at once.
        if (pa.pa_stream_write(m_stream, bytes, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        bytes += n;
        left -= n;
    }
    return true;
}

bool Speaker::Close()
{
    if (!m_stream)
        return true;
    bool played = false;
    {
        // This block ends the lock before Release, which takes it again and then destroys the
        // connection.
        PulseConnection::Lock lock(*m_connection);
        const PulseFunctions& pa = m_connection->Library();
        // The server's buffer holds at most kBufferMs; the rest is slack.
        const auto deadline = Deadline(std::chrono::milliseconds(kBufferMs));
        played = IsGood(pa, m_stream) && m_connection->Await(pa.pa_stream_drain(m_stream, nullptr, nullptr), deadline);
    }
    Release();
    return played;
}

void Speaker::Release()
{
    if (m_stream) {
        // The stream is let go under the lock, and the lock ends with this block, before the
        // connection it belongs to is destroyed.
        PulseConnection::Lock lock(*m_connection);
        const PulseFunctions& pa = m_connection->Library();
        pa.pa_stream_disconnect(m_stream);
        pa.pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_connection.reset();
}

} // namespace platform::audio
