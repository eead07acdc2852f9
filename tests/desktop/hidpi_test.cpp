// The desktop at a device pixel ratio of 2: the surface is shown with each
// of its pixels a square of 2 x 2 device pixels, never smoothed, and a
// position anywhere inside such a square reaches the view as that pixel.

#include "RoutedDesktop.h"

#include <QMouseEvent>
#include <QPointingDevice>

namespace {

TEST_F(Desktop, TheScreenHasTheRatioTheProgramAskedFor)
{
    Start();
    EXPECT_DOUBLE_EQ(window->Client().devicePixelRatioF(), 2.0);
}

TEST_F(Desktop, EachSurfacePixelIsShownAsTwoByTwoDevicePixels)
{
    Start();
    const platform::Bitmap& surface = window->Surface().Surface();
    const QImage shown = window->Client().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), 2 * surface.Width());
    ASSERT_EQ(shown.height(), 2 * surface.Height());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) != surface.At(x / 2, y / 2))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// A left click at a position in the widget's logical coordinates, which
// may fall between device pixels.
void ClickAt(QWidget& widget, QPointF position)
{
    QMouseEvent press(QEvent::MouseButtonPress, position, widget.mapToGlobal(position), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, widget.mapToGlobal(position), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(&widget, &release);
}

TEST_F(RoutedDesktop, AClickAnywhereInASurfacePixelReachesTheViewAsThatPixel)
{
    StartRecording();
    // The centre of pixel (37, 52), its top left corner, and just inside its
    // bottom right corner; then the next pixel's corner.
    for (QPointF p : {QPointF(37.5, 52.5), QPointF(37.0, 52.0), QPointF(37.99, 52.99), QPointF(38.0, 53.0)})
        ClickAt(window->Client(), p);
    using Click = std::pair<unsigned, platform::Point>;
    EXPECT_EQ(log->clicks, (std::vector<Click>{{0x0001, {37, 52}}, {0x0001, {37, 52}},
                                               {0x0001, {37, 52}}, {0x0001, {38, 53}}}));
}

} // namespace
