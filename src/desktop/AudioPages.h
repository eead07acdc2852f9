#pragma once

#include "platform/View.h"

#include <QString>

#include <cstdint>
#include <string>
#include <utility>

namespace desktop {

// An audio file as an analysis window pages through it, a window's
// capacity of frames at a time: the file, its channel and where the
// stretch shown lies. Pages count from the file's start; a stretch typed
// in at any time shows on the page it starts in, and the previous and next
// stretches lie a window's capacity before and after it.
class AudioPages {
public:
    AudioPages(std::string path, int channel, const platform::AudioPlace& place)
        : m_path(std::move(path)), m_channel(channel), m_place(place) {}

    const std::string& Path() const { return m_path; }
    int Channel() const { return m_channel; }

    std::int64_t PageCount() const;
    std::int64_t Page() const;   // from 1
    bool HasPrevious() const { return m_place.firstFrame > 0; }
    bool HasNext() const { return m_place.firstFrame + m_place.frames < m_place.totalFrames; }

    // In seconds of the file: where the shown stretch starts and ends, and
    // where the previous (not before the file's start) and the next start.
    double StartSeconds() const { return Seconds(m_place.firstFrame); }
    double EndSeconds() const { return Seconds(m_place.firstFrame + m_place.frames); }
    double PreviousStart() const;
    double NextStart() const { return Seconds(m_place.firstFrame + m_place.capacity); }
    double Length() const { return Seconds(m_place.totalFrames); }
    double LastStart() const { return Seconds(m_place.totalFrames - 1); }   // the last frame's

    // For the status bar: format's %1 the file's name, %2 the page, %3 the
    // pages, %4 to %5 the stretch and %6 the file's length as clock times.
    QString Text(const QString& format) const;

private:
    double Seconds(std::int64_t frame) const { return static_cast<double>(frame) / m_place.sampleRate; }

    std::string m_path;
    int m_channel;
    platform::AudioPlace m_place;
};

// A time as minutes and seconds to the hundredth, "02:03.00"; from an hour
// on with the hours before them, "1:02:03.00".
QString ClockText(double seconds);

} // namespace desktop
