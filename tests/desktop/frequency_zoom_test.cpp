// Zooming the frequencies of an audio file's picture: Shift+wheel about the
// mouse, the Ctrl box over its frequencies as well as its times, a
// Shift+middle drag panning them, and "整个文件" and "原始大小" bringing back
// the analysis choice's own band; the rows, the cursor's frequency and the
// boxes' frequencies at a zoom, worked by hand on a tone of 1000 Hz.

#include "DesktopFixture.h"

#include "desktop/BoxGeometry.h"
#include "support/AudioFiles.h"

#include <QProcess>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

namespace {

using desktop::ViewSpan;
using platform::FrequencyBand;

// At 8000 Hz a 1024-point line is 7.8125 Hz and 1000 Hz is line 128; the
// classic rows end at line 406, 3171.875 Hz.
constexpr int kRate = 8000;
constexpr long kFrames = 1024000;
constexpr long kPageFrames = 512000;
constexpr double kLine = 7.8125;
constexpr double kTopLine = 3171.875;
constexpr double kToneHz = 1000.0;

class FrequencyZoom : public Desktop {
protected:
    void SetUp() override
    {
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kFrames, Tone(kToneHz, -6.0, kRate));
        Start();
        ASSERT_TRUE(Drop({path}));
        page = window->Client().grab().toImage();
    }

    ViewSpan Shown() const { return window->ShownSpan().value_or(ViewSpan(-1, -1, -1)); }
    platform::PictureAxes Axes() const { return window->View().BoxAxes().value_or(platform::PictureAxes{}); }

    // A point of the plot at a share of its width and a frequency.
    QPoint PlotAt(double across, double hz) const
    {
        const platform::PictureAxes axes = Axes();
        const platform::Point at = desktop::PointOf(
            axes.startSeconds + across * (axes.endSeconds - axes.startSeconds), hz, axes);
        return {at.x, at.y};
    }

    // The Hz a pixel of the plot's height spans about a frequency.
    double PixelHz() const
    {
        const platform::PictureAxes axes = Axes();
        return (axes.rowHz.back() - axes.rowHz.front()) / axes.plot.Height() * 1.01;
    }

    void ShowBand(FrequencyBand band)
    {
        ASSERT_TRUE(window->ShowAudioSpan(Shown(), band));
        Settle();
    }

    // The cursor column's rows as "复制频谱数据" gives them: (Hz, dB).
    std::vector<std::pair<double, double>> Rows() const
    {
        std::vector<std::pair<double, double>> rows;
        const QStringList lines = QString::fromStdString(window->View().SelectionText()).split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < lines.size(); ++i)
            rows.emplace_back(lines[i].section('\t', 0, 0).toDouble(), lines[i].section('\t', 1, 1).toDouble());
        return rows;
    }

    int PeakRow() const
    {
        const auto rows = Rows();
        int peak = 0;
        for (int r = 1; r < static_cast<int>(rows.size()); ++r)
            if (rows[r].second > rows[peak].second)
                peak = r;
        return peak;
    }

    const std::string path = (dir.Path() / "tone.wav").string();
    QImage page;
};

TEST_F(FrequencyZoom, ABandOf900To1100HzReadsTheToneAt1000Hz)
{
    ShowBand({900.0, 1100.0});
    EXPECT_EQ(window->ShownBand(), (FrequencyBand{900.0, 1100.0}));
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kFrames)) << "the time span stays";
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 407u);
    EXPECT_EQ(rows.front().first, 900.0);
    EXPECT_EQ(rows.back().first, 1100.0);
    const double rowHz = 200.0 / 406.0;
    // Row 203 is 900 + 203 * 200 / 406 = 1000 Hz, line 128 itself.
    EXPECT_EQ(PeakRow(), 203);
    EXPECT_NEAR(rows[203].first, kToneHz, 1e-9);
    EXPECT_GT(rows[203].second, rows[243].second + 20.0) << "the tone stands out of the band about it";

    // The cursor moved onto the peak's row reads the tone's frequency there.
    const platform::PictureAxes axes = Axes();
    EXPECT_EQ(axes.rowHz.front(), 900.0);
    EXPECT_NEAR(axes.topHz, 1100.0 + rowHz / 2.0, 1e-9);
    const auto cursorLine = [&] { return std::stoi(StateOf(*window)["m_nCursorLine"]); };
    for (int i = 0; i < 406 && cursorLine() != PeakRow(); ++i)
        QTest::keyClick(&window->Client(), cursorLine() < PeakRow() ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(cursorLine(), 203);
    EXPECT_NEAR(axes.rowHz[203], kToneHz, 1e-9);

    // A box drawn on the zoomed picture holds the frequencies under the mouse.
    QWidget& client = window->Client();
    QTest::mousePress(&client, Qt::LeftButton, Qt::ShiftModifier, PlotAt(0.2, 950.0));
    QMouseEvent move(QEvent::MouseMove, QPointF(PlotAt(0.4, 1050.0)), client.mapToGlobal(QPointF(PlotAt(0.4, 1050.0))),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&client, &move);
    QTest::mouseRelease(&client, Qt::LeftButton, Qt::ShiftModifier, PlotAt(0.4, 1050.0));
    Settle();
    ASSERT_EQ(window->Boxes().size(), 1u);
    // A point lies within a pixel of its frequency, and the pixel's own is rounded to 0.1 Hz.
    EXPECT_NEAR(window->Boxes()[0].low, 950.0, PixelHz() + 0.05);
    EXPECT_NEAR(window->Boxes()[0].high, 1050.0, PixelHz() + 0.05);
}

TEST_F(FrequencyZoom, ShiftWheelZoomsTheFrequenciesAboutTheMouse)
{
    const QPoint at = PlotAt(0.5, 1000.0);
    const double under = desktop::BandShareAt(at.y(), Axes()) * kTopLine;
    Wheel(at, 1, Qt::ShiftModifier);
    const FrequencyBand in = window->ShownBand();
    EXPECT_NEAR(in.highHz - in.lowHz, 0.8 * kTopLine, 1e-6) << "a notch to 0.8 of the height";
    EXPECT_NEAR(in.lowHz + desktop::BandShareAt(at.y(), Axes()) * (in.highHz - in.lowHz), under, 1e-6)
        << "the frequency under the mouse stays under it";
    EXPECT_NEAR(Rows()[static_cast<std::size_t>(PeakRow())].first, kToneHz, (in.highHz - in.lowHz) / 406.0);
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kFrames)) << "the time span stays";

    Wheel(at, -1, Qt::ShiftModifier);
    EXPECT_NEAR(window->ShownBand().lowHz, 0.0, 1e-6);
    EXPECT_NEAR(window->ShownBand().highHz, kTopLine, 1e-6);
}

TEST_F(FrequencyZoom, ABandStaysWithinHalfTheRateAndALine)
{
    Wheel(PlotAt(0.5, 1000.0), -30, Qt::ShiftModifier);
    EXPECT_EQ(window->ShownBand(), (FrequencyBand{0.0, kRate / 2.0})) << "out no further than 0 Hz to half the rate";
    EXPECT_EQ(Rows().back().first, 4000.0);
    // In, notch by notch about the tone as each picture shows it.
    for (int i = 0; i < 40; ++i)
        Wheel(PlotAt(0.5, 1000.0), 1, Qt::ShiftModifier);
    const FrequencyBand band = window->ShownBand();
    EXPECT_NEAR(band.highHz - band.lowHz, kLine, 1e-9) << "in no narrower than a line";
    ASSERT_LT(band.lowHz, kToneHz);
    ASSERT_GT(band.highHz, kToneHz);
    EXPECT_NEAR(Rows()[static_cast<std::size_t>(PeakRow())].first, kToneHz, kLine / 406.0);
}

TEST_F(FrequencyZoom, ACtrlBoxZoomsToItsTimesAndFrequencies)
{
    QWidget& client = window->Client();
    QTest::mousePress(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.25, 1100.0));
    QTest::mouseMove(&client, PlotAt(0.5, 1000.0));
    QTest::mouseRelease(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.75, 900.0));
    WaitForSpan();
    EXPECT_NEAR(static_cast<double>(Shown().First()), 128000.0, 2000.0);
    EXPECT_NEAR(static_cast<double>(Shown().Count()), 256000.0, 2000.0);
    EXPECT_NEAR(window->ShownBand().lowHz, 900.0, 2.0 * kTopLine / 407.0);
    EXPECT_NEAR(window->ShownBand().highHz, 1100.0, 2.0 * kTopLine / 407.0);
    EXPECT_NEAR(Rows()[static_cast<std::size_t>(PeakRow())].first, kToneHz, 200.0 / 406.0);

    // A box of no height zooms the times alone.
    const FrequencyBand band = window->ShownBand();
    QTest::mousePress(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.25, 1000.0));
    QTest::mouseRelease(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.75, 1000.0));
    WaitForSpan();
    EXPECT_EQ(window->ShownBand(), band);
    EXPECT_NEAR(static_cast<double>(Shown().Count()), 128000.0, 2000.0);

    // And one of no width the frequencies alone.
    const ViewSpan span = Shown();
    QTest::mousePress(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.5, 1050.0));
    QTest::mouseRelease(&client, Qt::LeftButton, Qt::ControlModifier, PlotAt(0.5, 950.0));
    WaitForSpan();
    EXPECT_EQ(Shown(), span);
    EXPECT_NEAR(window->ShownBand().lowHz, 950.0, 2.0 * PixelHz());
    EXPECT_NEAR(window->ShownBand().highHz, 1050.0, 2.0 * PixelHz());
}

TEST_F(FrequencyZoom, AShiftMiddleDragPansTheFrequenciesAndTimeStepsKeepThem)
{
    ShowBand({900.0, 1100.0});
    QWidget& client = window->Client();
    // Dragged up by 50 Hz of the picture: what lay 50 Hz below shows.
    QTest::mousePress(&client, Qt::MiddleButton, Qt::ShiftModifier, PlotAt(0.5, 1000.0));
    QMouseEvent drag(QEvent::MouseMove, QPointF(PlotAt(0.5, 1050.0)), client.mapToGlobal(QPointF(PlotAt(0.5, 1050.0))),
                     Qt::NoButton, Qt::MiddleButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&client, &drag);
    QTest::mouseRelease(&client, Qt::MiddleButton, Qt::ShiftModifier, PlotAt(0.5, 1050.0));
    WaitForSpan();
    EXPECT_NEAR(window->ShownBand().lowHz, 850.0, PixelHz() * 4);
    EXPECT_NEAR(window->ShownBand().highHz - window->ShownBand().lowHz, 200.0, 1e-6) << "its height kept";
    EXPECT_EQ(Shown(), ViewSpan(0, kPageFrames, kFrames)) << "the times stay";

    const FrequencyBand band = window->ShownBand();
    Wheel(PlotAt(0.5, 1000.0), 1, Qt::ControlModifier);
    EXPECT_EQ(window->ShownBand(), band) << "a zoom in time keeps the band";
    EXPECT_EQ(Shown().Count(), 409600);
    EXPECT_EQ(Rows().front().first, band.lowHz);
}

TEST_F(FrequencyZoom, WholeFileAndPageSizeBringBackTheChosenBand)
{
    ShowBand({900.0, 1100.0});
    QTest::keyClick(&window->Client(), Qt::Key_F, Qt::ControlModifier);
    WaitForSpan();
    Settle();
    EXPECT_EQ(Shown(), ViewSpan(0, kFrames, kFrames)) << "整个文件";
    EXPECT_TRUE(window->ShownBand().IsChosen());
    EXPECT_EQ(Rows()[1].first, kLine) << "the classic rows, line r in row r";
    EXPECT_EQ(Rows().back().first, kTopLine);

    ShowBand({900.0, 1100.0});
    QTest::keyClick(&window->Client(), Qt::Key_2, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(window->ShownBand().IsChosen()) << "原始大小";
    EXPECT_EQ(window->Client().grab().toImage(), page) << "the page as the drop loaded it";
}

// The same work as render's: a zoomed band's columns are those of
// --span with --fmin and --fmax, to the CSV's two decimals.
TEST_F(FrequencyZoom, ABandIsRendersSpanOverThoseFrequencies)
{
    ShowBand({900.0, 1100.0});
    const std::string csv = (dir.Path() / "band.csv").string();
    QProcess render;
    render.start(PEL_CLI_PATH, {"render", QString::fromStdString(path), "--span", "0,64", "--fmin", "900", "--fmax",
                                "1100", "--csv", QString::fromStdString(csv), "-o",
                                QString::fromStdString((dir.Path() / "band.bmp").string())});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    std::ifstream table(csv);
    std::string line;
    const int column = std::stoi(StateOf(*window)["m_nCursorCol"]);
    for (int i = 0; i <= column + 1 && std::getline(table, line); ++i) {
    }
    const QStringList cells = QString::fromStdString(line).trimmed().split(',');
    ASSERT_EQ(cells.size(), 408);
    const QStringList rows = QString::fromStdString(window->View().SelectionText()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 408);
    for (int r = 0; r < 407; ++r)
        EXPECT_EQ(rows[r + 1].section('\t', 1, 1), cells[r + 1]) << "row " << r;
}

// On a log axis a notch keeps 0.8 of the band's decades, and steps in
// time keep the chosen scale's rows.
TEST_F(FrequencyZoom, ALogAxisZoomsByRatios)
{
    ASSERT_EQ(window->SetAnalysisChoice("--scale log").problem, "");
    EXPECT_EQ(Rows().front().first, 20.0);
    EXPECT_EQ(Rows().back().first, kTopLine);
    const QPoint at = PlotAt(0.5, 1000.0);
    const double share = desktop::BandShareAt(at.y(), Axes());
    const double under = 20.0 * std::pow(kTopLine / 20.0, share);
    Wheel(at, 1, Qt::ShiftModifier);
    const FrequencyBand band = window->ShownBand();
    EXPECT_NEAR(std::log(band.highHz / band.lowHz), 0.8 * std::log(kTopLine / 20.0), 1e-9);
    EXPECT_NEAR(band.lowHz * std::pow(band.highHz / band.lowHz, share), under, 1e-6 * under)
        << "the frequency under the mouse stays under it";
    EXPECT_NEAR(Rows()[static_cast<std::size_t>(PeakRow())].first / kToneHz, 1.0,
                std::pow(band.highHz / band.lowHz, 1.0 / 406.0) - 1.0);

    Wheel(at, 1, Qt::ControlModifier);
    EXPECT_EQ(Shown().Count(), 409600);
    EXPECT_EQ(window->ShownBand(), band);
    const auto rows = Rows();
    EXPECT_NEAR(rows[1].first / rows[0].first, rows[406].first / rows[405].first, 1e-9) << "rows in a geometric series";
    EXPECT_NEAR(rows[static_cast<std::size_t>(PeakRow())].first / kToneHz, 1.0,
                std::pow(band.highHz / band.lowHz, 1.0 / 406.0) - 1.0)
        << "the span's columns made in those rows";
}

// A span zoomed to in time is analysed with the analyst's choice, as the
// page was, and a new choice makes the span shown again with it.
TEST_F(FrequencyZoom, AZoomInTimeKeepsTheAnalysisChoice)
{
    ASSERT_EQ(window->SetAnalysisChoice("--scale log --fmin 500 --fmax 2000").problem, "");
    Wheel(PlotAt(0.5, 1000.0), 1, Qt::ControlModifier);
    ASSERT_EQ(Shown().Count(), 409600);
    EXPECT_TRUE(window->ShownBand().IsChosen());
    const double rowRatio = std::pow(4.0, 1.0 / 406.0);
    EXPECT_EQ(Rows().front().first, 500.0);
    EXPECT_EQ(Rows().back().first, 2000.0);
    EXPECT_NEAR(Rows()[static_cast<std::size_t>(PeakRow())].first / kToneHz, 1.0, rowRatio - 1.0);

    ASSERT_EQ(window->SetAnalysisChoice("--fmin 800 --fmax 1200").problem, "");
    EXPECT_EQ(Shown().Count(), 409600) << "the span stays";
    EXPECT_EQ(Rows().front().first, 800.0);
    EXPECT_EQ(PeakRow(), 203) << "1000 Hz in the middle row of 800 to 1200 Hz";

    // The whole file's columns sum up many frames each, and take a choice too.
    QTest::keyClick(&window->Client(), Qt::Key_F, Qt::ControlModifier);
    WaitForSpan();
    Settle();
    ASSERT_EQ(window->SetAnalysisChoice("--fmin 900 --fmax 1100").problem, "");
    EXPECT_EQ(Shown(), ViewSpan(0, kFrames, kFrames));
    EXPECT_EQ(Rows().front().first, 900.0);
    EXPECT_EQ(PeakRow(), 203);
}

// The bar beside the picture while the frequencies are zoomed: the whole
// range 0 Hz to half the rate, a band's height a page, the top at the top.
TEST_F(FrequencyZoom, TheBandBarPansTheFrequencies)
{
    QScrollBar& bar = *window->findChild<QScrollBar*>("bandBar");
    EXPECT_FALSE(bar.isVisibleTo(window)) << "not before a frequency zoom";
    ShowBand({900.0, 1100.0});
    ASSERT_TRUE(bar.isVisibleTo(window));
    // 4.5 heights below 900 Hz, 14.5 above 1100 Hz up to 4000 Hz.
    EXPECT_EQ(bar.maximum(), 19000);
    EXPECT_EQ(bar.pageStep(), 1000);
    EXPECT_EQ(bar.value(), 14500);
    bar.setValue(14000);
    WaitForSpan();
    EXPECT_NEAR(window->ShownBand().lowHz, 1000.0, 1e-9) << "up by half a height";
    EXPECT_NEAR(window->ShownBand().highHz, 1200.0, 1e-9);
    EXPECT_EQ(bar.value(), 14000);
    bar.setValue(0);
    WaitForSpan();
    EXPECT_EQ(window->ShownBand(), (FrequencyBand{3800.0, 4000.0})) << "at the top, half the rate";
    QTest::keyClick(&window->Client(), Qt::Key_F, Qt::ControlModifier);
    WaitForSpan();
    Settle();
    EXPECT_FALSE(bar.isVisibleTo(window));
}

// Boxes are measured on the picture shown: within a band zoomed to they
// are, reaching out of it they are listed with the reason, and wholly
// outside it they are not drawn either.
TEST_F(FrequencyZoom, BoxesAreMeasuredOnTheBandShown)
{
    window->SetBoxes({{10.0, 20.0, 800.0, 1200.0, {}}}, false);
    Settle();
    ASSERT_EQ(window->MeasuredBoxes().problems.size(), 1u);
    EXPECT_EQ(window->MeasuredBoxes().problems[0], "");
    ShowBand({900.0, 1100.0});
    EXPECT_NE(window->MeasuredBoxes().problems[0], "") << "it reaches beyond the band shown";
    ShowBand({700.0, 1300.0});
    EXPECT_EQ(window->MeasuredBoxes().problems[0], "");
    ShowBand({2000.0, 3000.0});
    EXPECT_NE(window->MeasuredBoxes().problems[0], "");
    const QImage withBox = window->Client().grab().toImage();
    window->DeleteBoxes({0});
    Settle();
    EXPECT_EQ(window->Client().grab().toImage(), withBox) << "a box below the band is not drawn at its edge";
}

} // namespace
