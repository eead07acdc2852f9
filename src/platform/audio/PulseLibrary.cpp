#include "platform/audio/PulseLibrary.h"

namespace platform::audio {

namespace {

// Loaded on first use, not linked: the client library brings some 25 more
// (X11, D-Bus, systemd, ...) whose loading every start of every program
// would pay for, while most runs never reach the audio server.
constexpr char kPulseLibrary[] = "libpulse.so.0";
constexpr char kWhat[] = "音频服务器的客户端函数库";

} // namespace

bool LoadPulseFunctions(const char* soname, PulseFunctions* functions, std::string* error)
{
    return LoadLibraryTable(soname, kWhat, functions, error);
}

const PulseFunctions* LoadPulse(std::string* error)
{
    static const LazyLibrary<PulseFunctions> library(kPulseLibrary, kWhat);
    return library.Get(error);
}

} // namespace platform::audio
