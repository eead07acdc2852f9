#pragma once

#include "desktop/ViewSpan.h"

#include "platform/window/View.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QRubberBand;
class QScrollBar;

namespace desktop {

class AnalysisWindow;
class OverviewStrip;
class SurfaceWidget;

// Zooming and panning through the audio file an analysis window shows,
// with the surface above a scroll bar: Ctrl+wheel zooms about the mouse,
// "+" and "-" about the middle, a box drawn with Ctrl+drag zooms to its
// times and its frequencies; the wheel, the scroll bar and dragging with
// the middle button pan. With Shift the wheel zooms the frequencies about
// the mouse and the middle drag pans them, and so does a bar beside the
// surface while they are zoomed. Each step has the view show its span
// afresh. The bar under the surface, and the overview strip above it,
// show while a part of the file is shown.
class SpanZoom : public QWidget {
public:
    SpanZoom(AnalysisWindow& window, SurfaceWidget& surface);

    // The bar as the window's span now stands.
    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Wheel(QEvent* event);
    bool Key(QEvent* event);
    bool Press(QEvent* event);
    bool Move(QEvent* event);
    bool Release(QEvent* event);
    // Where a position of the surface lies in the span's width: 0 at the
    // plot's left edge, 1 at its right.
    double PlaceOf(QPointF position) const;
    // Where a position lies in the band shown: 0 at the bottom row, 1 at
    // the top row (BandShareAt); nothing without a picture.
    std::optional<double> BandPlaceOf(QPointF position) const;
    void Show(const ViewSpan& span);
    // The span shown over the band between two places of the band from.
    void ShowBand(const platform::FrequencyBand& from, double low, double high);
    void Scrolled(int value);
    void BandScrolled(int value);
    void FollowBand();

    AnalysisWindow& m_window;
    SurfaceWidget& m_surface;
    OverviewStrip* m_strip;
    QScrollBar* m_bar;
    QScrollBar* m_bandBar;
    platform::FrequencyBand m_barBand;    // the band the band bar was set by
    double m_bandAbove = 0.0;             // ... and the room above it, in its heights
    QRubberBand* m_box;
    std::optional<QPoint> m_boxFrom;      // a box being drawn, from there
    std::optional<QPointF> m_dragFrom;    // a middle drag, from there
    std::optional<ViewSpan> m_dragSpan;   // ... and the span it started on
    std::optional<platform::FrequencyBand> m_dragBand;   // a Shift+middle drag: the band it started on
    std::int64_t m_barUnit = 1;           // frames a step of the bar
};

} // namespace desktop
