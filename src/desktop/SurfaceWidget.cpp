/*
 * Shows a window's surface on a Qt widget and passes keys and left mouse events to the client. A
 * paint fits the surface to the widget, has the client paint what is invalid and then draws the
 * result. Mouse positions go through SurfacePoint, so the client hears surface pixels. Boxes are
 * offered presses and double clicks first, and the view gets what they leave.
 */
#include "desktop/SurfaceWidget.h"

#include "desktop/Images.h"
#include "desktop/KeyMap.h"
#include "desktop/PixelScale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace desktop {

SurfaceWidget::SurfaceWidget(platform::Window& window, SurfaceClient& client, QWidget* parent)
    : QWidget(parent), m_window(window), m_client(client)
{
    setFocusPolicy(Qt::StrongFocus);
    // The surface covers the widget; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

platform::Point SurfaceWidget::SurfacePoint(QPointF position) const
{
    return PixelScale(devicePixelRatioF()).SurfacePoint(position.x(), position.y());
}

void SurfaceWidget::FitSurface()
{
    const PixelScale scale(devicePixelRatioF());
    const int width = scale.SurfaceLength(this->width());
    const int height = scale.SurfaceLength(this->height());
    const platform::Rect now = m_window.GetClientRect();
    // This runs at each paint, so the surface is resized only when its size really differs.
    if (width != now.Width() || height != now.Height())
        m_window.Resize(width, height);
}

void SurfaceWidget::paintEvent(QPaintEvent*)
{
    // The ratio may have changed with the screen since the last resize.
    FitSurface();
    m_client.PaintInvalid();
    QImage image = ImageOver(m_window.Surface());
    image.setDevicePixelRatio(PixelScale(devicePixelRatioF()).ImageRatio());
    QPainter painter(this);
    // Smoothing would blur the surface's pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), image);
    // The strips that whole surface pixels do not cover are black.
    const QSizeF shown = image.deviceIndependentSize();
    // Qt does not clear an opaque widget, so these strips must be filled here. The lower one stops
    // at the image's width, where this one begins.
    painter.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()), Qt::black);
    painter.fillRect(QRectF(0, shown.height(), shown.width(), height() - shown.height()), Qt::black);
}

void SurfaceWidget::resizeEvent(QResizeEvent*)
{
    FitSurface();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    // With no box selected, Delete goes on as an ordinary key.
    if (event->key() == Qt::Key_Delete && m_client.DeleteBox())
        return;
    const unsigned key = VirtualKeyOf(event->key());
    // Keys without a code go to the base class, which lets the parent widget have them.
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_client.KeyDown(key);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    if (m_client.BoxPress(SurfacePoint(event->position()), shift))
        return;
    unsigned flags = platform::kLeftButton;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= platform::kShiftHeld;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= platform::kControlHeld;
    m_client.LButtonDown(flags, SurfacePoint(event->position()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move carries no button of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton)
        m_client.BoxDrag(SurfacePoint(event->position()));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // At a release buttons() no longer holds the left button, so button() is asked.
    if (event->button() == Qt::LeftButton)
        m_client.BoxRelease(SurfacePoint(event->position()));
}

// Qt sends this in place of the second press, so without the hand-over to mousePressEvent the view
// would miss that click.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Elsewhere the second click is a click of its own, as it always was.
    if (event->button() != Qt::LeftButton || !m_client.BoxDoubleClick(SurfacePoint(event->position())))
        mousePressEvent(event);
}

} // namespace desktop
