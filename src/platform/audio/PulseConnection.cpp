#include "platform/audio/PulseConnection.h"

#include "platform/audio/PulseLibrary.h"

#include <thread>

namespace platform::audio {

namespace {

constexpr auto kPause = std::chrono::microseconds(500);

// What the two queries of FindSource hand back from the server's thread.
struct SourceQuery {
    std::string defaultName;
    std::optional<DeviceDescription> found;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* query = static_cast<SourceQuery*>(userdata);
    if (info && info->default_source_name)
        query->defaultName = info->default_source_name;
}

void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata)
{
    auto* query = static_cast<SourceQuery*>(userdata);
    if (eol != 0 || !info)
        return;
    DeviceDescription d;
    d.name = info->name ? info->name : "";
    d.description = info->description ? info->description : d.name;
    d.rate = info->sample_spec.rate;
    d.channels = info->sample_spec.channels;
    query->found = d;
}

} // namespace

PulseConnection::~PulseConnection()
{
    if (!m_loop)
        return;   // never connected, or the library is missing
    const PulseFunctions& pa = *m_library;
    if (m_context) {
        Lock lock(*this);
        pa.pa_context_disconnect(m_context);
    }
    if (m_running)
        pa.pa_threaded_mainloop_stop(m_loop);
    if (m_context)
        pa.pa_context_unref(m_context);
    pa.pa_threaded_mainloop_free(m_loop);
}

bool PulseConnection::Connect(std::chrono::milliseconds limit, std::string* error)
{
    const Clock::time_point deadline = Clock::now() + limit;
    m_library = LoadPulse(error);
    if (!m_library)
        return false;
    const PulseFunctions& pa = *m_library;
    m_loop = pa.pa_threaded_mainloop_new();
    if (!m_loop || pa.pa_threaded_mainloop_start(m_loop) < 0) {
        *error = "the audio connection's thread could not start";
        return false;
    }
    m_running = true;

    Lock lock(*this);
    m_context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(m_loop), "pel");
    if (!m_context) {
        *error = "no audio context";
        return false;
    }
    // Never start a server: a program that finds none says so.
    if (pa.pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *error = "no audio server: " + LastError();
        return false;
    }
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    const bool settled = WaitUntil([&] {
        state = pa.pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    }, deadline);
    if (state == PA_CONTEXT_READY)
        return true;
    *error = settled ? "no audio server: " + LastError() : "the audio server does not answer";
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

void PulseConnection::Pause() const
{
    m_library->pa_threaded_mainloop_unlock(m_loop);
    std::this_thread::sleep_for(kPause);
    m_library->pa_threaded_mainloop_lock(m_loop);
}

bool PulseConnection::Await(pa_operation* operation, Clock::time_point deadline) const
{
    if (!operation)
        return false;
    const PulseFunctions& pa = *m_library;
    const bool done = WaitUntil([&] { return pa.pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                                deadline);
    if (!done)
        pa.pa_operation_cancel(operation);
    const bool completed = pa.pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa.pa_operation_unref(operation);
    return completed;
}

std::string PulseConnection::LastError() const
{
    return m_context ? m_library->pa_strerror(m_library->pa_context_errno(m_context)) : "no context";
}

std::optional<DeviceDescription> FindSource(PulseConnection& connection, const std::string& name,
                                            PulseConnection::Clock::time_point deadline)
{
    PulseConnection::Lock lock(connection);
    const PulseFunctions& pa = connection.Library();
    SourceQuery query;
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

} // namespace platform::audio
