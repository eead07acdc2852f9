#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <string>
#include <thread>
#include <utility>

namespace desktop {

class AnalysisWindow;
class SurfaceWidget;

// The strip above an analysis window's picture while it shows a part of an
// audio file: the whole file's long-term spectral average under the plot's
// width, the span shown marked on it (its times, and its frequencies where
// a band is zoomed to). A click or a drag with the left
// button moves the span there (its middle under the mouse). The average is
// made on a thread of its own when another file is shown, and drawn when
// it comes.
class OverviewStrip : public QWidget {
public:
    static constexpr int kHeight = 48;

    OverviewStrip(AnalysisWindow& window, SurfaceWidget& surface, QWidget* parent);
    ~OverviewStrip() override;

    // Shown, made and marked as the window's span now stands.
    void Follow();
    // The average as it came; null until it has.
    const QImage& Average() const { return m_average; }
    // The strip's pixel columns under the plot's left and right edges.
    std::pair<int, int> PlotEdges() const;
    // Where the span shown is marked: its times across, the band of
    // frequencies shown up and down; empty while no span is shown.
    QRect MarkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MoveTo(double x);

    AnalysisWindow& m_window;
    SurfaceWidget& m_surface;
    std::string m_file;   // the path and channel the average is of
    int m_channel = -1;
    QImage m_average;
    std::jthread m_maker;
};

} // namespace desktop
