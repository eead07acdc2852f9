#pragma once

#include <chrono>
#include <cstdint>

// Wave input: the capture interface the module's sound-card run is written
// against. Device 0 is the audio server's source (SoundDevices.h). The
// caller queues buffers; a capture thread of the device fills them on its
// own, one after the other, and the caller waits for the recording position.
// Every call answers kMmNoError or an error code; a device whose audio
// server went away answers kMmNoDriver from then on where it needs the
// server (the position, stopping, resetting).
namespace platform::audio {

using MmResult = unsigned;
inline constexpr MmResult kMmNoError = 0;
inline constexpr MmResult kMmError = 1;          // the device or the server failed
inline constexpr MmResult kMmBadDeviceId = 2;
inline constexpr MmResult kMmInvalidHandle = 5;
inline constexpr MmResult kMmNoDriver = 6;       // no audio server answers
inline constexpr MmResult kMmInvalidParam = 11;
inline constexpr MmResult kWaveBadFormat = 32;
inline constexpr MmResult kWaveStillPlaying = 33;  // the buffer is still queued
inline constexpr MmResult kWaveUnprepared = 34;

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// A PCM format: 8-bit unsigned or 16-bit signed samples, one or two
// interleaved channels; averageBytesPerSecond and blockAlign must agree
// with the rest, and there are no extra bytes.
struct WaveFormat {
    std::uint16_t formatTag = kWaveFormatPcm;
    std::uint16_t channels = 1;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// Format bits of WaveInCaps::formats, four per rate: mono 8-bit, stereo
// 8-bit, mono 16-bit, stereo 16-bit.
inline constexpr std::uint32_t kFormats11025 = 0x00F;
inline constexpr std::uint32_t kFormats22050 = 0x0F0;
inline constexpr std::uint32_t kFormats44100 = 0xF00;

struct WaveInCaps {
    char productName[32] = {};   // the source's description, cut to fit
    std::uint32_t formats = 0;   // the rates up to the source's own rate
    std::uint16_t channels = 0;
};

// Header flags.
inline constexpr std::uint32_t kWhdrDone = 0x01;       // filled and given back
inline constexpr std::uint32_t kWhdrPrepared = 0x02;
inline constexpr std::uint32_t kWhdrInQueue = 0x10;

// One buffer. While it is queued the device owns it and the caller touches
// neither the header nor the data.
struct WaveHeader {
    char* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::uint32_t bytesRecorded = 0;
    std::uint32_t flags = 0;
};

struct WaveInDevice;
using WaveInHandle = WaveInDevice*;

// WaveInOpen flag: only ask whether the device takes the format.
inline constexpr unsigned kWaveFormatQuery = 0x1;

// 1 when the server answers and has the source, else 0.
unsigned WaveInGetNumDevs();
MmResult WaveInGetDevCaps(unsigned device, WaveInCaps* caps);
// Opens the device for recording, not yet started; with kWaveFormatQuery
// handle may be null and nothing is opened.
MmResult WaveInOpen(WaveInHandle* handle, unsigned device, const WaveFormat* format, unsigned flags);
// Preparing a prepared header and unpreparing one that never was are no-ops.
MmResult WaveInPrepareHeader(WaveInHandle handle, WaveHeader* header);
MmResult WaveInUnprepareHeader(WaveInHandle handle, WaveHeader* header);
// Queues a prepared buffer behind those already queued.
MmResult WaveInAddBuffer(WaveInHandle handle, WaveHeader* header);
MmResult WaveInStart(WaveInHandle handle);
// Stops recording; the buffer being filled is given back with what it holds.
MmResult WaveInStop(WaveInHandle handle);
// Stops, gives back every queued buffer and sets the position to 0.
MmResult WaveInReset(WaveInHandle handle);
// Ends the device, always: once it returns no thread writes into a buffer.
// Buffers still queued are given back and kWaveStillPlaying answered.
MmResult WaveInClose(WaveInHandle handle);
// Samples recorded into buffers since the start (or the last reset). When
// no buffer is queued the recording stops and the position stands still.
MmResult WaveInGetPosition(WaveInHandle handle, std::uint32_t* samples);
// As WaveInGetPosition, after sleeping until the position is beyond
// `beyond` or `limit` has passed: the device's capture wakes the caller as
// it records.
MmResult WaveInWaitPosition(WaveInHandle handle, std::uint32_t beyond, std::chrono::microseconds limit,
                            std::uint32_t* samples);
// What the device could not record because no buffer was queued when the
// server delivered it: samples lost since the start, and the position at
// which the latest loss began (the samples before it and from it on are
// not contiguous).
struct WaveInLoss {
    std::uint32_t samples = 0;
    std::uint32_t lastAt = 0;
};
MmResult WaveInGetLoss(WaveInHandle handle, WaveInLoss* loss);
// How often the audio server has moved the device's stream to another
// source since it was opened (a mixer may, at any time): the new source's
// first data may be as late as a start's.
MmResult WaveInGetMoves(WaveInHandle handle, std::uint32_t* moves);
// How long after the start the device may take to record its first data:
// an audio server's source may work far ahead of its listeners and deliver
// in long stretches at first. kMmError when the server did not say.
MmResult WaveInGetStartLatency(WaveInHandle handle, std::chrono::microseconds* latency);

} // namespace platform::audio
