// Playback of the recorded signal through the card's loudspeaker output:
// the stretch of the play length from a column's frame on, in buffer order,
// handed to the card driver library 1024 samples at a time.

#include "view/PELView.h"

#include "platform/window/ModuleMessage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

namespace {

using std::uint32_t;

constexpr uint32_t kBlock = 1024;
constexpr uint32_t kCapacity = kSampleCapacity;

// The samples asked for, as an unsigned count: what cannot be counted
// (NaN, negative) asks for none, what does not fit asks for the most.
uint32_t SampleCount(int seconds, double fs)
{
    const double n = std::trunc(seconds * fs);
    if (!(n > 0.0))
        return 0;
    if (n >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(n);
}

// Where one playback starts and ends in the buffer. Unsigned 32-bit
// arithmetic throughout: a stretch longer than the picture wraps offs past
// end, and then nothing is sent.
struct Stretch {
    uint32_t datalen = 0;   // the samples the 500 frames cover
    uint32_t offs = 0;      // first sample played
    uint32_t end = 0;       // offs + the samples asked for
};

Stretch StretchFrom(int hop, int frameStart, uint32_t n)
{
    const uint32_t h = static_cast<uint32_t>(hop);
    Stretch s;
    s.datalen = 499u * h + kBlock;
    s.offs = static_cast<uint32_t>(frameStart);
    // A stretch that would run past the last frame's start ends there.
    if (s.offs + n >= s.datalen - kBlock)
        s.offs = s.datalen - n - kBlock;
    s.end = s.offs + n;
    return s;
}

void Report(platform::Ui* ui, const std::string& text)
{
    platform::ShowMessage(ui, text);
}

} // namespace

// The arithmetic keeps every index of a picture's frames inside the buffer;
// only a record too short for one frame gives a hop that could reach past
// it, so reads and blocks stop at the buffer's end as well.
void CPELView::PlayFromColumn(int column)
{
    platform::Ui* ui = m_pHostApp->GetUi();
    const double fs = m_dSampleRate;
    const Stretch s =
        StretchFrom(m_nHop, m_dSamples.FrameStart(column), SampleCount(m_nPlaySeconds, fs));

    double peak = 0.0;
    const std::span<const double, kCapacity> samples = m_dSamples.All();
    const uint32_t peakEnd = std::min(s.end + kBlock, kCapacity);
    for (uint32_t i = s.offs; i < peakEnd; ++i)
        peak = std::max(peak, std::fabs(samples[i]));

    if (Driver().OpenSpeaker(fs, 1, 0xFFFF, peak) == 0)
        Report(ui, "OpenSpeaker Failure!");

    const int datalen = static_cast<int>(s.datalen);
    for (uint32_t i = s.offs; i < s.end && i <= kCapacity - kBlock; i += kBlock) {
        if (Driver().TransSpeakerData(kBlock, static_cast<int>(i), datalen, samples.data(), 0) != 0)
            continue;
        Report(ui, "TransSpeakerData Failure!");
        char where[64];
        std::snprintf(where, sizeof where, "offs=%d datalen=%d", static_cast<int>(i), datalen);
        Report(ui, where);
    }

    if (Driver().CloseSpeaker() == 0)
        Report(ui, "CloseSpeaker Failure!");
}
