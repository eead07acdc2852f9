// Zooming and panning through an audio file in the analysis window: the
// wheel with and without Ctrl, "+" and "-", a box drawn with Ctrl+drag, a
// middle drag, the scroll bar under the picture, "整个文件" (Ctrl+F) and
// "原始大小" (Ctrl+2), and Ctrl+PageDown stepping by the span shown.

#include "DesktopFixture.h"
#include "PagedAudio.h"

#include "desktop/OverviewStrip.h"
#include "desktop/SpanZoom.h"

#include <QAction>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <optional>

namespace {

using desktop::ViewSpan;

class Zoom : public Desktop {
protected:
    Zoom() { WritePagedTones(paged); }

    void SetUp() override
    {
        Start();
        ASSERT_TRUE(Drop({paged}));
        page = window->Client().grab().toImage();
    }

    ViewSpan Shown() const { return window->ShownSpan().value_or(ViewSpan(-1, -1, -1)); }

    // A point of the plot, as shares of its width and height.
    QPoint PlotAt(double across, double down = 0.5) const
    {
        const platform::Rect plot = window->View().PlotRect();
        return {plot.left + static_cast<int>(across * plot.Width()),
                plot.top + static_cast<int>(down * plot.Height())};
    }

    QScrollBar& Bar() { return *window->findChild<QScrollBar*>("spanBar"); }

    const std::string paged = (dir.Path() / "paged.wav").string();
    QImage page;
};

constexpr std::int64_t kTotal = kPagedFrames;

TEST_F(Zoom, TheWheelZoomsAboutTheMouseWithCtrlAndPansWithout)
{
    ASSERT_EQ(Shown(), ViewSpan(0, kPageFrames, kTotal));
    // At a quarter of the plot, the frame under the mouse stays there.
    const platform::Rect plot = window->View().PlotRect();
    const double at = (PlotAt(0.25).x() - plot.left) / static_cast<double>(plot.Width());
    Wheel(PlotAt(0.25), 1, Qt::ControlModifier);
    EXPECT_EQ(Shown(), ViewSpan(std::llround(at * (kPageFrames - 409600)), 409600, kTotal));
    Wheel(PlotAt(0.25), -1, Qt::ControlModifier);
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kTotal));
    // Down a notch pans forward a tenth of the width.
    Wheel(PlotAt(0.5), -1, Qt::NoModifier);
    EXPECT_EQ(Shown(), ViewSpan(51200, kPageFrames, kTotal));
    Wheel(PlotAt(0.5), 2, Qt::NoModifier);
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kTotal));
    EXPECT_EQ(window->Client().grab().toImage(), page) << "a span of a page at the start is the page's picture";
}

TEST_F(Zoom, PlusAndMinusHalveAndDoubleAboutTheMiddle)
{
    QTest::keyClick(&window->Client(), Qt::Key_Plus);
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(128000, 256000, kTotal));
    QTest::keyClick(&window->Client(), Qt::Key_Plus);
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(192000, 128000, kTotal));
    QTest::keyClick(&window->Client(), Qt::Key_Minus);
    WaitForSpan();
    QTest::keyClick(&window->Client(), Qt::Key_Minus);
    WaitForSpan();
    QTest::keyClick(&window->Client(), Qt::Key_Minus);
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(0, 1024000, kTotal));
    EXPECT_EQ(PeakFrequency(window->View()), "1000") << "the cursor column at 64 s of the wider span";
}

TEST_F(Zoom, ACtrlBoxZoomsToItsTimesAndAMiddleDragPans)
{
    QTest::mousePress(&window->Client(), Qt::LeftButton, Qt::ControlModifier, PlotAt(0.25));
    QTest::mouseMove(&window->Client(), PlotAt(0.5, 0.7));
    QTest::mouseRelease(&window->Client(), Qt::LeftButton, Qt::ControlModifier, PlotAt(0.75, 0.7));
    WaitForSpan();
    const ViewSpan boxed = Shown();
    EXPECT_NEAR(static_cast<double>(boxed.First()), 128000.0, 2000.0);
    EXPECT_NEAR(static_cast<double>(boxed.Count()), 256000.0, 2000.0);

    // Dragged right by a quarter of the plot: what lay a quarter before shows.
    QTest::mousePress(&window->Client(), Qt::MiddleButton, Qt::NoModifier, PlotAt(0.5));
    QTest::mouseMove(&window->Client(), PlotAt(0.75));
    QTest::mouseRelease(&window->Client(), Qt::MiddleButton, Qt::NoModifier, PlotAt(0.75));
    WaitForSpan();
    EXPECT_EQ(Shown().Count(), boxed.Count());
    EXPECT_NEAR(static_cast<double>(boxed.First() - Shown().First()), static_cast<double>(boxed.Count()) / 4.0, 2000.0);
}

TEST_F(Zoom, TheBarPansAndTheHostItemsComeBackInOneKey)
{
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_EQ(Bar().maximum(), kTotal - kPageFrames);
    Bar().setValue(static_cast<int>(kThirdToneFrame));
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(kTotal - kPageFrames, kPageFrames, kTotal)) << "not beyond the file's end";
    EXPECT_EQ(PeakFrequency(window->View()), "1500");

    QTest::keyClick(&window->Client(), Qt::Key_F, Qt::ControlModifier);
    WaitForSpan();
    Settle();
    EXPECT_EQ(Shown(), ViewSpan(0, kTotal, kTotal)) << "整个文件";
    EXPECT_FALSE(Bar().isVisible());

    QTest::keyClick(&window->Client(), Qt::Key_2, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kTotal)) << "原始大小";
    EXPECT_EQ(window->Client().grab().toImage(), page) << "the page as the drop loaded it";
    EXPECT_EQ(main->PagePaneText(), "paged.wav  第 1/3 页  00:00.00–01:04.00 / 02:17.50");
}

// Steps that come faster than their spans are made: each asks from the
// span asked for before, the spans not yet started are never made, and
// the last one is what shows.
TEST_F(Zoom, ANewerRequestCancelsTheOlderOnes)
{
    const int before = window->TilesMade();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&window->Client(), Qt::Key_Plus);
    EXPECT_TRUE(window->SpanPending());
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(252000, 8000, kTotal));
    EXPECT_LT(window->TilesMade() - before, 6 * 10) << "the tiles of the ones replaced before they started are not made";
    EXPECT_EQ(PeakFrequency(window->View()), "500");

    // A page loaded while a span is made cancels the span.
    QTest::keyClick(&window->Client(), Qt::Key_Minus);
    QTest::keyClick(&window->Client(), Qt::Key_2, Qt::ControlModifier);
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(252000, kPageFrames, kTotal));
}

TEST_F(Zoom, CtrlPageDownStepsByTheSpanShown)
{
    QTest::keyClick(&window->Client(), Qt::Key_Plus);
    WaitForSpan();
    QTest::keyClick(&window->Client(), Qt::Key_PageDown, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Shown(), ViewSpan(384000, 256000, kTotal));
    QTest::keyClick(&window->Client(), Qt::Key_PageUp, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Shown(), ViewSpan(128000, 256000, kTotal));
}

} // namespace

namespace {

// The strip above the picture: the whole file's average, the span marked,
// a click or a drag moving the span there.
class Overview : public Zoom {
protected:
    desktop::OverviewStrip& Strip() { return *window->findChild<desktop::OverviewStrip*>("overviewStrip"); }

    // A point of the strip at a share of the file.
    QPoint StripAt(double share)
    {
        const auto [left, right] = Strip().PlotEdges();
        return {left + static_cast<int>(std::lround(share * (right - left))), Strip().height() / 2};
    }

    bool AverageCame()
    {
        for (int i = 0; i < 200 && Strip().Average().isNull(); ++i)
            QTest::qWait(20);
        return !Strip().Average().isNull();
    }
};

TEST_F(Overview, TheStripShowsTheWholeFileAndTheSpanShown)
{
    ASSERT_TRUE(Strip().isVisible());
    ASSERT_TRUE(AverageCame());
    constexpr int kRows = desktop::OverviewStrip::kHeight;
    EXPECT_EQ(Strip().Average().size(), QSize(500, kRows));
    // The tones: 500 Hz (line 64 of 407, in row 7 of 48 from the bottom)
    // in the first columns, 1500 Hz (line 192, row 22) in the last ones.
    const QImage& average = Strip().Average();
    const QRgb quiet = average.pixel(10, kRows - 1 - 40);
    EXPECT_NE(average.pixel(10, kRows - 1 - 7), quiet);
    EXPECT_NE(average.pixel(490, kRows - 1 - 22), quiet);
    EXPECT_EQ(average.pixel(490, kRows - 1 - 7), quiet);

    const QImage strip = Strip().grab().toImage();
    const auto [left, right] = Strip().PlotEdges();
    const int markRight = left + static_cast<int>((right - left) * double(kPageFrames) / double(kTotal));
    EXPECT_EQ(strip.pixelColor(left, 10), QColor(255, 255, 0)) << "the page's left edge marked";
    EXPECT_EQ(strip.pixelColor(markRight, 10), QColor(255, 255, 0)) << "and its right edge";

    QTest::keyClick(&window->Client(), Qt::Key_F, Qt::ControlModifier);
    WaitForSpan();
    Settle();
    EXPECT_FALSE(Strip().isVisible()) << "the whole file shown needs no strip";
}

// A zoomed band is marked at its frequencies: the strip's 48 rows hold
// lines 0 to 407 (3179.7 Hz at 8000 Hz), the mark's pen of 2 runs 46 rows
// from row 1 down. 1200 Hz is 0.3774 of that, 400 Hz 0.1258.
TEST_F(Overview, TheStripMarksTheBandShown)
{
    ASSERT_TRUE(AverageCame());
    const ViewSpan span(128000, 256000, kTotal);
    window->RequestAudioSpan(span, {});
    WaitForSpan();
    const QRect classic = Strip().MarkRect();
    EXPECT_EQ(classic.top(), 1);
    EXPECT_EQ(classic.height(), 46) << "all the lines";

    window->RequestAudioSpan(span, {400.0, 1200.0});
    WaitForSpan();
    ASSERT_EQ(window->ShownBand(), (platform::FrequencyBand{400.0, 1200.0}));
    const QRect band = Strip().MarkRect();
    // The span's times under the plot, whose edges the band's axis moves.
    const auto [left, right] = Strip().PlotEdges();
    EXPECT_EQ(band.left(), left + std::lround((right - left) * double(span.First()) / double(kTotal)));
    EXPECT_EQ(band.width(), std::lround((right - left) * double(span.First() + span.Count()) / double(kTotal)) -
                                std::lround((right - left) * double(span.First()) / double(kTotal)));
    EXPECT_EQ(band.top(), 1 + 29) << "46 * (1 - 0.3774) = 28.6";
    EXPECT_EQ(band.top() + band.height(), 1 + 40) << "46 * (1 - 0.1258) = 40.2";
    const QImage strip = Strip().grab().toImage();
    const int middle = band.left() + band.width() / 2;
    EXPECT_EQ(strip.pixelColor(middle, band.top()), QColor(255, 255, 0)) << "the band's top edge";
    EXPECT_NE(strip.pixelColor(middle, 1), QColor(255, 255, 0)) << "not the strip's";

    // The analyst's own band is marked as a zoomed one is.
    ASSERT_EQ(window->SetAnalysisChoice("--fmin 400 --fmax 1200").problem, "");
    window->RequestAudioSpan(span, {});
    WaitForSpan();
    EXPECT_EQ(Strip().MarkRect().top(), band.top());
    EXPECT_EQ(Strip().MarkRect().height(), band.height());
}

TEST_F(Overview, AClickOrADragMovesTheSpanThere)
{
    ASSERT_TRUE(AverageCame());
    QTest::keyClick(&window->Client(), Qt::Key_Plus);
    WaitForSpan();
    QTest::keyClick(&window->Client(), Qt::Key_Plus);
    WaitForSpan();
    ASSERT_EQ(Shown().Count(), 128000);
    QTest::mouseClick(&Strip(), Qt::LeftButton, Qt::NoModifier, StripAt(0.5));
    WaitForSpan();
    EXPECT_NEAR(static_cast<double>(Shown().First() + 64000), kTotal / 2.0, 4000.0);
    EXPECT_EQ(PeakFrequency(window->View()), "1000");

    QTest::mousePress(&Strip(), Qt::LeftButton, Qt::NoModifier, StripAt(0.5));
    QMouseEvent drag(QEvent::MouseMove, StripAt(0.99), Strip().mapToGlobal(StripAt(0.99)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Strip(), &drag);
    QTest::mouseRelease(&Strip(), Qt::LeftButton, Qt::NoModifier, StripAt(0.99));
    WaitForSpan();
    EXPECT_EQ(Shown(), ViewSpan(kTotal - 128000, 128000, kTotal)) << "no further than the file's end";
    EXPECT_EQ(PeakFrequency(window->View()), "1500");
}

} // namespace

namespace {

// A file gone since it was opened: the zoom says why and the picture stays.
TEST_F(Zoom, AStepTheFileRefusesSaysWhyAndKeepsThePicture)
{
    std::filesystem::remove(paged);
    const QString text = TextOfBoxAfter([&] {
        QTest::keyClick(&window->Client(), Qt::Key_Plus);
        WaitForSpan();
    });
    EXPECT_TRUE(text.contains("paged.wav")) << text.toStdString();
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kTotal));
    EXPECT_EQ(window->Client().grab().toImage(), page);
}

} // namespace
