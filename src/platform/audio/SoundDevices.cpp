/*
 * Keeps the host's source and sink names under one mutex and answers with the setting, else the
 * environment variable, else an empty name.
 */
#include "platform/audio/SoundDevices.h"

#include <cstdlib>
#include <mutex>

namespace platform::audio {

namespace {

std::mutex g_mutex;
std::string g_source;
std::string g_sink;

std::string Chosen(const std::string& setting, const char* variable)
{
    if (!setting.empty())
        return setting;
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

// Passing an empty name withdraws an earlier setting, so the environment variable counts again.
void SetSoundDevices(const std::string& source, const std::string& sink)
{
    std::lock_guard lock(g_mutex);
    g_source = source;
    g_sink = sink;
}

std::string SoundSourceName()
{
    std::lock_guard lock(g_mutex);
    return Chosen(g_source, "PEL_SOUND_SOURCE");
}

std::string SoundSinkName()
{
    std::lock_guard lock(g_mutex);
    return Chosen(g_sink, "PEL_SOUND_SINK");
}

} // namespace platform::audio
