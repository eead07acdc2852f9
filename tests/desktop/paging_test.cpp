// Paging through an audio file longer than one analysis window: "上一页"
// and "下一页" on the host's bar and on Ctrl+PageUp / Ctrl+PageDown, the
// start typed in seconds, the page pane, and the greying while a run goes.

#include "DesktopFixture.h"
#include "PagedAudio.h"

#include "desktop/AudioPages.h"
#include "host/CommandIds.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// What the paging shows of the active window.
struct PagingSeen {
    QString pane;
    bool previous = false;   // the buttons on the bar, enabled
    bool next = false;
    bool start = false;      // the start box, enabled
    double startValue = 0.0;
    QString peak;            // the cursor column's strongest line, in Hz

    bool operator==(const PagingSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PagingSeen& s)
{
    return out << '"' << s.pane.toStdString() << "\" previous " << s.previous << " next " << s.next
               << " start " << s.start << ' ' << s.startValue << " peak " << s.peak.toStdString();
}

class Paging : public Desktop {
protected:
    Paging() { WritePagedTones(paged); }

    QWidget& Button(QAction& action) { return *main->HostBar().widgetForAction(&action); }
    void Click(QAction& action) { QTest::mouseClick(&Button(action), Qt::LeftButton); Settle(); }

    PagingSeen Seen()
    {
        return {main->PagePaneText(),
                Button(main->PreviousPageAction()).isEnabled(),
                Button(main->NextPageAction()).isEnabled(),
                main->PageStartBox().isEnabled(),
                main->PageStartBox().value(),
                PeakFrequency(window->View())};
    }

    // The start typed into the box and Enter pressed, as a user does.
    void TypeStart(const QString& seconds)
    {
        QDoubleSpinBox& box = main->PageStartBox();
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, seconds);
        QTest::keyClick(&box, Qt::Key_Return);
        Settle();
    }

    QImage Picture() { return window->Client().grab().toImage(); }

    // A record of one page of silence at 8000 Hz in the folder "data";
    // the path of its parameter file.
    std::string WriteSilentRecord(const std::string& baseName)
    {
        const std::filesystem::path data = dir.Path() / "data";
        std::filesystem::create_directory(data);
        std::ofstream(data / (baseName + ".tsp"), std::ios::binary)
            << "8000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
        std::ofstream(data / (baseName + ".sts"), std::ios::binary) << std::string(2 * kPageFrames, '\0');
        return (data / (baseName + ".tsp")).string();
    }

    const std::string paged = (dir.Path() / "paged.wav").string();
};

constexpr char kPage1[] = "paged.wav  第 1/3 页  00:00.00–01:04.00 / 02:17.50";
constexpr char kPage2[] = "paged.wav  第 2/3 页  01:04.00–02:08.00 / 02:17.50";
// The last page ends at the file's end: 64 s like every page.
constexpr char kPage3[] = "paged.wav  第 3/3 页  01:13.50–02:17.50 / 02:17.50";

TEST_F(Paging, BeforeAnAudioFileNothingPagesAndThePaneIsEmpty)
{
    Start();
    EXPECT_EQ(Seen(), (PagingSeen{"", false, false, false, 0.0, ""}));
    QTest::keyClick(&window->Client(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(StateOf(*window).at("m_nDataState"), "140");
}

// Forward to the last page and back: each page shows its own tone and
// where it lies; "上一页" is greyed on the first page, "下一页" on the
// last; back on the first page the picture is the one the drop gave.
TEST_F(Paging, TheButtonsPageForwardAndBackThroughTheFile)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    const QImage first = Picture();

    struct Step {
        const char* name;
        QAction* press;
        PagingSeen seen;
    };
    const Step steps[] = {
        {"下一页 to the second page", &main->NextPageAction(), {kPage2, true, true, true, 64.0, "1000"}},
        {"下一页 to the last page", &main->NextPageAction(), {kPage3, true, false, true, 73.5, "1500"}},
        {"下一页 greyed on the last page", &main->NextPageAction(), {kPage3, true, false, true, 73.5, "1500"}},
        {"上一页 to the second page", &main->PreviousPageAction(), {kPage2, true, true, true, 64.0, "1000"}},
        {"上一页 to the first page", &main->PreviousPageAction(), {kPage1, false, true, true, 0.0, "500"}},
        {"上一页 greyed on the first page", &main->PreviousPageAction(), {kPage1, false, true, true, 0.0, "500"}},
    };
    ASSERT_EQ(Seen(), (PagingSeen{kPage1, false, true, true, 0.0, "500"}));
    QImage before = first;
    QString pane = kPage1;
    for (const Step& step : steps) {
        Click(*step.press);
        EXPECT_EQ(Seen(), step.seen) << step.name;
        EXPECT_EQ(Picture() != before, step.seen.pane != pane) << step.name;
        before = Picture();
        pane = step.seen.pane;
    }
    EXPECT_EQ(Picture(), first);
}

// Ctrl+PageUp and Ctrl+PageDown page and leave the cursor where it is;
// PageUp and PageDown alone stay the view's keys and move the cursor.
TEST_F(Paging, CtrlPageKeysPageAndThePlainKeysMoveTheCursor)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    QWidget& client = window->Client();
    client.setFocus();
    const auto cursor = [&] {
        const auto state = StateOf(*window);
        return std::pair{std::stoi(state.at("m_nCursorCol")), std::stoi(state.at("m_nCursorLine"))};
    };
    const auto [col, line] = cursor();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&client, key, modifiers);
        Settle();
        return Seen().pane;
    };

    EXPECT_EQ(press(Qt::Key_PageDown, Qt::ControlModifier), kPage2);
    EXPECT_EQ(press(Qt::Key_PageDown, Qt::ControlModifier), kPage3);
    EXPECT_EQ(press(Qt::Key_PageUp, Qt::ControlModifier), kPage2);
    EXPECT_EQ(cursor(), std::pair(col, line));

    EXPECT_EQ(press(Qt::Key_PageUp, Qt::NoModifier), kPage2);
    EXPECT_EQ(cursor(), std::pair(col + 1, line + 1));
    EXPECT_EQ(press(Qt::Key_PageDown, Qt::NoModifier), kPage2);
    EXPECT_EQ(cursor(), std::pair(col + 2, line));
}

// A start typed in shows the stretch from there, on the page it starts in;
// the pages go on a window from it, not past the last page, and the view's
// keys are the view's again.
TEST_F(Paging, ATypedStartShowsTheStretchFromThere)
{
    Start();
    ASSERT_TRUE(Drop({paged}));

    TypeStart("40");
    EXPECT_EQ(Seen(), (PagingSeen{"paged.wav  第 1/3 页  00:40.00–01:44.00 / 02:17.50", true, true, true, 40.0,
                                  "1000"}));
    EXPECT_EQ(main->statusBar()->currentMessage(), "");
    EXPECT_TRUE(window->Client().hasFocus());

    Click(main->NextPageAction());
    EXPECT_EQ(Seen(), (PagingSeen{kPage3, true, false, true, 73.5, "1500"}));
    Click(main->PreviousPageAction());
    EXPECT_EQ(Seen(), (PagingSeen{kPage2, true, true, true, 64.0, "1000"}));
    Click(main->PreviousPageAction());
    EXPECT_EQ(Seen(), (PagingSeen{kPage1, false, true, true, 0.0, "500"}));
}

// A start past the last page's is taken whole as it is typed, shows the
// last page (a window ending at the file's end, never a stretched rest),
// and the status bar says where it went; the last page's start as the box
// shows it is the last page.
TEST_F(Paging, AStartPastTheLastPageShowsTheLastPageAndSaysSo)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    const PagingSeen last{kPage3, true, false, true, 73.5, "1500"};
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"100", "起始 100.00 秒在最后一页之后：最后一页从 73.50 秒起"},
        {"1000", "起始 1000.00 秒在最后一页之后：最后一页从 73.50 秒起"},
        {"137.5", "起始 137.50 秒在最后一页之后：最后一页从 73.50 秒起"},
    };
    for (const Case& c : cases) {
        TypeStart("0");
        main->statusBar()->clearMessage();
        TypeStart(c.typed);
        EXPECT_EQ(Seen(), last) << c.typed;
        EXPECT_EQ(main->statusBar()->currentMessage(), c.message) << c.typed;
    }
    TypeStart("0");
    main->statusBar()->clearMessage();
    TypeStart("73.5");
    EXPECT_EQ(Seen(), last);
    EXPECT_EQ(main->statusBar()->currentMessage(), "");
}

// A page that cannot be read says why, and the window keeps the page it
// showed, picture and pages both.
TEST_F(Paging, APageThatCannotBeReadChangesNothing)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    const QImage picture = Picture();
    std::filesystem::remove(paged);

    const QString text = TextOfBoxAfter([&] { Click(main->NextPageAction()); });

    EXPECT_TRUE(text.contains("找不到音频文件")) << text.toStdString();
    EXPECT_EQ(Seen(), (PagingSeen{kPage1, false, true, true, 0.0, "500"}));
    EXPECT_EQ(Picture(), picture);
}

// Each window pages through its own file; the bar and the pane follow the
// active window.
TEST_F(Paging, TheBarFollowsTheActiveWindow)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    Click(main->NextPageAction());
    desktop::AnalysisWindow* first = window;
    const std::string shortFile = (dir.Path() / "short.wav").string();
    WriteAudioFile(shortFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kPagedRate, 1, 2 * kPagedRate,
                   Tone(1000.0, -6.0, kPagedRate));
    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_EQ(Seen(), (PagingSeen{"", false, false, false, 0.0, ""}));

    ASSERT_TRUE(Drop({shortFile}));
    EXPECT_EQ(Seen(), (PagingSeen{"short.wav  第 1/1 页  00:00.00–00:02.00 / 00:02.00", false, false, true, 0.0,
                                  "1000"}));

    main->MdiArea().setActiveSubWindow(first);
    window = first;
    Settle();
    EXPECT_EQ(Seen(), (PagingSeen{kPage2, true, true, true, 64.0, "1000"}));
}

// A record loaded over the file's picture, by "调入" or dropped, ends its
// pages: the pager and the pane are empty. A "调入" that is refused keeps
// them, picture and pages both.
TEST_F(Paging, ARecordLoadedOverTheFileEndsItsPages)
{
    Start();
    const std::string record = WriteSilentRecord("Fan7#2");
    const auto pagerEmpty = [&](const char* step) {
        EXPECT_EQ(Seen().pane, "") << step;
        EXPECT_FALSE(Seen().previous || Seen().next || Seen().start) << step;
        EXPECT_EQ(window->Pages(), nullptr) << step;
        EXPECT_FALSE(window->ShowsAudio()) << step;
    };
    ASSERT_TRUE(Drop({paged}));
    Click(main->NextPageAction());

    // The settings name the record "ABC1#1", which is not there.
    const QString refused = TextOfBoxAfter([&] { main->DispatchCommand(cmd::kLoadRecord); Settle(); });
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(Seen(), (PagingSeen{kPage2, true, true, true, 64.0, "1000"}));
    EXPECT_TRUE(window->ShowsAudio());

    ASSERT_TRUE(Drop({record}));
    pagerEmpty("dropped");

    // The settings now name the record dropped.
    ASSERT_TRUE(Drop({paged}));
    ASSERT_EQ(Seen().pane, kPage1);
    main->DispatchCommand(cmd::kLoadRecord);
    Settle();
    EXPECT_EQ(StateOf(*window).at("m_nDataState"), "141");
    pagerEmpty("调入");
    Click(main->NextPageAction());
    pagerEmpty("下一页 after 调入");
}

class PagingDuringARun : public Paging {
protected:
    // Runs "进行分析"; after 400 ms it records what the paging shows and
    // presses Ctrl+PageDown, 300 ms later a click on the plot stops the run.
    PagingSeen RunAndClick(bool* contextEnabled)
    {
        PagingSeen seen;
        QTimer::singleShot(400, main.get(), [&] {
            seen = Seen();
            *contextEnabled = false;
            for (QAction* action : window->Client().actions())
                if (action == &main->PreviousPageAction() || action == &main->NextPageAction())
                    *contextEnabled = *contextEnabled || action->isEnabled();
            QTest::keyClick(&window->Client(), Qt::Key_PageDown, Qt::ControlModifier);
            seen.pane = main->PagePaneText();
        });
        QTimer::singleShot(700, main.get(), [&] {
            QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
        });
        main->DispatchCommand(cmd::kAnalysis);
        Settle();
        return seen;
    }
};

// While a run goes every paging control is greyed and the keys do nothing;
// afterwards they page again, from the page the window showed before.
TEST_F(PagingDuringARun, GreysThePagingControls)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    Click(main->NextPageAction());
    bool contextEnabled = true;

    const PagingSeen during = RunAndClick(&contextEnabled);

    EXPECT_FALSE(during.previous);
    EXPECT_FALSE(during.next);
    EXPECT_FALSE(during.start);
    EXPECT_FALSE(contextEnabled);
    EXPECT_EQ(during.pane, kPage2);
    const PagingSeen after = Seen();
    EXPECT_EQ(after.pane, kPage2);
    EXPECT_TRUE(after.previous && after.next && after.start);
}

// Paging replaces a run's picture as a drop of the file would: the window
// then shows exactly what another window shows that went to that page.
TEST_F(PagingDuringARun, ARunsPictureIsReplacedAsByADrop)
{
    Start();
    ASSERT_TRUE(Drop({paged}));
    Click(main->NextPageAction());
    bool contextEnabled = true;
    RunAndClick(&contextEnabled);
    desktop::AnalysisWindow* ran = window;
    Click(main->NextPageAction());

    window = main->OpenAnalysisWindow();
    ASSERT_NE(window, nullptr);
    window->resize(ran->size());
    ASSERT_TRUE(Drop({paged}));
    Click(main->NextPageAction());
    Click(main->NextPageAction());

    EXPECT_EQ(StateOf(*ran), StateOf(*window));
    EXPECT_EQ(ran->Client().grab().toImage(), Picture());
    EXPECT_EQ(Seen().pane, kPage3);
}

} // namespace

namespace {

using desktop::AudioPages;
using desktop::ClockText;

TEST(ClockText, MinutesAndSecondsToTheHundredthWithHoursFromAnHourOn)
{
    const std::pair<double, QString> cases[] = {
        {0.0, "00:00.00"},      {10.24, "00:10.24"},   {11.609977, "00:11.61"},
        {59.999, "01:00.00"},   {123.0, "02:03.00"},   {3599.994, "59:59.99"},
        {3600.0, "1:00:00.00"}, {3723.5, "1:02:03.50"}, {36000.0, "10:00:00.00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ClockText(seconds), text) << seconds;
}

TEST(AudioPages, CountPagesFromTheFilesStartAndStepAWindowFromTheStretch)
{
    struct Case {
        const char* name;
        std::int64_t first, frames, total;
        std::int64_t page, pages;
        bool previous, next;
        double previousStart, nextStart, lastStart;
    };
    // 1000 frames a window at 100 Hz: 10 s.
    // The next start stops at the last page's, a window before the end.
    const Case cases[] = {
        {"one frame", 0, 1, 1, 1, 1, false, false, 0.0, 0.0, 0.0},
        {"exactly one window", 0, 1000, 1000, 1, 1, false, false, 0.0, 0.0, 0.0},
        {"a frame more than a window", 0, 1000, 1001, 1, 2, false, true, 0.0, 0.01, 0.01},
        {"the last page, all but one frame the first's", 1, 1000, 1001, 2, 2, true, false, 0.0, 0.01, 0.01},
        {"from within the second page", 1500, 1000, 3000, 2, 3, true, true, 5.0, 20.0, 20.0},
        {"from within the first page", 300, 1000, 3000, 1, 3, true, true, 0.0, 13.0, 20.0},
        {"the last of whole pages", 2000, 1000, 3000, 3, 3, true, false, 10.0, 20.0, 20.0},
        {"the last page, half the one before", 1500, 1000, 2500, 3, 3, true, false, 10.0, 15.0, 15.0},
    };
    for (const Case& c : cases) {
        const AudioPages pages("a.wav", 0, {100.0, 1, c.first, c.frames, 1000, c.total});
        EXPECT_EQ(pages.LastStart(), c.lastStart) << c.name;
        EXPECT_EQ(pages.Page(), c.page) << c.name;
        EXPECT_EQ(pages.PageCount(), c.pages) << c.name;
        EXPECT_EQ(pages.HasPrevious(), c.previous) << c.name;
        EXPECT_EQ(pages.HasNext(), c.next) << c.name;
        EXPECT_EQ(pages.PreviousStart(), c.previousStart) << c.name;
        EXPECT_EQ(pages.NextStart(), c.nextStart) << c.name;
    }
}

TEST(AudioPages, TextNamesTheFileAsItIsAndTheClockTimes)
{
    const AudioPages pages("/data/take %2.wav", 0, {50000.0, 2, 1024000, 512000, 512000, 6150000});
    EXPECT_EQ(pages.Text("%1  第 %2/%3 页  %4–%5 / %6"), "take %2.wav  第 3/13 页  00:20.48–00:30.72 / 02:03.00");
}

} // namespace
