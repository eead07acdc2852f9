#include "desktop/SpanZoom.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/OverviewStrip.h"
#include "desktop/SurfaceWidget.h"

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
// A box narrower than this many pixels is a click, not a zoom.
constexpr int kLeastBox = 3;

} // namespace

SpanZoom::SpanZoom(AnalysisWindow& window, SurfaceWidget& surface)
    : m_window(window), m_surface(surface), m_strip(new OverviewStrip(window, surface, this)), m_bar(new QScrollBar(Qt::Horizontal, this)),
      m_box(new QRubberBand(QRubberBand::Rectangle, &surface))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(&surface, 1);
    layout->addWidget(m_bar);
    m_bar->hide();
    m_bar->setObjectName("spanBar");
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { Scrolled(value); });
    surface.installEventFilter(this);
}

void SpanZoom::Follow()
{
    m_strip->Follow();
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    const QSignalBlocker quiet(m_bar);
    if (!span || span->IsWhole()) {
        m_bar->hide();
        return;
    }
    // The bar counts in ints: a file longer than that steps by more than a frame.
    m_barUnit = std::max<std::int64_t>(1, span->Total() / INT_MAX + 1);
    m_bar->setRange(0, static_cast<int>((span->Total() - span->Count()) / m_barUnit));
    m_bar->setPageStep(static_cast<int>(std::min<std::int64_t>(span->Count() / m_barUnit, INT_MAX)));
    m_bar->setSingleStep(std::max(1, m_bar->pageStep() / 10));
    m_bar->setValue(static_cast<int>(span->First() / m_barUnit));
    m_bar->show();
}

bool SpanZoom::eventFilter(QObject* watched, QEvent* event)
{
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
    if (held & Qt::ShiftModifier)
        return false;
    const QPoint delta = wheel->angleDelta();
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / kNotch;
    const ViewSpan span = *m_window.ShownSpan();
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
        return true;
    }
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
        m_box->setGeometry(QRect(*m_boxFrom, mouse->position().toPoint()).normalized());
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
        m_boxFrom.reset();
        m_box->hide();
        if (std::abs(mouse->position().x() - from.x()) >= kLeastBox)
            Show(m_window.ShownSpan()->Boxed(PlaceOf(from), PlaceOf(mouse->position())));
        return true;
    }
    if (m_dragFrom && mouse->button() == Qt::MiddleButton) {
        m_dragFrom.reset();
        m_dragSpan.reset();
        return true;
    }
    return false;
}

double SpanZoom::PlaceOf(QPointF position) const
{
    const platform::Rect plot = m_window.View().PlotRect();
    if (plot.Width() <= 0)
        return 0.5;
    return (m_surface.SurfacePoint(position).x - plot.left) / static_cast<double>(plot.Width());
}

void SpanZoom::Show(const ViewSpan& span)
{
    if (span != *m_window.ShownSpan())
        m_window.RequestAudioSpan(span);
}

void SpanZoom::Scrolled(int value)
{
    const std::optional<ViewSpan> span = m_window.ShownSpan();
    if (span)
        Show(span->Moved(static_cast<std::int64_t>(value) * m_barUnit));
}

} // namespace desktop
