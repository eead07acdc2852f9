/*
 * Asks the audio server, over one connection that lives for the call, whether the wanted source
 * exists and which sources there are. Without a server only the wanted name is filled in.
 */
#include "platform/audio/SourceList.h"

#include "platform/audio/PulseConnection.h"
#include "platform/audio/PulseLibrary.h"
#include "platform/audio/SoundDevices.h"

#include <chrono>

namespace platform::audio {

namespace {

constexpr auto kQueryLimit = std::chrono::milliseconds(2000);

void OnSource(pa_context*, const pa_source_info* info, int eol, void* userdata)
{
    // The end of the list arrives as a last call with a nonzero eol and no source.
    if (eol == 0 && info && info->name)
        static_cast<std::vector<std::string>*>(userdata)->push_back(info->name);
}

} // namespace

SourceList ListSoundSources()
{
    SourceList list;
    list.wanted = SoundSourceName();
    PulseConnection connection;
    std::string reason;
    if (!connection.Connect(kQueryLimit, &reason))
        return list;
    list.serverAnswers = true;
    const auto deadline = PulseConnection::Clock::now() + kQueryLimit;
    list.wantedFound = FindSource(connection, list.wanted, deadline).has_value();
    // FindSource needs the lock free, so it is taken only now.
    PulseConnection::Lock lock(connection);
    const PulseFunctions& pa = connection.Library();
    connection.Await(pa.pa_context_get_source_info_list(connection.Context(), OnSource, &list.sources), deadline);
    return list;
}

} // namespace platform::audio
