/*
 * Draws an input level as a bar with its figures beside it. Show stores the level and builds the
 * text; the size hint and the painting work from these stored values alone. The fill and the peak
 * mark share one dBFS scale.
 */
#include "desktop/LevelMeter.h"

#include "desktop/HostTexts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr double kFloorDbfs = -60.0;
constexpr int kBarWidth = 80;
constexpr int kGap = 6;
const QColor kRmsColour(0x2e, 0x9e, 0x3c);
const QColor kPeakColour(0x1a, 0x5e, 0x24);
const QColor kClipColour(0xd0, 0x20, 0x20);

QString Figure(double dbfs)
{
    return std::isfinite(dbfs) ? QString::number(dbfs, 'f', 1) : QStringLiteral("-∞");
}

// Where a level sits along the bar, 0 at the floor and below, 1 at full scale.
double Along(double dbfs)
{
    // -15 dBFS gives (-15 + 60) / 60 = 0.75; the clamp holds levels above 0 dBFS at 1.
    return std::isfinite(dbfs) ? std::clamp((dbfs - kFloorDbfs) / -kFloorDbfs, 0.0, 1.0) : 0.0;
}

} // namespace

LevelMeter::LevelMeter(const HostTexts& texts, QWidget* parent) : QWidget(parent), m_texts(texts)
{
    setVisible(false);
}

void LevelMeter::Show(const std::optional<platform::InputLevel>& level)
{
    m_level = level;
    m_text = level ? m_texts.inputLevel.arg(Figure(level->peakDbfs), Figure(level->rmsDbfs))
                         + (level->clipped ? m_texts.inputClipped : QString())
                   : QString();
    setToolTip(m_text);
    setVisible(level.has_value());
    // The text's width changes with its figures, so the layout must ask for the size again.
    updateGeometry();
    update();
}

QSize LevelMeter::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {kBarWidth + kGap + metrics.horizontalAdvance(m_text), metrics.height()};
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    if (!m_level)
        return;
    QPainter painter(this);
    const QRect bar(0, 2, kBarWidth, height() - 4);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QColor fill = m_level->clipped ? kClipColour : kRmsColour;
    // The frame takes two pixels of the width: -30 dBFS fills 0.5 * 78 = 39.
    const int rms = static_cast<int>(std::lround(Along(m_level->rmsDbfs) * (bar.width() - 2)));
    painter.fillRect(bar.left() + 1, bar.top() + 1, rms, bar.height() - 2, fill);
    const int peak = bar.left() + 1 + static_cast<int>(std::lround(Along(m_level->peakDbfs) * (bar.width() - 3)));
    // Painted after the fill, which would otherwise cover the mark.
    painter.fillRect(peak, bar.top() + 1, 2, bar.height() - 2, m_level->clipped ? kClipColour : kPeakColour);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(kBarWidth + kGap, 0, width() - kBarWidth - kGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace desktop
