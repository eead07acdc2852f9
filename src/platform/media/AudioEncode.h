#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

enum class AudioContainer { Wav, Flac };

// The texts an audio file carries beside its samples: a WAV's LIST/INFO
// chunk (INAM, ICMT, ISFT), a FLAC file's Vorbis comment (TITLE, COMMENT,
// SOFTWARE). Empty ones are left out.
struct AudioTags {
    std::string title;
    std::string comment;
    std::string software;
};

// A mono file of 16-bit samples, as the bytes of the file; nothing with
// *error set (the library's words) when the library cannot make it.
std::optional<std::string> EncodeMonoAudio(AudioContainer container, int rate, std::span<const std::int16_t> samples,
                                           const AudioTags& tags, std::string* error);
// The same of 32-bit floats, as they are (a WAV only: FLAC holds integers).
std::optional<std::string> EncodeMonoAudio(AudioContainer container, int rate, std::span<const float> samples,
                                           const AudioTags& tags, std::string* error);

} // namespace platform
