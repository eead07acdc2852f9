// Analysis windows in the main window: placement, title, presentation of
// the surface, keys and clicks, resizing, and closing.

#include "DesktopFixture.h"
#include "RoutedDesktop.h"

#include "desktop/Images.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <utility>

namespace {

using desktop::AnalysisWindow;

// The surface as the widget shows it on the screen, pixel for pixel.
QImage Presented(AnalysisWindow& w)
{
    // grab() makes the widget render itself, so this goes through its own paint code; the fixed
    // 32-bit format lets pixels be compared as plain RGB values.
    return w.Client().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the image shows the surface exactly (the unused top byte aside).
::testing::AssertionResult ShowsSurface(const QImage& image, const platform::Bitmap& surface)
{
    // Sizes are compared first because the loop reads both images by the surface's coordinates and
    // would otherwise run outside a smaller image.
    if (image.width() != surface.Width() || image.height() != surface.Height())
        return ::testing::AssertionFailure() << "image " << image.width() << "x" << image.height()
                                             << ", surface " << surface.Width() << "x" << surface.Height();
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != surface.At(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

TEST_F(Desktop, TheFirstWindowFillsTheMdiAreaWithTheFramesTitle)
{
    Start();
    ASSERT_EQ(main->AnalysisWindows().size(), 1u);
    EXPECT_EQ(window->geometry(), main->MdiArea().viewport()->rect());
    EXPECT_EQ(window->windowTitle(), "语图分析(睿析1.23)");
    EXPECT_EQ(main->ActiveAnalysisWindow(), window);
    // The view's construction wrote pane 1; pane 0 is the host's.
    EXPECT_EQ(main->PaneText(1), "语图分析");
    EXPECT_EQ(main->PaneText(0), "就绪");
}

TEST_F(Desktop, TheTitleFollowsTheDeviceCode)
{
    // The code is in hundredths: 653 is shown as 6.53.
    Start(0, 653);
    EXPECT_EQ(window->windowTitle(), "语图分析(睿析6.53)");
}

// Each analysis window's title names what it shows after the frame's
// title, and the main window's names what the active one shows: an audio
// file by its file's name, a record by its files' name; a run names
// nothing. Two windows of two files are told apart.
TEST_F(Desktop, TitlesNameTheFileOrRecordShown)
{
    Start();
    const std::filesystem::path data = dir.Path() / "data";
    std::filesystem::create_directory(data);
    // The record is a pair of files with one stem, and the title shows that stem without either
    // extension.
    std::ofstream(data / "Fan7#2.tsp", std::ios::binary) << "8000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
    std::ofstream(data / "Fan7#2.sts", std::ios::binary) << std::string(1024000, '\x10');
    const std::string take = (dir.Path() / "take 1.wav").string();
    const std::string other = (dir.Path() / "other.flac").string();
    WriteAudioFile(take, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000, Tone(1000.0, -6.0, 8000));
    WriteAudioFile(other, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 8000, Tone(500.0, -6.0, 8000));
    // Reads window and main anew at each call, so once window is pointed at the second analysis
    // window below, the same lambda reports that one.
    const auto titles = [&] { return std::pair{window->windowTitle(), main->windowTitle()}; };
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23)"), QString("语图分析")));

    ASSERT_TRUE(Drop({take}));
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23) - take 1.wav"), QString("语图分析 - take 1.wav")));
    ASSERT_TRUE(Drop({(data / "Fan7#2.tsp").string()}));
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23) - Fan7#2"), QString("语图分析 - Fan7#2")));
    // The click is scheduled before the command so that it can arrive while the dispatch is still
    // running. Passing main as the context drops the timer if the main window is gone first.
    QTimer::singleShot(300, main.get(), [&] {
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    Settle();
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23)"), QString("语图分析")));

    ASSERT_TRUE(Drop({take}));
    AnalysisWindow* first = window;
    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23)"), QString("语图分析")));
    ASSERT_TRUE(Drop({other}));
    EXPECT_EQ(titles(), std::pair(QString("语图分析(睿析1.23) - other.flac"), QString("语图分析 - other.flac")));
    // window still points at the second one, so the first is checked through its own pointer. It
    // has kept its title, while the main window's switches from other.flac back to take 1.wav.
    main->MdiArea().setActiveSubWindow(first);
    Settle();
    EXPECT_EQ(first->windowTitle(), "语图分析(睿析1.23) - take 1.wav");
    EXPECT_EQ(main->windowTitle(), "语图分析 - take 1.wav");
}

TEST_F(Desktop, TheSurfaceIsTheClientSizeAndShownPixelExact)
{
    Start();
    const platform::Rect client = window->Surface().GetClientRect();
    EXPECT_EQ(client.Width(), window->Client().width());
    EXPECT_EQ(client.Height(), window->Client().height());
    EXPECT_FALSE(window->Surface().NeedsPaint());
    EXPECT_TRUE(ShowsSurface(Presented(*window), window->Surface().Surface()));
}

TEST_F(Desktop, ResizingTheWindowResizesTheSurfaceAndRepaintsIt)
{
    Start();
    window->resize(400, 300);
    Settle();
    EXPECT_EQ(window->Surface().GetClientRect().Width(), window->Client().width());
    EXPECT_EQ(window->Surface().GetClientRect().Height(), window->Client().height());
    // The resize sets the outer size, frame included, so the client area has to come out narrower
    // than 400; the surface must follow the client and not the window.
    EXPECT_LT(window->Client().width(), 400);
    EXPECT_FALSE(window->Surface().NeedsPaint());
    EXPECT_TRUE(ShowsSurface(Presented(*window), window->Surface().Surface()));
}

// One key and the cursor position expected after a single press. Lines count upwards: Up goes from
// 203 to 204. PageUp, PageDown, Home and End move diagonally, a column and a line at once: Home is
// left and up, giving 249 and 204.
struct KeyCase {
    const char* name;
    Qt::Key key;
    int column;   // the cursor starts at column 250, line 203
    int line;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class CursorKeys : public Desktop, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CursorKeys, MoveTheViewsCursor)
{
    Start();
    QTest::keyClick(&window->Client(), GetParam().key);
    // The state is read as text keyed by member name, hence to_string; at() throws if a name is
    // absent instead of yielding an empty value.
    const auto state = StateOf(*window);
    EXPECT_EQ(state.at("m_nCursorCol"), std::to_string(GetParam().column));
    EXPECT_EQ(state.at("m_nCursorLine"), std::to_string(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Keys, CursorKeys,
                         ::testing::Values(KeyCase{"Right", Qt::Key_Right, 251, 203},
                                           KeyCase{"Left", Qt::Key_Left, 249, 203},
                                           KeyCase{"Up", Qt::Key_Up, 250, 204},
                                           KeyCase{"Down", Qt::Key_Down, 250, 202},
                                           KeyCase{"PageUp", Qt::Key_PageUp, 251, 204},
                                           KeyCase{"PageDown", Qt::Key_PageDown, 251, 202},
                                           KeyCase{"Home", Qt::Key_Home, 249, 204},
                                           KeyCase{"End", Qt::Key_End, 249, 202},
                                           KeyCase{"OtherKeysLeaveIt", Qt::Key_Space, 250, 203}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RoutedDesktop, AKeyDrawnOutsideOfPaintIsPresentedAtOnce)
{
    StartRecording();
    // The view must have painted before the key is sent, or there would be no background for the
    // mark to stand out from.
    ASSERT_GT(log->paints, 0);
    QTest::keyClick(&window->Client(), Qt::Key_F9);
    // Qt's key arrives as the Windows virtual key code, 0x78 for F9. The mark is expected in the
    // column of that number, 120, while its neighbour 119 keeps the colour of the earlier paint.
    ASSERT_EQ(log->keys, std::vector<unsigned>{0x78});
    Settle();
    const QImage shown = Presented(*window);
    EXPECT_EQ(shown.pixel(0x78, 0) & 0xFFFFFF, RecordingView::kMarkerColour);
    EXPECT_EQ(shown.pixel(0x77, 0) & 0xFFFFFF, RecordingView::kPaintColour);
}

TEST_F(RoutedDesktop, ALeftClickArrivesInClientCoordinatesWithItsFlags)
{
    StartRecording();
    QTest::mouseClick(&window->Client(), Qt::LeftButton, Qt::NoModifier, QPoint(37, 52));
    QTest::mouseClick(&window->Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    QTest::mouseClick(&window->Client(), Qt::RightButton, Qt::NoModifier, QPoint(8, 9));
    using Click = std::pair<unsigned, platform::Point>;
    // The flags are the Windows mouse key bits: 0x0001 for the left button, plus 0x0004 for Shift,
    // which gives 0x0005. The right click must add no entry, so two remain.
    EXPECT_EQ(log->clicks, (std::vector<Click>{{0x0001, {37, 52}}, {0x0005, {5, 6}}}));
}

TEST_F(RoutedDesktop, ClosingTheWindowDestroysItsView)
{
    StartRecording();
    window->close();
    Settle();
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_EQ(log->destroyed, 1);
}

TEST_F(RoutedDesktop, AWindowClosedInsideItsHandlerClosesWhenTheHandlerReturns)
{
    // Starts as true so that a handler that did not run fails the check below. Inside the handler
    // close() must answer false, because destroying the view there would pull it from under the
    // running code; the window goes in the events that Settle processes after the dispatch.
    bool closedInside = true;
    StartRecording({cmd::kSaveBitmap}, [&](int) { closedInside = window->close(); });
    main->DispatchCommand(cmd::kSaveBitmap);
    EXPECT_FALSE(closedInside);
    Settle();
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_EQ(log->destroyed, 1);
}

TEST_F(RoutedDesktop, QuittingInsideAHandlerWaitsForItThenClosesEverything)
{
    StartRecording({cmd::kSaveBitmap}, [&](int) { main->close(); });
    main->DispatchCommand(cmd::kSaveBitmap);
    // Read before Settle: the handler has returned, yet the view is still there, since quitting is
    // completed by events processed later.
    EXPECT_EQ(log->destroyed, 0);
    Settle();
    Settle();
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(Desktop, ClosingAWindowWritesItsSettingsFile)
{
    Start();
    // Checked beforehand so that the file found at the end must come from the close and not from
    // opening the window.
    ASSERT_FALSE(std::filesystem::exists("pel.dat"));
    window->close();
    Settle();
    EXPECT_TRUE(main->AnalysisWindows().empty());
    EXPECT_TRUE(std::filesystem::exists("pel.dat"));
}

} // namespace
