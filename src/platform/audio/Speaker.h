#pragma once

#include "platform/audio/PulseConnection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct pa_stream;

namespace platform::audio {

// The loudspeaker output: 16-bit mono samples played at a given rate into
// the audio server's sink (SoundDevices.h). Writing waits while the
// server's buffer is full, so a stretch plays in real time; closing waits
// until the last sample has been played.
class Speaker {
public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // False with *error set when there is no server or sink, or the rate is
    // not one the server takes (a whole number of Hz, 1 to 384000).
    bool Open(double rate, std::string* error);
    bool IsOpen() const { return m_stream != nullptr; }
    // False when the output is not open, or the server fails or stalls.
    bool Write(const std::int16_t* samples, std::size_t count);
    // Plays out what was written, then closes; false when that failed.
    // Closing a closed output does nothing and succeeds.
    bool Close();

private:
    void Release();

    std::unique_ptr<PulseConnection> m_connection;
    pa_stream* m_stream = nullptr;
    double m_rate = 0.0;
};

} // namespace platform::audio
