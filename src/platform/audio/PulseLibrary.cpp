#include "platform/audio/PulseLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::audio {

namespace {

// Loaded on first use, not linked: the client library brings some 25 more
// (X11, D-Bus, systemd, ...) whose loading every start of every program
// would pay for, while most runs never reach the audio server.
constexpr char kPulseLibrary[] = "libpulse.so.0";

struct LoadedPulse {
    PulseFunctions functions;
    std::string error;
    bool loaded = false;
};

LoadedPulse Load()
{
    LoadedPulse result;
    result.loaded = LoadPulseFunctions(kPulseLibrary, &result.functions, &result.error);
    return result;
}

} // namespace

bool LoadPulseFunctions(const char* soname, PulseFunctions* functions, std::string* error)
{
    LibraryLoader library(soname);
#define PEL_PULSE_FIND(name) library.Find(#name, &functions->name);
    PEL_PULSE_FUNCTIONS(PEL_PULSE_FIND)
#undef PEL_PULSE_FIND
    if (library.Failure().empty())
        return true;
    *error = "the audio server's client library " + std::string(soname) + " cannot be loaded: "
        + library.Failure();
    return false;
}

const PulseFunctions* LoadPulse(std::string* error)
{
    static const LoadedPulse pulse = Load();
    if (!pulse.loaded) {
        *error = pulse.error;
        return nullptr;
    }
    return &pulse.functions;
}

} // namespace platform::audio
