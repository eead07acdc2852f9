#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

#include <QWidget>

namespace desktop {

// What a surface widget hands on: the view's messages, as the client
// coordinates and key codes the view expects.
class SurfaceClient {
public:
    virtual ~SurfaceClient() = default;
    virtual void PaintInvalid() = 0;   // has the view paint the invalid region
    virtual void KeyDown(unsigned key) = 0;
    virtual void LButtonDown(unsigned flags, platform::Point point) = 0;
    // The boxes on the picture see a left press first: true when they take
    // it (a Shift+drag), and the view is not told of it.
    virtual bool BoxPress(platform::Point point, bool shift) = 0;
    virtual void BoxDrag(platform::Point point) = 0;
    virtual void BoxRelease(platform::Point point) = 0;
    // A double click on a box gives it its note: true when it was on one.
    virtual bool BoxDoubleClick(platform::Point point) = 0;
    // Delete: true when a box was selected to go.
    virtual bool DeleteBox() = 0;
};

// The client area of an analysis window on the screen: it presents the
// window's surface pixel-exact, keeps the surface at the widget's size and
// turns keys and left clicks into the view's messages, and drags
// into boxes on the picture.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(platform::Window& window, SurfaceClient& client, QWidget* parent = nullptr);

    // The surface pixel under a logical position of the widget.
    platform::Point SurfacePoint(QPointF position) const;

    // The headless host's client size, for windows whose frame does not
    // place them.
    QSize sizeHint() const override { return {620, 507}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FitSurface();

    platform::Window& m_window;
    SurfaceClient& m_client;
};

} // namespace desktop
