#include "ZoomWalk.h"

#include "LoadedDesktop.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/OverviewStrip.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

namespace {

constexpr int kSteps = 200;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The share-th of the sorted times, by the nearest rank.
double Rank(std::vector<double> times, double share)
{
    std::sort(times.begin(), times.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(times.size()) + 0.5);
    return times[std::clamp<std::size_t>(rank, 1, times.size()) - 1];
}

class Walk {
public:
    explicit Walk(desktop::AnalysisWindow& window) : m_window(window) {}

    // One step of the walk, picked by a fixed sequence: zooms in and out
    // about places of the plot by one to four notches, pans by the wheel
    // and the bar, jumps in the overview, so that the spans run from a few
    // seconds up to an hour, all over the file.
    void Step(int i)
    {
        const double place = static_cast<double>(Next() % 1000) / 1000.0;
        const desktop::ViewSpan span = *m_window.ShownSpan();
        const double seconds = static_cast<double>(span.Count()) / m_rate;
        // In and out alike, so that the width wanders over its range.
        const int notches = 1 + static_cast<int>(Next() % 4);
        const std::uint32_t kind = Next() % 5;
        m_kind = kKinds[std::min<std::uint32_t>(kind, 4)];
        switch (kind) {
        case 0:
        case 1: {
            const bool in = seconds >= kLongest || (seconds > kShortest && Next() % 2 == 0);
            Wheel(place, in ? notches : -notches, Qt::ControlModifier);
            break;
        }
        case 2: Wheel(place, (i % 2 != 0) ? 1 : -1, Qt::NoModifier); break;
        case 3: Bar(place); break;
        default: Overview(place); break;
        }
        // Until the span is made on its thread and shown.
        while (m_window.SpanPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_window.Client().repaint();
    }

    void SetRate(double rate) { m_rate = rate; }
    // What the last step did: "zoom", "pan", "bar" or "overview".
    const char* LastKind() const { return m_kind; }

private:
    static constexpr double kShortest = 2.0;
    static constexpr double kLongest = 3600.0;
    static constexpr const char* kKinds[] = {"zoom", "zoom", "pan", "bar", "overview"};

    std::uint32_t Next()
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return m_seed >> 8;
    }

    void Wheel(double place, int notches, Qt::KeyboardModifiers held)
    {
        const platform::Rect plot = m_window.View().PlotRect();
        const QPointF at(plot.left + place * plot.Width(), (plot.top + plot.bottom) / 2.0);
        QWheelEvent event(at, at, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, held, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&m_window.Client(), &event);
    }

    void Bar(double place)
    {
        auto* bar = m_window.findChild<QScrollBar*>("spanBar");
        bar->setValue(static_cast<int>(place * bar->maximum()));
    }

    void Overview(double place)
    {
        auto* strip = m_window.findChild<desktop::OverviewStrip*>("overviewStrip");
        const auto [left, right] = strip->PlotEdges();
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier,
                          QPoint(left + static_cast<int>(place * (right - left)), strip->height() / 2));
    }

    desktop::AnalysisWindow& m_window;
    double m_rate = 1.0;
    std::uint32_t m_seed = 2027;
    const char* m_kind = "";
};

// A 10 s step over a zoomed band asked for from the middle of the file
// while the whole file's span over that band is being made in one piece:
// the time until it is drawn.
double StepAfterWholeBand(desktop::AnalysisWindow& window)
{
    const desktop::ViewSpan shown = *window.ShownSpan();
    const platform::FrequencyBand band{1000.0, 4000.0};
    window.RequestAudioSpan(shown.Whole(), band);
    QTest::qWait(50);   // the whole file's span on its way
    const Clock::time_point start = Clock::now();
    const auto ten = static_cast<std::int64_t>(10.0 * window.Pages()->Place().sampleRate);
    window.RequestAudioSpan(desktop::ViewSpan(shown.Total() / 2, ten, shown.Total()), band);
    while (window.SpanPending())
        QTest::qWait(1);
    window.Client().repaint();
    return Milliseconds(Clock::now() - start);
}

constexpr int kBandSteps = 5;

} // namespace

int RunZoomWalk(const std::string& path)
{
    LoadedDesktop desktop;
    desktop.Show(*desktop.host.DocTemplates().front());
    desktop::AnalysisWindow* window = desktop.main->OpenAnalysisWindow();
    window->showMaximized();
    QCoreApplication::processEvents();
    const Clock::time_point opening = Clock::now();
    if (!window->OpenAudioFile(path)) {
        std::fprintf(stderr, "%s: not opened\n", path.c_str());
        return 1;
    }
    window->Client().repaint();
    std::printf("file opened and its first page drawn: %.0f ms\n", Milliseconds(Clock::now() - opening));
    // The overview is made on a thread of its own; the walk starts once it is there.
    const auto* strip = window->findChild<desktop::OverviewStrip*>("overviewStrip");
    while (strip->Average().isNull())
        QTest::qWait(10);
    std::printf("overview strip made: %.0f ms\n", Milliseconds(Clock::now() - opening));
    // So is the file's summary, from which the wide spans are made.
    while (!window->SummaryMade())
        QTest::qWait(10);
    std::printf("file summary made: %.0f ms\n", Milliseconds(Clock::now() - opening));

    // A step the file refuses (the decoder cannot seek there) says so in a
    // message box: it is closed, counted and the walk goes on.
    int refused = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&refused] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "refused: %s\n", box->text().toStdString().c_str());
            ++refused;
            box->close();
        }
    });
    closer.start(20);

    Walk walk(*window);
    walk.SetRate(window->Pages()->Place().sampleRate);
    std::vector<double> times;
    double shortest = 1e300;
    double longest = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const Clock::time_point start = Clock::now();
        walk.Step(i);
        times.push_back(Milliseconds(Clock::now() - start));
        const desktop::ViewSpan span = *window->ShownSpan();
        const double rate = window->Pages()->Place().sampleRate;
        const double seconds = static_cast<double>(span.Count()) / rate;
        std::printf("step %3d %-8s at %8.1f s, %8.2f s wide: %7.1f ms\n", i, walk.LastKind(),
                    static_cast<double>(span.First()) / rate, seconds, times.back());
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
    }
    if (refused > 0)
        std::printf("steps the file refused: %d\n", refused);
    std::vector<double> bandSteps;
    for (int i = 0; i < kBandSteps; ++i)
        bandSteps.push_back(StepAfterWholeBand(*window));
    std::printf("a 10 s band step asked for while the whole file's band is made: p50 %.1f ms of %d\n",
                Rank(bandSteps, 0.5), kBandSteps);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("spans from %.2f s to %.0f s; plot %d pixels wide\n", shortest, longest,
                window->View().PlotRect().Width());
    std::printf("zoom steps %d: p50 %.1f ms, p95 %.1f ms, peak RSS %.0f MB\n", kSteps, Rank(times, 0.5),
                Rank(times, 0.95), static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

} // namespace bench
