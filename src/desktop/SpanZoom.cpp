/*
 * Turns wheel, keys, mouse drags and two scroll bars into requests for another time span or
 * frequency band. The surface's events come in through an event filter, and their positions become
 * shares of the plot or of the band. RequestAudioSpan is called only when the result differs from
 * what is shown. Follow works the other way, setting the bars from the window's span and band with
 * their signals blocked. A middle drag keeps the span or band it started on and reckons each move
 * from there.
 */
#include "desktop/SpanZoom.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/BoxGeometry.h"
#include "desktop/OverviewStrip.h"
#include "desktop/SurfaceWidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace desktop {

namespace {

// One notch of a wheel: zooms in to this share of the width, or pans by it.
constexpr double kWheelZoom = 0.8;
constexpr double kWheelPan = 0.1;
constexpr double kNotch = 120.0;
// "+" and "-" halve and double the width.
constexpr double kKeyZoom = 0.5;
// The band bar's steps to a band's height.
constexpr int kBandBarSteps = 1000;
// A box narrower than this many pixels is a click, not a zoom.
constexpr int kLeastBox = 3;

} // namespace

SpanZoom::SpanZoom(AnalysisWindow& window, SurfaceWidget& surface)
    : m_window(window), m_surface(surface), m_strip(new OverviewStrip(window, surface, this)), m_bar(new QScrollBar(Qt::Horizontal, this)),
      m_bandBar(new QScrollBar(Qt::Vertical, this)), m_box(new QRubberBand(QRubberBand::Rectangle, &surface))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    auto* beside = new QHBoxLayout;
    beside->setSpacing(0);
    beside->addWidget(&surface, 1);
    beside->addWidget(m_bandBar);
    layout->addLayout(beside, 1);
    layout->addWidget(m_bar);
    m_bar->hide();
    m_bar->setObjectName("spanBar");
    m_bandBar->hide();
    m_bandBar->setObjectName("bandBar");
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { Scrolled(value); });
    connect(m_bandBar, &QScrollBar::valueChanged, this, [this](int value) { BandScrolled(value); });
    // The filter sees events before the surface does: a handler's true keeps one from it, false
    // lets it through.
    surface.installEventFilter(this);
}

void SpanZoom::Follow()
{
    m_strip->Follow();
    FollowBand();
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    // Unblocked, setValue would call Scrolled, which asks for a multiple of m_barUnit: with a unit
    // of 2, frame 7 would become 6.
    const QSignalBlocker quiet(m_bar);
    if (!span || span->IsWhole()) {
        m_bar->hide();
        return;
    }
    // The bar counts in ints: a file longer than that steps by more than a frame.
    m_barUnit = std::max<std::int64_t>(1, span->Total() / INT_MAX + 1);
    // The range ends at the last possible first frame: 1000 frames shown of 5000 give 0 to 4000. A
    // total of 3,000,000,000 gives a unit of 2.
    m_bar->setRange(0, static_cast<int>((span->Total() - span->Count()) / m_barUnit));
    m_bar->setPageStep(static_cast<int>(std::min<std::int64_t>(span->Count() / m_barUnit, INT_MAX)));
    m_bar->setSingleStep(std::max(1, m_bar->pageStep() / 10));
    m_bar->setValue(static_cast<int>(span->First() / m_barUnit));
    m_bar->show();
}

void SpanZoom::FollowBand()
{
    const QSignalBlocker quiet(m_bandBar);
    const platform::FrequencyBand band = m_window.ShownBand();
    const std::optional<platform::BandRoom> room =
        m_window.ShownSpan() && !band.IsChosen() ? m_window.View().RoomAbout(band) : std::nullopt;
    if (!room) {
        m_bandBar->hide();
        return;
    }
    // The top of the bar is the highest frequency, as on the picture.
    m_barBand = band;
    // Kept with m_barBand because BandScrolled reckons a bar value back from these two.
    m_bandAbove = room->above;
    const double steps = std::min((room->below + room->above) * kBandBarSteps, double{INT_MAX});
    m_bandBar->setRange(0, static_cast<int>(std::lround(steps)));
    m_bandBar->setPageStep(kBandBarSteps);
    m_bandBar->setSingleStep(kBandBarSteps / 10);
    // The room is counted in band heights: with 1 below and 2 above, the range is 0 to 3000 and
    // the value 2000.
    m_bandBar->setValue(static_cast<int>(std::lround(std::min(room->above * kBandBarSteps, steps))));
    m_bandBar->show();
}

bool SpanZoom::eventFilter(QObject* watched, QEvent* event)
{
    // The handlers dereference ShownSpan without a test of their own, so nothing may reach them
    // while no span is shown.
    if (watched != &m_surface || !m_window.ShownSpan())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: return Wheel(event);
    case QEvent::KeyPress: return Key(event);
    case QEvent::MouseButtonPress: return Press(event);
    case QEvent::MouseMove: return Move(event);
    case QEvent::MouseButtonRelease: return Release(event);
    default: return QWidget::eventFilter(watched, event);
    }
}

bool SpanZoom::Wheel(QEvent* event)
{
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const Qt::KeyboardModifiers held = wheel->modifiers();
    const QPoint delta = wheel->angleDelta();
    // A sideways wheel reports in x only. Fine wheels send parts of a notch: a delta of 60 is 0.5.
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / kNotch;
    const ViewSpan span = *m_window.ShownSpan();
    if (held & Qt::ShiftModifier) {
        if (const std::optional<double> at = BandPlaceOf(wheel->position())) {
            const double u = std::clamp(*at, 0.0, 1.0);
            const double factor = std::pow(kWheelZoom, notches);
            // Keeps the frequency under the mouse in its place: u 0.25 and one notch give 0.05 to
            // 0.85, where 0.25 still lies a quarter of the way up.
            ShowBand(m_window.ShownBand(), u - u * factor, u + (1.0 - u) * factor);
        }
        return true;
    }
    // Without Ctrl, a notch forward pans by -0.1, a tenth of the width towards what came before.
    if (held & Qt::ControlModifier)
        Show(span.Zoomed(std::clamp(PlaceOf(wheel->position()), 0.0, 1.0), std::pow(kWheelZoom, notches)));
    else
        Show(span.Panned(-notches * kWheelPan));
    return true;
}

bool SpanZoom::Key(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    double factor = 0.0;
    switch (key->key()) {
    // On many keyboards "=" is the "+" key without Shift, so both zoom in.
    case Qt::Key_Plus:
    case Qt::Key_Equal: factor = kKeyZoom; break;
    case Qt::Key_Minus: factor = 1.0 / kKeyZoom; break;
    default: return false;
    }
    Show(m_window.ShownSpan()->Zoomed(0.5, factor));
    return true;
}

bool SpanZoom::Press(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::MiddleButton) {
        m_dragFrom = mouse->position();
        m_dragSpan = m_window.ShownSpan();
        // Shift counts at the press alone: a set m_dragBand makes the whole drag one of
        // frequencies, even if Shift is let go.
        if (mouse->modifiers() & Qt::ShiftModifier)
            m_dragBand = m_window.ShownBand();
        return true;
    }
    // Ctrl must be the sole modifier; with Shift as well the press goes on to the surface.
    if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
        m_boxFrom = mouse->position().toPoint();
        m_box->setGeometry(QRect(*m_boxFrom, QSize()));
        m_box->show();
        return true;
    }
    return false;
}

bool SpanZoom::Move(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (m_boxFrom) {
        // Normalized, since the mouse may go left of or above the starting corner.
        m_box->setGeometry(QRect(*m_boxFrom, mouse->position().toPoint()).normalized());
        return true;
    }
    if (m_dragFrom && m_dragBand) {
        // Dragging up shows the lower frequencies, as the picture follows the mouse.
        const std::optional<double> from = BandPlaceOf(*m_dragFrom);
        const std::optional<double> to = BandPlaceOf(mouse->position());
        // Both ends shift by the same share, so the height stays: from 0.3 to 0.5 gives -0.2 to
        // 0.8 of the starting band.
        if (from && to)
            ShowBand(*m_dragBand, *from - *to, 1.0 + *from - *to);
        return true;
    }
    if (m_dragFrom) {
        // The picture follows the mouse: dragging right shows what came before.
        Show(m_dragSpan->Panned(PlaceOf(*m_dragFrom) - PlaceOf(mouse->position())));
        return true;
    }
    return false;
}

bool SpanZoom::Release(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (m_boxFrom && mouse->button() == Qt::LeftButton) {
        const QPointF from = *m_boxFrom;
        const QPointF to = mouse->position();
        m_boxFrom.reset();
        m_box->hide();
        // The box zooms each way it spans; one that spans neither was a click.
        const ViewSpan span = *m_window.ShownSpan();
        // Each direction is judged alone: a box 200 pixels wide and 2 high zooms the times and
        // leaves the band.
        const ViewSpan boxed = std::abs(to.x() - from.x()) >= kLeastBox ? span.Boxed(PlaceOf(from), PlaceOf(to)) : span;
        platform::FrequencyBand band = m_window.ShownBand();
        const std::optional<double> low = BandPlaceOf(from);
        const std::optional<double> high = BandPlaceOf(to);
        // The places are clamped because a drag may end outside the picture. Where BandBetween
        // gives nothing, the band stays.
        if (std::abs(to.y() - from.y()) >= kLeastBox && low && high)
            band = m_window.View().BandBetween(band, std::clamp(*low, 0.0, 1.0), std::clamp(*high, 0.0, 1.0))
                       .value_or(band);
        if (boxed != span || band != m_window.ShownBand())
            m_window.RequestAudioSpan(boxed, band);
        return true;
    }
    if (m_dragFrom && mouse->button() == Qt::MiddleButton) {
        m_dragFrom.reset();
        m_dragSpan.reset();
        // Must be cleared: Press sets it only with Shift, so a leftover would turn the next plain
        // drag into one of frequencies.
        m_dragBand.reset();
        return true;
    }
    return false;
}

// Not clamped, so that a drag can run past the plot: with its left edge at 50 and a width of 400,
// x 150 gives 0.25 and x 30 gives -0.05. A plot without width gives the middle.
double SpanZoom::PlaceOf(QPointF position) const
{
    const platform::Rect plot = m_window.View().PlotRect();
    if (plot.Width() <= 0)
        return 0.5;
    return (m_surface.SurfacePoint(position).x - plot.left) / static_cast<double>(plot.Width());
}

std::optional<double> SpanZoom::BandPlaceOf(QPointF position) const
{
    const std::optional<platform::PictureAxes> axes = m_window.View().BoxAxes();
    // On nothing, the callers leave the band as it is.
    if (!axes || axes->plot.Height() <= 0 || axes->rowHz.size() < 2)
        return std::nullopt;
    return BandShareAt(m_surface.SurfacePoint(position).y, *axes);
}

// The places may lie outside 0 to 1: below 0 or above 1 reaches beyond the band from, as panning
// and zooming out need.
void SpanZoom::ShowBand(const platform::FrequencyBand& from, double low, double high)
{
    const std::optional<platform::FrequencyBand> band = m_window.View().BandBetween(from, low, high);
    if (band && *band != m_window.ShownBand())
        m_window.RequestAudioSpan(*m_window.ShownSpan(), *band);
}

void SpanZoom::Show(const ViewSpan& span)
{
    if (span != *m_window.ShownSpan())
        m_window.RequestAudioSpan(span);
}

void SpanZoom::BandScrolled(int value)
{
    // Reckoned from the band the bar was set by: with 2 heights above, value 500 gives 1.5 to 2.5,
    // and value 2000 that band itself.
    const double up = m_bandAbove - static_cast<double>(value) / kBandBarSteps;
    if (m_window.ShownSpan())
        ShowBand(m_barBand, up, 1.0 + up);
}

void SpanZoom::Scrolled(int value)
{
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    // The inverse of Follow's division: value 3 at a unit of 2 is frame 6.
    if (span)
        Show(span->Moved(static_cast<std::int64_t>(value) * m_barUnit));
}

} // namespace desktop
