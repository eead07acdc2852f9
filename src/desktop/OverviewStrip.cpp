/*
 * Draws a small picture of the whole audio file with a mark around the stretch and band the window
 * shows, and moves that stretch when the strip is clicked or dragged. Follow brings the strip in
 * line with the window and, for another file or channel, has a worker thread make the picture. The
 * worker posts its result back to the strip's own thread, the only one that touches the members.
 * Painting and the mouse share one mapping between pixels and frames, so a click lands where the
 * mark is drawn.
 */
#include "desktop/OverviewStrip.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/Images.h"
#include "desktop/SurfaceWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

const QColor kMark(255, 255, 0);
constexpr int kMarkWidth = 2;

} // namespace

OverviewStrip::OverviewStrip(AnalysisWindow& window, SurfaceWidget& surface, QWidget* parent)
    : QWidget(parent), m_window(window), m_surface(surface)
{
    setObjectName("overviewStrip");
    setFixedHeight(kHeight);
    hide();
}

// The worker uses the strip to post its result, so it must have ended before the strip is gone.
OverviewStrip::~OverviewStrip()
{
    // The maker's result, posted to the strip, goes with it.
    if (m_maker.joinable())
        m_maker.join();
}

void OverviewStrip::Follow()
{
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    const bool part = span && !span->IsWhole();
    setVisible(part);
    if (!part)
        return;
    const AudioPages& pages = *m_window.Pages();
    // The new file and channel are noted at once, so further calls for the same pair start no
    // second worker, and the old picture is dropped rather than shown for the wrong file.
    if (pages.Path() != m_file || pages.Channel() != m_channel) {
        m_file = pages.Path();
        m_channel = pages.Channel();
        m_average = QImage();
        std::function<platform::Bitmap()> make = m_window.View().AudioOverviewMaker(m_file, m_channel, kHeight);
        if (m_maker.joinable())
            m_maker.join();
        // The worker gets its own copies of the file and channel, because the members may change
        // while it runs.
        if (make)
            m_maker = std::jthread([this, make = std::move(make), file = m_file, channel = m_channel] {
                QImage average = ImageOf(make());
                QMetaObject::invokeMethod(this, [this, average = std::move(average), file, channel] {
                    // A result can arrive after the strip has turned to another file or channel;
                    // it is then discarded.
                    if (file == m_file && channel == m_channel) {
                        m_average = average;
                        update();
                    }
                }, Qt::QueuedConnection);
            });
    }
    update();
}

std::pair<int, int> OverviewStrip::PlotEdges() const
{
    // The plot is given in the surface's client coordinates and scaled to the widget's width: with
    // a client 800 wide in a widget of 400, a plot from 100 to 700 becomes 50 to 350. An empty
    // client leaves the scale at 1.
    const platform::Rect plot = m_window.View().PlotRect();
    const int client = m_window.Surface().GetClientRect().Width();
    const double scale = client > 0 ? m_surface.width() / static_cast<double>(client) : 1.0;
    return {static_cast<int>(plot.left * scale), static_cast<int>(plot.right * scale)};
}

void OverviewStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    const auto [left, right] = PlotEdges();
    if (!span || right <= left)
        return;
    if (!m_average.isNull())
        painter.drawImage(QRect(left, 0, right - left, height()), m_average);
    painter.setPen(QPen(kMark, kMarkWidth));
    painter.drawRect(MarkRect());
}

QRect OverviewStrip::MarkRect() const
{
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    const auto [left, right] = PlotEdges();
    if (!span || right <= left)
        return {};
    // Frames map linearly onto the plot: with edges 50 and 350 and 1000 frames in all, frame 250
    // lies at 50 + 300 * 0.25 = 125.
    const double total = static_cast<double>(span->Total());
    const auto x = [&](std::int64_t frame) {
        return left + static_cast<int>(std::lround((right - left) * static_cast<double>(frame) / total));
    };
    const int from = x(span->First());
    // However short the stretch is, its mark stays at least a pen's width wide.
    const int to = std::max(x(span->First() + span->Count()), from + kMarkWidth);
    // The pen's middle runs on the rectangle: its width stays inside the strip.
    const int inside = height() - kMarkWidth;
    // The band is a pair of fractions of the height counted from the bottom, hence the 1.0 -
    // below; without one the mark spans the full height.
    const std::pair<double, double> band =
        m_window.View().AudioOverviewBand(m_window.ShownBand()).value_or(std::pair{0.0, 1.0});
    const int top = kMarkWidth / 2 + static_cast<int>(std::lround(inside * (1.0 - band.second)));
    const int bottom = std::max(kMarkWidth / 2 + static_cast<int>(std::lround(inside * (1.0 - band.first))),
                                top + kMarkWidth);
    return {from, top, to - from, bottom - top};
}

void OverviewStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        MoveTo(event->position().x());
}

void OverviewStrip::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no single button, so the held ones are tested here.
    if (event->buttons() & Qt::LeftButton)
        MoveTo(event->position().x());
}

void OverviewStrip::MoveTo(double x)
{
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    const auto [left, right] = PlotEdges();
    if (!span || right <= left)
        return;
    // A drag past either edge of the plot counts as the edge itself.
    const double at = std::clamp((x - left) / (right - left), 0.0, 1.0);
    const auto middle = std::llround(at * static_cast<double>(span->Total()));
    // The stretch is centred on the pointer: a click at frame 500 with 200 frames shown asks for a
    // start at 400.
    const ViewSpan moved = span->Moved(middle - span->Count() / 2);
    // Moves that leave the stretch where it is ask for nothing.
    if (moved != *span)
        m_window.RequestAudioSpan(moved);
}

} // namespace desktop
