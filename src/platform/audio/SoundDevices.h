#pragma once

#include <string>

namespace platform::audio {

// The capture source that wave-input device 0 records from and the sink
// that the loudspeaker output plays into, by the audio server's names. The
// host's setting wins; without one the environment variables
// PEL_SOUND_SOURCE and PEL_SOUND_SINK name them; an empty name is the
// server's default.
void SetSoundDevices(const std::string& source, const std::string& sink);
std::string SoundSourceName();
std::string SoundSinkName();

} // namespace platform::audio
