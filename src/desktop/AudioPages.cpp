/*
 * Turns the place of a stretch in an audio file into page numbers, neighbouring starts and status
 * text, counting in whole frames and converting to seconds last; the capacity must be above zero.
 */
#include "desktop/AudioPages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace desktop {

std::int64_t AudioPages::PageCount() const
{
    return (m_place.totalFrames + m_place.capacity - 1) / m_place.capacity;
}

std::int64_t AudioPages::Page() const
{
    // The last page overlaps the one before, so dividing would undercount: with 2500 frames and a
    // capacity of 1000 it starts at 1500, which divides to page 2, not 3.
    return HasNext() ? m_place.firstFrame / m_place.capacity + 1 : PageCount();
}

std::int64_t AudioPages::LastFirstFrame() const
{
    return std::max<std::int64_t>(0, m_place.totalFrames - m_place.capacity);
}

double AudioPages::PreviousStart() const
{
    // Back from that last page is frame (3 - 2) * 1000 = 1000, a page boundary, rather than 1500 -
    // 1000 = 500.
    if (!HasNext() && PageCount() > 1)
        return Seconds((PageCount() - 2) * m_place.capacity);
    return Seconds(std::max<std::int64_t>(0, m_place.firstFrame - m_place.capacity));
}

double AudioPages::NextStart() const
{
    return Seconds(std::min(m_place.firstFrame + m_place.capacity, LastFirstFrame()));
}

QString AudioPages::Text(const QString& format) const
{
    // All at once: a "%1" in the file's name stays as it is.
    return format.arg(QFileInfo(QString::fromStdString(m_path)).fileName(), QString::number(Page()),
                      QString::number(PageCount()), ClockText(StartSeconds()), ClockText(EndSeconds()),
                      ClockText(Length()));
}

QString ClockText(double seconds)
{
    // Rounding once, before splitting, carries into the minutes: 59.999 gives 6000 hundredths and
    // "01:00.00", not "00:60.00".
    const auto hundredths = static_cast<std::int64_t>(std::llround(seconds * 100.0));
    const std::int64_t hours = hundredths / 360000;
    const std::int64_t minutes = hundredths / 6000 % 60;
    const QString rest = QString("%1.%2")
                             .arg(hundredths / 100 % 60, 2, 10, QChar('0'))
                             .arg(hundredths % 100, 2, 10, QChar('0'));
    if (hours > 0)
        return QString("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar('0')).arg(rest);
    return QString("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(rest);
}

} // namespace desktop
