/*
 * Connects to a PulseAudio server and asks it about sources and their latency. Replies arrive as
 * callbacks on the library's own loop thread, while the caller holds the loop lock and polls until
 * a deadline, letting go of the lock between polls so that the callbacks can run. Connect has to
 * succeed before FindSource or StartLatency is used. StartLatency builds on FindSource, following
 * a filter down to the device beneath it.
 */
#include "platform/audio/PulseConnection.h"

#include "platform/audio/PulseLibrary.h"

#include <algorithm>
#include <thread>

namespace platform::audio {

namespace {

constexpr auto kPause = std::chrono::microseconds(500);

// Filter sources name the source beneath them by this property.
constexpr const char* kMasterDevice = "device.master_device";
// More filters stacked than this are taken for a loop.
constexpr int kDeepestFilters = 8;

// What the queries of FindSource and StartLatency hand back from the
// server's thread.
struct DeviceQuery {
    // OnSourceInfo needs the function table to read the property list; the other callbacks leave
    // it alone.
    const PulseFunctions* pa = nullptr;
    std::string defaultName;
    std::optional<DeviceDescription> found;
};

// Both values are in microseconds. A device that reports 0 now but is configured for 20000 counts
// as 20000.
std::chrono::microseconds LargerLatency(pa_usec_t now, pa_usec_t configured)
{
    return std::chrono::microseconds(std::max(now, configured));
}

void OnServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* query = static_cast<DeviceQuery*>(userdata);
    if (info && info->default_source_name)
        query->defaultName = info->default_source_name;
}

// The server calls this once per entry and then once more with eol set, or with a negative eol on
// failure. That last call must leave the entry already found untouched. Strings are copied because
// info is valid only during the callback.
void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata)
{
    auto* query = static_cast<DeviceQuery*>(userdata);
    if (eol != 0 || !info)
        return;
    DeviceDescription d;
    d.name = info->name ? info->name : "";
    d.description = info->description ? info->description : d.name;
    d.rate = info->sample_spec.rate;
    d.channels = info->sample_spec.channels;
    d.latency = LargerLatency(info->latency, info->configured_latency);
    // An ordinary source has no sink index here, so monitorOf stays empty and StartLatency looks
    // up no sink for it.
    if (info->monitor_of_sink != PA_INVALID_INDEX && info->monitor_of_sink_name)
        d.monitorOf = info->monitor_of_sink_name;
    if (const char* master = query->pa->pa_proplist_gets(info->proplist, kMasterDevice))
        d.master = master;
    query->found = d;
}

// Fills in only the name and latency, since StartLatency uses nothing but the latency of a sink.
void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* query = static_cast<DeviceQuery*>(userdata);
    if (eol != 0 || !info)
        return;
    DeviceDescription d;
    d.name = info->name ? info->name : "";
    d.latency = LargerLatency(info->latency, info->configured_latency);
    query->found = d;
}

// The sink of that name, with the lock held; nothing when there is none.
std::optional<DeviceDescription> FindSinkLocked(PulseConnection& connection, const std::string& name,
                                                PulseConnection::Clock::time_point deadline)
{
    const PulseFunctions& pa = connection.Library();
    DeviceQuery query;
    query.pa = &pa;
    connection.Await(pa.pa_context_get_sink_info_by_name(connection.Context(), name.c_str(), OnSinkInfo, &query),
                     deadline);
    return query.found;
}

} // namespace

// Teardown also handles a Connect that stopped halfway, so each step checks how far it got.
PulseConnection::~PulseConnection()
{
    if (!m_loop)
        return;   // never connected, or the library is missing
    const PulseFunctions& pa = *m_library;
    // The loop thread may still be running, so disconnecting needs the lock. The inner scope gives
    // the lock back before the stop below, which waits for that thread to finish and would
    // deadlock otherwise.
    if (m_context) {
        Lock lock(*this);
        pa.pa_context_disconnect(m_context);
    }
    if (m_running)
        pa.pa_threaded_mainloop_stop(m_loop);
    // The context uses the loop's API, so it is released before the loop is freed.
    if (m_context)
        pa.pa_context_unref(m_context);
    pa.pa_threaded_mainloop_free(m_loop);
}

// On failure the reason is in *error, and whatever was already created stays in the members for
// the destructor to release.
bool PulseConnection::Connect(std::chrono::milliseconds limit, std::string* error)
{
    const Clock::time_point deadline = Clock::now() + limit;
    m_library = LoadPulse(error);
    if (!m_library)
        return false;
    const PulseFunctions& pa = *m_library;
    m_loop = pa.pa_threaded_mainloop_new();
    if (!m_loop || pa.pa_threaded_mainloop_start(m_loop) < 0) {
        *error = "连接音频服务器的线程不能启动";
        return false;
    }
    m_running = true;

    Lock lock(*this);
    m_context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(m_loop), "pel");
    if (!m_context) {
        *error = "音频服务器的连接不能建立";
        return false;
    }
    // Never start a server: a program that finds none says so.
    if (pa.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *error = "没有音频服务器：" + LastError();
        return false;
    }
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    // The wait ends on success or on a failed state, so settled tells a refusal from a server that
    // stayed silent until the deadline.
    const bool settled = WaitUntil([&] {
        state = pa.pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    }, deadline);
    if (state == PA_CONTEXT_READY)
        return true;
    *error = settled ? "没有音频服务器：" + LastError() : "音频服务器没有回应";
    return false;
}

PulseConnection::Lock::Lock(const PulseConnection& connection)
    : m_library(connection.m_library)
    , m_loop(connection.m_loop)
{
    if (m_loop)
        m_library->pa_threaded_mainloop_lock(m_loop);
}

PulseConnection::Lock::~Lock()
{
    if (m_loop)
        m_library->pa_threaded_mainloop_unlock(m_loop);
}

// The caller must hold the lock exactly once: a single unlock has to free it, or the loop thread
// could not deliver anything during the sleep.
void PulseConnection::Pause() const
{
    m_library->pa_threaded_mainloop_unlock(m_loop);
    std::this_thread::sleep_for(kPause);
    m_library->pa_threaded_mainloop_lock(m_loop);
}

// Call with the lock held. It consumes the operation's reference, and a null operation, meaning
// the request could not be sent, counts as failure.
bool PulseConnection::Await(pa_operation* operation, Clock::time_point deadline) const
{
    if (!operation)
        return false;
    const PulseFunctions& pa = *m_library;
    const bool done = WaitUntil([&] { return pa.pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                                deadline);
    // Callbacks write into a DeviceQuery on the caller's stack, so an operation that ran out of
    // time must be cancelled before that query goes away.
    if (!done)
        pa.pa_operation_cancel(operation);
    // A cancelled operation, whether cancelled here or by a lost connection, is not DONE and
    // yields false.
    const bool completed = pa.pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa.pa_operation_unref(operation);
    return completed;
}

std::string PulseConnection::LastError() const
{
    return m_context ? m_library->pa_strerror(m_library->pa_context_errno(m_context)) : "no context";
}

// An empty name means the server's default source, which takes one more query first. Both queries
// share the one deadline.
std::optional<DeviceDescription> FindSource(PulseConnection& connection, const std::string& name,
                                            PulseConnection::Clock::time_point deadline)
{
    PulseConnection::Lock lock(connection);
    const PulseFunctions& pa = connection.Library();
    DeviceQuery query;
    query.pa = &pa;
    std::string wanted = name;
    if (wanted.empty()) {
        if (!connection.Await(pa.pa_context_get_server_info(connection.Context(), OnServerInfo, &query), deadline))
            return std::nullopt;
        wanted = query.defaultName;
        if (wanted.empty())
            return std::nullopt;
    }
    // A name the server does not know ends the operation without an entry.
    connection.Await(pa.pa_context_get_source_info_by_name(connection.Context(), wanted.c_str(), OnSourceInfo, &query),
                     deadline);
    return query.found;
}

// The result is the largest latency along the chain, not the sum: a filter at 10 ms over a monitor
// at 20 ms of a sink at 40 ms gives 40 ms. Any device that cannot be found makes the whole answer
// unknown.
std::optional<std::chrono::microseconds> StartLatency(PulseConnection& connection, const DeviceDescription& source,
                                                      PulseConnection::Clock::time_point deadline)
{
    std::chrono::microseconds largest = source.latency;
    DeviceDescription device = source;
    for (int depth = 0; !device.master.empty(); ++depth) {
        // Eight lookups are allowed; a device that still names a master after the eighth ends the
        // search.
        if (depth == kDeepestFilters)
            return std::nullopt;
        std::optional<DeviceDescription> beneath = FindSource(connection, device.master, deadline);
        if (!beneath)
            return std::nullopt;
        device = *beneath;
        largest = std::max(largest, device.latency);
    }
    // By now device is the bottom of the chain, so only its own sink counts. The lock is taken
    // just here because FindSource takes it for itself above.
    if (!device.monitorOf.empty()) {
        PulseConnection::Lock lock(connection);
        const std::optional<DeviceDescription> sink = FindSinkLocked(connection, device.monitorOf, deadline);
        if (!sink)
            return std::nullopt;
        largest = std::max(largest, sink->latency);
    }
    // Every device answers with a latency of its own; a server that answers
    // 0 throughout (PipeWire's pulse server does) does not say.
    if (largest.count() == 0)
        return std::nullopt;
    return largest;
}

} // namespace platform::audio
