// Zoomed spans made in tiles of columns: the tiles kept for the spans shown
// before, the cache's bound and its invalidation, a newer request stopping
// an older one, and the picture filling in as the tiles come.

#include "DesktopFixture.h"
#include "PagedAudio.h"

#include "desktop/OverviewStrip.h"
#include "desktop/SpanMaker.h"
#include "desktop/TileCache.h"
#include "desktop/TileMaker.h"
#include "platform/media/AudioFile.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include <atomic>
#include <filesystem>
#include <latch>
#include <numbers>

namespace {

using desktop::TileCache;
using desktop::ViewSpan;

// A tile of a given size, or a failed one.
class FakeTile : public platform::MadeTile {
public:
    FakeTile(std::size_t bytes, bool failed = false) : m_bytes(bytes), m_failed(failed) {}
    std::size_t Bytes() const override { return m_bytes; }
    bool Failed() const override { return m_failed; }

private:
    std::size_t m_bytes;
    bool m_failed;
};

platform::ColumnTile TileAt(std::int64_t first)
{
    return {.first = first, .hop = 100, .columns = 50, .lastLength = 100};
}

const TileCache::Context kFile{"/a.wav", 1000, 5, ""};

TEST(TileCache, KeepsWithinItsBoundAndDropsTheLeastRecentlyUsedFirst)
{
    TileCache cache(1000);
    cache.Depend(kFile);
    cache.Keep(TileAt(0), std::make_shared<FakeTile>(300));
    cache.Keep(TileAt(5000), std::make_shared<FakeTile>(300));
    cache.Keep(TileAt(10000), std::make_shared<FakeTile>(300));
    ASSERT_NE(cache.Find(TileAt(0)), nullptr) << "now the most recently used";
    cache.Keep(TileAt(15000), std::make_shared<FakeTile>(300));
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Bytes(), 900u);
    EXPECT_EQ(cache.Find(TileAt(5000)), nullptr) << "the least recently used went";
    EXPECT_NE(cache.Find(TileAt(0)), nullptr);
    EXPECT_NE(cache.Find(TileAt(10000)), nullptr);
    EXPECT_NE(cache.Find(TileAt(15000)), nullptr);

    cache.Keep(TileAt(20000), std::make_shared<FakeTile>(2000));
    EXPECT_EQ(cache.Count(), 0) << "a tile above the bound is not kept, nor what it pushed out";
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(TileCache, AnotherContextDropsEverythingAndAFailedTileIsNotKept)
{
    struct Case {
        const char* name;
        TileCache::Context context;
        bool kept;
    };
    const Case cases[] = {
        {"the same file and choice", kFile, true},
        {"another file", {"/b.wav", 1000, 5, ""}, false},
        {"the file written again", {"/a.wav", 1000, 6, ""}, false},
        {"the file of another size", {"/a.wav", 2000, 5, ""}, false},
        {"the file gone", {"/a.wav", -1, 0, ""}, false},
        {"another analysis choice", {"/a.wav", 1000, 5, "--fft 4096"}, false},
    };
    for (const Case& c : cases) {
        TileCache cache(1000);
        cache.Depend(kFile);
        cache.Keep(TileAt(0), std::make_shared<FakeTile>(100));
        cache.Keep(TileAt(5000), std::make_shared<FakeTile>(100, true));
        EXPECT_EQ(cache.Find(TileAt(5000)), nullptr) << c.name << ": a failed tile";
        cache.Depend(c.context);
        EXPECT_EQ(cache.Find(TileAt(0)) != nullptr, c.kept) << c.name;
        EXPECT_EQ(cache.Bytes(), c.kept ? 100u : 0u) << c.name;
    }
}

// The maker's threads, driven by tiles that wait for the test.
class Maker : public ::testing::Test {
protected:
    // Runs the event loop until the condition holds or a few seconds pass.
    template <typename Condition>
    bool Until(Condition condition)
    {
        for (int i = 0; i < 1000 && !condition(); ++i)
            QTest::qWait(5);
        return condition();
    }

    QObject owner;
};

TEST_F(Maker, HandsEachTileBackAsItIsMadeWhileOthersAreStillBeingMade)
{
    desktop::TileMaker maker(&owner, 2);
    std::latch release(1);
    std::vector<int> came;
    const auto tile = std::make_shared<FakeTile>(1);
    maker.Request({{0, [&](const std::stop_token&) { return tile; }},
                   {1, [&](const std::stop_token&) {
                        release.wait();
                        return tile;
                    }}},
                  [&](int index, std::shared_ptr<const platform::MadeTile>) { came.push_back(index); });
    ASSERT_TRUE(Until([&] { return !came.empty(); }));
    EXPECT_EQ(came, std::vector<int>{0}) << "the first shows while the second is on its way";
    release.count_down();
    ASSERT_TRUE(Until([&] { return came.size() == 2; }));
    EXPECT_EQ(came, (std::vector<int>{0, 1}));
}

TEST_F(Maker, ANewerRequestStopsTheTileBeingMadeAndNoneOfTheOlderLands)
{
    desktop::TileMaker maker(&owner, 1);
    std::atomic<bool> started = false;
    std::atomic<bool> queuedMade = false;
    std::vector<std::pair<int, int>> came;   // request, index
    const auto tile = std::make_shared<FakeTile>(1);
    // The older: one tile that runs until it is stopped, one queued behind it.
    maker.Request({{0, [&](const std::stop_token& stop) -> std::shared_ptr<const platform::MadeTile> {
                        started = true;
                        while (!stop.stop_requested())
                            std::this_thread::yield();
                        return nullptr;
                    }},
                   {1, [&](const std::stop_token&) {
                        queuedMade = true;
                        return tile;
                    }}},
                  [&](int index, std::shared_ptr<const platform::MadeTile>) { came.emplace_back(1, index); });
    ASSERT_TRUE(Until([&] { return started.load(); }));
    maker.Request({{0, [&](const std::stop_token&) { return tile; }}},
                  [&](int index, std::shared_ptr<const platform::MadeTile>) { came.emplace_back(2, index); });
    ASSERT_TRUE(Until([&] { return !came.empty(); }));
    QTest::qWait(20);
    EXPECT_EQ(came, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(maker.Stopped(), 1) << "the tile on its way was stopped";
    EXPECT_FALSE(queuedMade) << "the one not started was never made";
}

// A span that only a stop ends stands for a long one: stopped by the newer
// request, it is never handed back, and the newer one is made at once.
TEST_F(Maker, ANewerRequestStopsTheSpanBeingMadeInOnePiece)
{
    desktop::SpanMaker maker(&owner);
    std::atomic<bool> started = false;
    std::vector<int> came;   // request
    maker.Request(
        [&](const std::stop_token& stop) -> std::unique_ptr<platform::MadeSpan> {
            started = true;
            while (!stop.stop_requested())
                std::this_thread::yield();
            return nullptr;
        },
        [&](const platform::MadeSpan&) { came.push_back(1); });
    ASSERT_TRUE(Until([&] { return started.load(); }));
    maker.Request([](const std::stop_token&) { return std::make_unique<platform::MadeSpan>(); },
                  [&](const platform::MadeSpan&) { came.push_back(2); });
    ASSERT_TRUE(Until([&] { return !came.empty(); }));
    QTest::qWait(20);
    EXPECT_EQ(came, std::vector<int>{2});
    EXPECT_EQ(maker.Stopped(), 1);
    EXPECT_EQ(maker.Made(), 1);
}

// Zoomed spans of the paged tones in a window.
class Tiles : public Desktop {
protected:
    Tiles() { WritePagedTones(paged); }

    void SetUp() override
    {
        Start();
        ASSERT_TRUE(Drop({paged}));
    }

    // The span made in tiles and shown: the picture.
    QImage Requested(const ViewSpan& span)
    {
        window->RequestAudioSpan(span);
        WaitForSpan();
        return window->Client().grab().toImage();
    }

    // The span made at once without tiles (the picture a page or a span
    // loaded in one piece shows).
    QImage Whole(const ViewSpan& span)
    {
        EXPECT_TRUE(window->ShowAudioSpan(span));
        Settle();
        return window->Client().grab().toImage();
    }

    const std::string paged = (dir.Path() / "paged.wav").string();
};

constexpr std::int64_t kTotal = kPagedFrames;

TEST_F(Tiles, ASpanInTilesIsTheSpanMadeInOnePiece)
{
    struct Case {
        const char* name;
        ViewSpan span;
    };
    const Case cases[] = {
        {"a frame a column, 512 apart", {128000, 256000, kTotal}},
        {"a frame a column, overlapping, the last column longer", {300001, 12345, kTotal}},
        {"summaries of two frames and more, the last column longer", {1000, 1000003, kTotal}},
        {"the whole file", {0, kTotal, kTotal}},
        {"up to the file's end", {kTotal - 600000, 600000, kTotal}},
    };
    for (const Case& c : cases) {
        const QImage tiled = Requested(c.span);
        EXPECT_EQ(window->ShownSpan(), c.span) << c.name;
        EXPECT_EQ(tiled, Whole(c.span)) << c.name;
    }
}

TEST_F(Tiles, AreKeptForTheSpansShownBeforeAndAPanKeepsMostOfThem)
{
    const ViewSpan first(128000, 256000, kTotal);
    const QImage picture = Requested(first);
    int made = window->TilesMade();
    Requested({0, 400000, kTotal});
    EXPECT_EQ(window->TilesMade() - made, 10) << "another width, all its own";
    made = window->TilesMade();
    EXPECT_EQ(Requested(first), picture) << "back to the span shown before";
    EXPECT_EQ(window->TilesMade(), made) << "from the tiles kept";

    // A notch of the wheel pans by a tenth of the width: 50 columns of 512 frames.
    const QImage panned = Requested(first.Panned(0.1));
    EXPECT_EQ(window->TilesMade() - made, 1) << "only the tile that came into view";
    EXPECT_EQ(panned, Whole(first.Panned(0.1)));
    EXPECT_LE(window->Tiles().Bytes(), std::size_t{32} << 20);

    // A width of 500 columns of 600 frames and 123 left over, which the
    // last column takes: a pan moves by whole columns all the same, and
    // only the two tiles with a last column are made anew.
    const ViewSpan odd(100000, 300123, kTotal);
    Requested(odd);
    made = window->TilesMade();
    EXPECT_EQ(odd.Panned(0.1), ViewSpan(130000, 300123, kTotal));
    EXPECT_EQ(Requested(odd.Panned(0.1)), Whole(odd.Panned(0.1)));
    EXPECT_EQ(window->TilesMade() - made, 2);
}

TEST_F(Tiles, AreMadeAgainForAnotherChoiceOrTheFileWrittenAgainButNotForOtherColours)
{
    const ViewSpan span(128000, 256000, kTotal);
    const QImage picture = Requested(span);
    int made = window->TilesMade();
    window->SetPictureStyle({"viridis", false});
    const QImage coloured = Requested(span.Panned(0.0));
    EXPECT_EQ(window->TilesMade(), made) << "the tiles hold levels, not colours";
    EXPECT_NE(coloured, picture);
    window->SetPictureStyle({});

    // A window of the classic picture's is a choice the tiles are made with.
    ASSERT_EQ(window->SetAnalysisChoice("--window hann").problem, "");
    EXPECT_EQ(Requested(span), Whole(span));
    EXPECT_EQ(window->TilesMade() - made, 10) << "made with another choice, not kept";
    ASSERT_EQ(window->SetAnalysisChoice("").problem, "");
    Requested(span);
    EXPECT_EQ(window->TilesMade() - made, 20) << "nor those of the choice before";
    made = window->TilesMade();

    // The file written again with its tones in another order, its time set later.
    const auto written = std::filesystem::last_write_time(paged);
    WriteAudioFile(paged, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kPagedRate, 1, kPagedFrames,
                   [](int channel, long frame) { return Tone(1500.0, -6.0, kPagedRate)(channel, frame); });
    std::filesystem::last_write_time(paged, written + std::chrono::seconds(1));
    Requested(span);
    EXPECT_EQ(window->TilesMade() - made, 10);
    EXPECT_EQ(PeakFrequency(window->View()), "1500") << "the file as it is now";
}

// Columns, rows or a profile of the analyst's own, and a zoomed band, come
// in one piece from a thread as a span shown at once, with no tiles; the
// classic picture after them has the classic rows again.
TEST_F(Tiles, AChosenAnalysisOrAZoomedBandIsMadeInOnePiece)
{
    const ViewSpan span(128000, 256000, kTotal);
    const auto requested = [&](const platform::FrequencyBand& band) {
        window->RequestAudioSpan(span, band);
        const bool pending = window->SpanPending();
        WaitForSpan();
        EXPECT_EQ(window->ShownBand(), band);
        return std::pair{pending, window->Client().grab().toImage()};
    };
    struct Case {
        const char* name;
        const char* choice;
        platform::FrequencyBand band;
    };
    const Case cases[] = {
        {"another scale", "--scale mel", {}},
        {"a profile of all columns", "--profile mean", {}},
        {"another transform", "--fft 4096", {}},
        {"a zoomed band", "", {400.0, 1200.0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(window->SetAnalysisChoice(c.choice).problem, "") << c.name;
        const int made = window->TilesMade();
        const int spans = window->SpansMade();
        const auto [pending, picture] = requested(c.band);
        EXPECT_TRUE(pending) << c.name << ": made on a thread";
        EXPECT_EQ(window->TilesMade(), made) << c.name;
        EXPECT_EQ(window->SpansMade() - spans, 1) << c.name;
        EXPECT_TRUE(window->ShowAudioSpan(span, c.band)) << c.name;
        Settle();
        EXPECT_EQ(picture, window->Client().grab().toImage()) << c.name;
    }
    const int made = window->TilesMade();
    const QImage classic = requested({}).second;
    EXPECT_EQ(window->TilesMade() - made, 10);
    EXPECT_EQ(classic, Whole(span)) << "the classic rows, not the band's";
}

TEST_F(Tiles, AnOlderRequestsTilesNeverLandInANewerView)
{
    const ViewSpan older(0, kTotal, kTotal);
    const ViewSpan newer(kTotal - 300000, 300000, kTotal);
    window->RequestAudioSpan(older);
    const QImage shown = Requested(newer);
    EXPECT_EQ(window->ShownSpan(), newer);
    EXPECT_EQ(PeakFrequency(window->View()), "1500");
    EXPECT_EQ(shown, Whole(newer));
}

// Paging by the span shown, a start typed in and another window function
// ask for their spans in tiles as a zoom step does: a span shown before
// comes back from the tiles kept, as it was.
TEST_F(Tiles, PagingBackToASpanShownBeforeMakesNoTiles)
{
    const ViewSpan span(128000, 256000, kTotal);
    const QImage first = Requested(span);
    const auto key = [&](int pressed) {
        QTest::keyClick(&window->Client(), static_cast<Qt::Key>(pressed), Qt::ControlModifier);
        WaitForSpan();
    };
    int made = window->TilesMade();
    key(Qt::Key_PageDown);
    EXPECT_EQ(window->ShownSpan(), span.From(384000));
    EXPECT_EQ(window->TilesMade() - made, 10) << "the next span's own";
    made = window->TilesMade();
    key(Qt::Key_PageUp);
    EXPECT_EQ(window->ShownSpan(), span);
    EXPECT_EQ(window->TilesMade(), made) << "from the tiles kept";
    EXPECT_EQ(window->Client().grab().toImage(), first);

    // Two pages asked for at once: the second turns from the first.
    key(Qt::Key_PageDown);
    QTest::keyClick(&window->Client(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(&window->Client(), Qt::Key_PageUp, Qt::ControlModifier);
    WaitForSpan();
    EXPECT_EQ(window->ShownSpan(), span.From(384000));
    made = window->TilesMade();

    QDoubleSpinBox& start = main->PageStartBox();
    start.setValue(16.0);   // 128000 frames at 8000 Hz
    WaitForSpan();
    EXPECT_EQ(window->ShownSpan(), span);
    EXPECT_EQ(window->TilesMade(), made) << "from the tiles kept";
    EXPECT_EQ(window->Client().grab().toImage(), first);

    QComboBox& windows = main->WindowFunctionBox();
    const int rect = windows.currentIndex();
    windows.setCurrentIndex(rect == 0 ? 1 : 0);
    WaitForSpan();
    EXPECT_EQ(window->ShownSpan(), span);
    EXPECT_EQ(window->TilesMade() - made, 10) << "the other window's";
    const QImage weighted = window->Client().grab().toImage();
    EXPECT_NE(weighted, first);
    EXPECT_EQ(weighted, Whole(span));
    made = window->TilesMade();
    windows.setCurrentIndex(rect);
    WaitForSpan();
    EXPECT_EQ(window->TilesMade(), made) << "the first window's, kept";
    EXPECT_EQ(window->Client().grab().toImage(), first);
}

// A whole file's span over a zoomed band, in one piece and long to make,
// stops when a short span is asked for on its way: the short one is made
// without waiting for it, and it never lands.
TEST_F(Desktop, AShortSpanAskedForWhileAWholeFilesBandIsMadeStopsItAndShows)
{
    constexpr long kFrames = 30L * 60 * kPagedRate;   // half an hour
    const std::string path = (dir.Path() / "long.wav").string();
    WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kPagedRate, 1, kFrames, Tone(1000.0, -6.0, kPagedRate));
    const auto fileBytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    Start();
    ASSERT_TRUE(Drop({path}));
    // The summary for the tiles and the overview strip read the file through on threads of their own first.
    const auto& strip = *window->findChild<desktop::OverviewStrip*>("overviewStrip");
    for (int i = 0; i < 2000 && (!window->SummaryMade() || strip.Average().isNull()); ++i)
        QTest::qWait(5);
    ASSERT_TRUE(window->SummaryMade());
    ASSERT_FALSE(strip.Average().isNull());
    const platform::FrequencyBand band{400.0, 1200.0};
    const ViewSpan whole(0, kFrames, kFrames);
    const ViewSpan shortSpan(kFrames / 2, 80000, kFrames);
    const int made = window->SpansMade();
    const std::int64_t before = platform::AudioBytesRead();

    window->RequestAudioSpan(whole, band);
    // Until the whole file's columns are on their way (past the header and a page's samples).
    for (int i = 0; i < 100000000 && platform::AudioBytesRead() - before < (std::int64_t{2} << 20); ++i)
        std::this_thread::yield();
    ASSERT_GE(platform::AudioBytesRead() - before, std::int64_t{2} << 20);
    window->RequestAudioSpan(shortSpan, band);
    WaitForSpan();
    const std::int64_t read = platform::AudioBytesRead() - before;

    EXPECT_EQ(window->ShownSpan(), shortSpan);
    EXPECT_EQ(window->ShownBand(), band);
    EXPECT_EQ(window->SpansStopped(), 1) << "the whole file's span";
    EXPECT_EQ(window->SpansMade() - made, 1) << "the short one alone";
    EXPECT_LT(read, fileBytes / 2) << read << " of " << fileBytes << " bytes";
    QTest::qWait(50);
    EXPECT_EQ(window->ShownSpan(), shortSpan) << "the older never lands";
}

// The file gone, a step's tiles fail and a message says why; a step asked
// for while the message is open is made, in tiles or in one piece, and
// closing the message does not cancel it.
TEST_F(Tiles, AStepAskedForWhileAFailureIsShownIsMade)
{
    struct Case {
        const char* name;
        platform::FrequencyBand band;
    };
    const Case cases[] = {
        {"a step of the classic picture", {}},
        {"a step over a zoomed band", {400.0, 1200.0}},
    };
    const std::string kept = (dir.Path() / "kept.wav").string();
    const ViewSpan failing(128000, 256000, kTotal);
    const ViewSpan newer(0, 400000, kTotal);
    for (const Case& c : cases) {
        ASSERT_TRUE(window->ShowAudioSpan(newer.Panned(0.5), {})) << c.name;
        std::filesystem::rename(paged, kept);
        bool asked = false;
        ModalProbe probe([&](QWidget& modal) {
            std::filesystem::rename(kept, paged);
            window->RequestAudioSpan(newer, c.band);
            asked = true;
            modal.close();
        });
        window->RequestAudioSpan(failing);
        for (int i = 0; i < 2000 && !asked; ++i)
            QTest::qWait(5);
        ASSERT_TRUE(asked) << c.name;
        WaitForSpan();
        EXPECT_EQ(window->ShownSpan(), newer) << c.name;
        EXPECT_EQ(window->ShownBand(), c.band) << c.name;
        const QImage shown = window->Client().grab().toImage();
        EXPECT_EQ(shown, Whole(newer)) << c.name;
    }
}

// Before all its tiles have come, a span shows those made, the others at
// the level of no signal, and reads at its cursor as it shows.
TEST_F(Tiles, ASpanShowsTheTilesMadeSoFar)
{
    const ViewSpan span(0, kTotal - 1000, kTotal);   // not whole: the strip and the bar stay
    platform::View& view = window->View();
    const std::vector<platform::ColumnTile> asked = view.AudioSpanTiles(0, "rect", span.First(), span.Count());
    ASSERT_EQ(asked.size(), 50u) << "summarised columns, 10 a tile";
    std::vector<std::shared_ptr<const platform::MadeTile>> made(asked.size());
    // The tiles of the cursor's column (250) and of the first column only.
    for (const std::size_t i : {std::size_t{0}, std::size_t{25}})
        made[i] = view.AudioTileMaker(paged, asked[i], nullptr)(std::stop_token());
    ASSERT_TRUE(view.TakeAudioTiles(paged, span.First(), span.Count(), made).has_value());
    window->Present();
    const QImage part = window->Client().grab().toImage();
    EXPECT_EQ(PeakFrequency(view), "1000") << "the cursor column's tile, at 68.7 s";

    const QImage whole = Whole(span);
    const platform::Rect plot = view.PlotRect();
    const int tone = plot.bottom - static_cast<int>(plot.Height() * 64.5 / 407.0);   // 500 Hz, line 64
    const int inMade = plot.left + 2;                    // column 1, in tile 0
    const int inMissing = plot.left + plot.Width() / 4;  // column 125 (34 s), in tile 12
    EXPECT_EQ(part.pixel(inMade, tone), whole.pixel(inMade, tone)) << "a tile made shows as the span does";
    EXPECT_EQ(whole.pixel(inMissing, tone), whole.pixel(inMade, tone)) << "the tone goes on there";
    EXPECT_NE(part.pixel(inMissing, tone), whole.pixel(inMissing, tone)) << "but not in a tile not made yet";
}

} // namespace

namespace {

// A file long enough for spans of columns 4 blocks of 16 frames wide
// (32768000 frames; 8-bit, so that it is 33 MB), a tone rising a line a
// 4 s, written a stretch at a time.
constexpr long kLongFrames = 4L * 16 * 1024 * 500 + 300000;

void WriteLongTone(const std::string& path)
{
    SF_INFO info{};
    info.samplerate = kPagedRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    std::vector<double> chunk(65536);
    double phase = 0.0;
    for (long first = 0; first < kLongFrames; first += static_cast<long>(chunk.size())) {
        const long count = std::min<long>(static_cast<long>(chunk.size()), kLongFrames - first);
        for (long i = 0; i < count; ++i) {
            const double hz = 100.0 + 7.8125 * static_cast<double>((first + i) / (4 * kPagedRate) % 300);
            phase += 2.0 * std::numbers::pi * hz / kPagedRate;
            chunk[static_cast<std::size_t>(i)] = 0.5 * std::sin(phase);
        }
        ASSERT_EQ(sf_writef_double(file, chunk.data(), count), count);
    }
    sf_close(file);
}

class WideTiles : public Tiles {
protected:
    void SetUp() override
    {
        WriteLongTone(tone);
        Start();
        ASSERT_TRUE(Drop({tone}));
        for (int i = 0; i < 2000 && !window->SummaryMade(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(window->SummaryMade());
    }

    const std::string tone = (dir.Path() / "long.wav").string();
};

TEST_F(WideTiles, AWideSpanLiesOnTheSummarysBlocksAndIsTheSpanMadeInOnePiece)
{
    constexpr std::int64_t kBlock = 16 * 1024;
    const ViewSpan asked(123457, 4 * kBlock * 500 + 100000, kLongFrames);
    const QImage tiled = Requested(asked);
    const ViewSpan shown = *window->ShownSpan();
    EXPECT_EQ(shown.First() % kBlock, 0);
    EXPECT_EQ(shown.Count(), 4 * kBlock * 500) << "the nearest width of whole blocks a column";
    EXPECT_LE(std::abs(shown.First() - asked.First()), kBlock / 2);
    EXPECT_EQ(tiled, Whole(shown)) << "the same frames, from the blocks";

    const ViewSpan narrower(123457, 3 * kBlock * 500, kLongFrames);
    Requested(narrower);
    EXPECT_EQ(window->ShownSpan(), narrower) << "columns of 3 blocks stay where they were asked for";
}

} // namespace
