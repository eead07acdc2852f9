#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The endings of the audio files the sound-file library reads, as their
// names usually end, without the dot.
inline constexpr std::string_view kAudioFileExtensions[] = {
    "wav", "wave", "flac", "ogg", "oga", "opus", "mp3", "aif", "aiff", "aifc", "au",
    "snd", "caf", "w64", "rf64", "voc", "sf", "ircam", "nist", "sph", "paf", "svx",
};

// Whether a path ends in one of them, in any case ("Take1.WAV").
bool IsAudioFileName(std::string_view path);

// What to take from an audio file: one channel (0-based), from a time in
// seconds, at most maxFrames sample frames.
struct AudioRequest {
    int channel = 0;
    double startSeconds = 0.0;
    std::size_t maxFrames = 0;
};

// One channel of a stretch of an audio file, in the file's own scale: full
// scale is 1.0 for every integer width; float files keep their values up
// to full scale and are clipped there.
struct AudioChannel {
    std::vector<double> samples;
    double sampleRate = 0.0;
    int channels = 0;              // channels in the file
    std::int64_t firstFrame = 0;   // frame of the file where samples begin
    std::int64_t totalFrames = 0;  // frames in the file
};

// The channel, or why it cannot be had (error, a text for the user that
// names the file; where the decoder refused the file, its own words).
struct AudioRead {
    std::optional<AudioChannel> audio;
    std::string error;
};

// Reads a WAV, FLAC, AIFF, Ogg or any other file the sound-file library
// knows. Refused: a path that is not a regular file, any file while the
// library itself cannot be loaded, a file the library cannot read, a
// channel or a start beyond the file, a file without samples, a WAV whose
// data ends before its header says, a read that ends early, and samples
// that are not finite numbers.
AudioRead ReadAudioChannel(const std::string& path, const AudioRequest& request);

// Reads as ReadAudioChannel does, but into the front of `into`, at most its
// size (and maxFrames) of samples, each times `scale` after the clip; the
// returned samples stay empty and `taken` counts what went into `into`.
// A picture's 480000 samples so go straight where they are analysed,
// instead of through 3.8 MB of fresh memory first (2 ms of page faults on
// the machines measured). After a refusal `into` may hold part of the file.
AudioRead ReadAudioChannelInto(const std::string& path, const AudioRequest& request, std::span<double> into,
                               double scale, std::size_t* taken);

// One channel of an audio file read a stretch at a time, so that a file of
// any length is read with the memory of one stretch. Each reader has a
// handle of its own: readers on several threads may read one file side by
// side, while one reader serves one thread at a time.
class AudioChannelReader {
public:
    // The file opened for reading the channel (0-based); null with *error
    // set when ReadAudioChannel would refuse the file or the channel.
    static std::unique_ptr<AudioChannelReader> Open(const std::string& path, int channel, std::string* error);
    ~AudioChannelReader();
    AudioChannelReader(const AudioChannelReader&) = delete;
    AudioChannelReader& operator=(const AudioChannelReader&) = delete;

    double SampleRate() const;
    int Channels() const;
    std::int64_t Frames() const;   // as the header gives it

    // The samples of frames first, first + 1, ... into out, in the scale and
    // with the clipping of ReadAudioChannel, each then times `scale`; those
    // past the end of the file (first + out.size() beyond Frames()) are
    // zeros. Returns why it could not read them (a seek refused, a file that
    // ends early, a sample that is not a finite number); empty when it did.
    std::string Read(std::int64_t first, std::span<double> out, double scale = 1.0);

    // How the file stores its samples, for a reader that takes them as they are.
    enum class Stored { Pcm16, Float32, Other };
    Stored StoredAs() const;
    // The comment the file carries (a WAV's ICMT, a FLAC file's COMMENT);
    // empty without one.
    std::string Comment() const;
    // The first out.size() frames of a file of one channel, as the file
    // stores them (16-bit values, or 32-bit floats unscaled). Returns why it
    // could not read them all; empty when it did.
    std::string ReadStored(std::span<std::int16_t> out);
    std::string ReadStored(std::span<float> out);

private:
    struct Handle;
    explicit AudioChannelReader(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

// The bytes every reader of the process has taken from its file so far:
// what a read of part of a file costs, seeks and all.
std::int64_t AudioBytesRead();

} // namespace platform
