#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The sample data chunk of a RIFF WAVE file as its header announces it and
// as the file holds it. The sound-file library reads a WAV whose data was
// cut short without complaint (it shortens the file to what is there), so
// a cut-off download or copy is found here instead.
struct WaveData {
    std::uint64_t declaredBytes = 0;
    std::uint64_t presentBytes = 0;
    // Streaming writers leave the size open as 0 or 0xFFFFFFFF; such a
    // header announces nothing.
    bool IsCutShort() const;
};

// The data chunk of the open file fd, read with pread (the file position
// stays). Nullopt for a file that is not RIFF or RIFX WAVE (RF64 keeps its
// sizes elsewhere) or whose chunks lead to no data chunk.
std::optional<WaveData> FindWaveData(int fd);

} // namespace platform
