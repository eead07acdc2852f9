/*
 * Checks the arguments of the wave-input calls and passes the work on to the WaveInDevice behind
 * the handle. WaveInOpen enters a new device in g_open, later calls look their handle up there,
 * and WaveInClose takes it out and destroys it. Questions about the source itself need no handle
 * and use a short-lived connection of their own. Where a call asks FailureDue, it does so before
 * looking at its arguments, so a failure that is due hides what else is wrong with the call.
 */
#include "platform/audio/WaveIn.h"

#include "platform/audio/PulseConnection.h"
#include "platform/audio/SoundDevices.h"
#include "platform/audio/WaveInDevice.h"
#include "platform/audio/WaveInFaultTable.h"

#include <pulse/sample.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace platform::audio {

namespace {

constexpr auto kQueryLimit = std::chrono::milliseconds(2000);

// The devices open now, so that a stale or made-up handle is refused.
std::mutex g_openMutex;
// Does not own the devices: from WaveInOpen to WaveInClose the caller's handle stands for the
// ownership.
std::set<WaveInDevice*> g_open;

// Compares the pointer only and never follows it, so a handle already closed can be asked about.
// The lock covers just the lookup: a handle must not be closed while another thread is still in a
// call on it.
bool IsOpen(WaveInHandle handle)
{
    std::lock_guard lock(g_openMutex);
    return handle && g_open.count(handle) != 0;
}

bool IsValidFormat(const WaveFormat& f)
{
    if (f.formatTag != kWaveFormatPcm || f.extraSize != 0)
        return false;
    if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
        return false;
    if (f.samplesPerSecond == 0 || f.samplesPerSecond > PA_RATE_MAX)
        return false;
    // Stereo 16-bit at 44100 Hz needs a blockAlign of 2 * 16 / 8 = 4 and 176400 bytes per second.
    return f.blockAlign == f.channels * f.bitsPerSample / 8
        && f.averageBytesPerSecond == f.samplesPerSecond * f.blockAlign;
}

// The source of device 0, as the server describes it.
std::optional<DeviceDescription> DescribeSource(MmResult* error)
{
    PulseConnection connection;
    std::string reason;
    // The two error codes keep a missing server apart from a server without the source; on success
    // *error is left as it was.
    if (!connection.Connect(kQueryLimit, &reason)) {
        *error = kMmNoDriver;
        return std::nullopt;
    }
    auto found = FindSource(connection, SoundSourceName(), PulseConnection::Clock::now() + kQueryLimit);
    if (!found)
        *error = kMmBadDeviceId;
    return found;
}

// The rates up to the source's own: the server converts to any of them.
std::uint32_t FormatsUpTo(unsigned rate)
{
    // The bits add up: a source at 48000 Hz gets 0xFFF, one at 22050 Hz 0x0FF, one at 8000 Hz
    // none.
    std::uint32_t formats = 0;
    if (rate >= 11025)
        formats |= kFormats11025;
    if (rate >= 22050)
        formats |= kFormats22050;
    if (rate >= 44100)
        formats |= kFormats44100;
    return formats;
}

// Cut at a character boundary of the UTF-8 text, always terminated.
void CopyName(const std::string& name, char (&to)[32])
{
    std::size_t n = std::min(name.size(), sizeof to - 1);
    // name[n] is the first byte left out; if it continues a character, the cut moves back to that
    // character's start. Eleven characters of three bytes are 33 bytes: n starts at 31, inside the
    // eleventh, and goes back to 30, which keeps ten whole ones.
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    std::copy_n(name.data(), n, to);
    to[n] = '\0';
}

} // namespace

unsigned WaveInGetNumDevs()
{
    // There is no error code to return here, so a failure looks like having no device.
    if (FailureDue(WaveInCall::GetNumDevs))
        return 0;
    MmResult error = kMmNoError;
    return DescribeSource(&error) ? 1 : 0;
}

MmResult WaveInGetDevCaps(unsigned device, WaveInCaps* caps)
{
    if (FailureDue(WaveInCall::GetDevCaps))
        return kMmError;
    if (device != 0)
        return kMmBadDeviceId;
    if (!caps)
        return kMmInvalidParam;
    MmResult error = kMmNoError;
    const std::optional<DeviceDescription> source = DescribeSource(&error);
    if (!source)
        return error;
    *caps = WaveInCaps{};
    CopyName(source->description, caps->productName);
    caps->formats = FormatsUpTo(source->rate);
    // A source with six channels is reported as 2, the most that IsValidFormat lets through.
    caps->channels = static_cast<std::uint16_t>(std::min(source->channels, 2u));
    return kMmNoError;
}

MmResult WaveInOpen(WaveInHandle* handle, unsigned device, const WaveFormat* format, unsigned flags)
{
    // Settled first because a query and a real opening have separate failure entries and answer
    // with different codes.
    const bool query = (flags & kWaveFormatQuery) != 0;
    if (FailureDue(query ? WaveInCall::QueryFormat : WaveInCall::Open))
        return query ? kWaveBadFormat : kMmError;
    if (device != 0)
        return kMmBadDeviceId;
    if (!format || (!query && !handle))
        return kMmInvalidParam;
    if (!IsValidFormat(*format))
        return kWaveBadFormat;
    // A query is answered from the format alone; the server is not asked, so success does not
    // promise that an opening will work.
    if (query)
        return kMmNoError;

    auto opened = std::make_unique<WaveInDevice>();
    const MmResult result = opened->Open(*format, SoundSourceName());
    if (result != kMmNoError)
        return result;
    std::lock_guard lock(g_openMutex);
    // Inserting may throw; the device is released to the caller only afterwards, so until then it
    // is still freed on the way out.
    g_open.insert(opened.get());
    *handle = opened.release();
    return kMmNoError;
}

MmResult WaveInPrepareHeader(WaveInHandle handle, WaveHeader* header)
{
    if (FailureDue(WaveInCall::PrepareHeader))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!header || !header->data || header->bufferLength == 0)
        return kMmInvalidParam;
    // The device owns a queued header, so its flags must not be touched here.
    if (handle->IsQueued(header))
        return kWaveStillPlaying;
    header->flags |= kWhdrPrepared;
    return kMmNoError;
}

MmResult WaveInUnprepareHeader(WaveInHandle handle, WaveHeader* header)
{
    if (FailureDue(WaveInCall::UnprepareHeader))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!header)
        return kMmInvalidParam;
    if (handle->IsQueued(header))
        return kWaveStillPlaying;
    header->flags &= ~kWhdrPrepared;
    return kMmNoError;
}

MmResult WaveInAddBuffer(WaveInHandle handle, WaveHeader* header)
{
    if (FailureDue(WaveInCall::AddBuffer))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!header || !header->data || header->bufferLength == 0)
        return kMmInvalidParam;
    // The header must have gone through WaveInPrepareHeader; the next check keeps one buffer from
    // standing in the queue twice.
    if ((header->flags & kWhdrPrepared) == 0)
        return kWaveUnprepared;
    if (handle->IsQueued(header))
        return kWaveStillPlaying;
    return handle->Queue(header);
}

MmResult WaveInStart(WaveInHandle handle)
{
    if (FailureDue(WaveInCall::Start))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    return handle->Start();
}

MmResult WaveInStop(WaveInHandle handle)
{
    if (FailureDue(WaveInCall::Stop))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    return handle->Stop();
}

MmResult WaveInReset(WaveInHandle handle)
{
    if (FailureDue(WaveInCall::Reset))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    return handle->Reset();
}

MmResult WaveInClose(WaveInHandle handle)
{
    // Asked now but acted on only at the end: even a close that reports failure has ended the
    // device, and the handle is gone.
    const bool failing = FailureDue(WaveInCall::Close);
    {
        std::lock_guard lock(g_openMutex);
        // Erasing is check and claim in one step, so of two closes of the same handle only one
        // goes on to destroy the device.
        if (!handle || g_open.erase(handle) == 0)
            return kMmInvalidHandle;
    }
    // The stream goes first, then the buffers are given back: nothing
    // writes into them afterwards.
    std::unique_ptr<WaveInDevice> closing(handle);
    {
        // The lock must end before closing.reset() destroys the connection it belongs to.
        PulseConnection::Lock lock(closing->connection);
        closing->Detach();
    }
    const bool stillQueued = closing->GiveBackAll();
    closing.reset();
    if (failing)
        return kMmError;
    return stillQueued ? kWaveStillPlaying : kMmNoError;
}

MmResult WaveInGetPosition(WaveInHandle handle, std::uint32_t* samples)
{
    if (FailureDue(WaveInCall::GetPosition))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!samples)
        return kMmInvalidParam;
    if (handle->Position(samples))
        return kMmNoError;
    // Asked only after the position could not be had, to tell a lost server from other failures.
    return handle->ServerGone() ? kMmNoDriver : kMmError;
}

MmResult WaveInWaitPosition(WaveInHandle handle, std::uint32_t beyond, std::chrono::microseconds limit,
                            std::uint32_t* samples)
{
    // Shares the failure entry of WaveInGetPosition; it has none of its own.
    if (FailureDue(WaveInCall::GetPosition))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!samples)
        return kMmInvalidParam;
    if (handle->WaitPosition(beyond, limit, samples))
        return kMmNoError;
    return handle->ServerGone() ? kMmNoDriver : kMmError;
}

MmResult WaveInGetLoss(WaveInHandle handle, WaveInLoss* loss)
{
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!loss)
        return kMmInvalidParam;
    handle->Loss(&loss->samples, &loss->lastAt);
    return kMmNoError;
}

MmResult WaveInGetMoves(WaveInHandle handle, std::uint32_t* moves)
{
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!moves)
        return kMmInvalidParam;
    *moves = handle->Moves();
    return kMmNoError;
}

MmResult WaveInGetStartLatency(WaveInHandle handle, std::chrono::microseconds* latency)
{
    if (FailureDue(WaveInCall::GetStartLatency))
        return kMmError;
    if (!IsOpen(handle))
        return kMmInvalidHandle;
    if (!latency)
        return kMmInvalidParam;
    // An unknown latency is an error and leaves *latency untouched, so it cannot be taken for a
    // latency of zero.
    const std::optional<std::chrono::microseconds> known = handle->StartLatency();
    if (!known)
        return kMmError;
    *latency = *known;
    return kMmNoError;
}

} // namespace platform::audio
