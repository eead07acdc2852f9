#pragma once

#include "platform/window/View.h"

#include <QString>

#include <cstdint>
#include <string>
#include <utility>

namespace desktop {

// An audio file as an analysis window pages through it, a window's
// capacity of frames at a time: the file, its channel and where the
// stretch shown lies. Every page holds a window's capacity, so that every
// column spans the same time: pages count from the file's start, and the
// last one ends at the file's end, overlapping the one before (a file of
// one window or less is one page of what it holds). A stretch typed in at
// any time up to the last page's start shows on the page it starts in; the
// previous and next stretches lie a window's capacity before and after it,
// the next one no later than the last page, and back from the last page is
// the page before it.
class AudioPages {
public:
    AudioPages(std::string path, int channel, const platform::AudioPlace& place)
        : m_path(std::move(path)), m_channel(channel), m_place(place) {}

    const std::string& Path() const { return m_path; }
    int Channel() const { return m_channel; }
    const platform::AudioPlace& Place() const { return m_place; }

    std::int64_t PageCount() const;
    std::int64_t Page() const;   // from 1; the last page from where it starts
    bool HasPrevious() const { return m_place.firstFrame > 0; }
    bool HasNext() const { return m_place.firstFrame + m_place.frames < m_place.totalFrames; }

    // In seconds of the file: where the shown stretch starts and ends, and
    // where the previous (not before the file's start), the next and the
    // last page start.
    double StartSeconds() const { return Seconds(m_place.firstFrame); }
    double EndSeconds() const { return Seconds(m_place.firstFrame + m_place.frames); }
    double PreviousStart() const;
    double NextStart() const;
    double Length() const { return Seconds(m_place.totalFrames); }
    double LastStart() const { return Seconds(LastFirstFrame()); }

    // For the status bar: format's %1 the file's name, %2 the page, %3 the
    // pages, %4 to %5 the stretch and %6 the file's length as clock times.
    QString Text(const QString& format) const;

private:
    std::int64_t LastFirstFrame() const;
    double Seconds(std::int64_t frame) const { return static_cast<double>(frame) / m_place.sampleRate; }

    std::string m_path;
    int m_channel;
    platform::AudioPlace m_place;
};

// A time as minutes and seconds to the hundredth, "02:03.00"; from an hour
// on with the hours before them, "1:02:03.00".
QString ClockText(double seconds);

} // namespace desktop
