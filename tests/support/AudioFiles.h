#pragma once

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

// Audio files for tests, written with the sound-file library itself, as a
// recorder or an editor would write them.

// x(channel, frame) in full-scale units (1.0 = full scale).
using AudioSignal = std::function<double(int channel, long frame)>;

// Writes frames of channels at rate in the library's format code (for
// instance SF_FORMAT_WAV | SF_FORMAT_PCM_16). Throws when the library
// refuses, so that a test never reads a file that was not written.
inline void WriteAudioFile(const std::string& path, int format, int rate, int channels, long frames,
                           const AudioSignal& signal)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // Integer formats: full scale 1.0 maps to the largest code, no clipping warning.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<double> interleaved(static_cast<std::size_t>(frames) * channels);
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            interleaved[static_cast<std::size_t>(f) * channels + c] = signal(c, f);
    const sf_count_t written = sf_writef_double(file, interleaved.data(), frames);
    sf_close(file);
    if (written != frames)
        throw std::runtime_error("short write of " + path);
}

// A sine of a frequency at a level in dB below full scale.
inline AudioSignal Tone(double hz, double dbfs, int rate)
{
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    return [=](int, long frame) {
        return amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(frame) / rate);
    };
}

// Frames of 32-bit codes, written as they are: the library keeps the top
// bits for narrower formats, so 0x40000000 is half of full scale in every
// integer width.
inline void WriteAudioCodes(const std::string& path, int format, int rate, const std::vector<int>& codes)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(codes.size());
    const sf_count_t written = sf_writef_int(file, codes.data(), frames);
    sf_close(file);
    if (written != frames)
        throw std::runtime_error("short write of " + path);
}
