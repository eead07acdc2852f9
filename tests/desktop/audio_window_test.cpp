// The window function of audio files on the "音频文件" bar: every audio load
// of the desktop uses it, choosing another analyses the stretch shown again
// from the same start, the choice lasts into the next session, records are
// never weighted; and an audio file's display range is fitted as F9 fits it.

#include "DesktopFixture.h"
#include "TypedFileName.h"

#include "desktop/HostTexts.h"
#include "host/CommandIds.h"
#include "support/AudioFiles.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// At 8000 Hz a line is 7.8125 Hz and a page of 512000 frames 64 s.
constexpr int kRate = 8000;
constexpr long kPage = 512000;
// A tone halfway between two lines reads lower than its level (36.92 dB at
// -6 dBFS) by the window's scalloping loss.
constexpr double kToneDb = 36.92;

double Between(double line) { return (line + 0.5) * kRate / 1024.0; }

class AudioWindow : public Desktop {
protected:
    // One page of a tone between lines `line` and `line` + 1.
    std::string WriteBetween(const std::string& name, int line)
    {
        const std::string path = (dir.Path() / name).string();
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, kPage, Tone(Between(line), -6.0, kRate));
        return path;
    }

    // Two pages, the first between lines 100 and 101, the second between
    // 300 and 301.
    std::string WriteTwoPages(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        const AudioSignal first = Tone(Between(100), -6.0, kRate);
        const AudioSignal second = Tone(Between(300), -6.0, kRate);
        WriteAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 2 * kPage,
                       [&](int c, long f) { return f < kPage ? first(c, f) : second(c, f); });
        return path;
    }

    // A record of the folder "data" holding one page of the tone between
    // lines 300 and 301 at -6 dB of the codes' full scale, in 1000 blocks
    // of 512 samples of 16 bits.
    std::string WriteRecord()
    {
        const std::filesystem::path data = dir.Path() / "data";
        std::filesystem::create_directory(data);
        std::ofstream(data / "Fan7#2.tsp", std::ios::binary)
            << "8000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
        const AudioSignal tone = Tone(Between(300), -6.0, kRate);
        std::vector<std::int16_t> codes(kPage);
        for (long f = 0; f < kPage; ++f)
            codes[f] = static_cast<std::int16_t>(std::lround(32767.0 * tone(0, f)));
        std::ofstream(data / "Fan7#2.sts", std::ios::binary)
            .write(reinterpret_cast<const char*>(codes.data()), static_cast<std::streamsize>(codes.size() * 2));
        return (data / "Fan7#2.tsp").string();
    }

    // The cursor column's level at a line, as "复制频谱数据" gives it.
    double Level(int line) const
    {
        const QStringList lines = QString::fromStdString(window->View().SelectionText()).split('\n');
        return lines.value(line + 1).section('\t', 1, 1).toDouble();
    }
    // The loss of the tone between `line` and `line` + 1.
    double Loss(int line) const { return kToneDb - std::max(Level(line), Level(line + 1)); }

    QComboBox& Box() const { return main->WindowFunctionBox(); }
    // The window chosen as a user chooses it, by its text.
    void Choose(const QString& text)
    {
        const int index = Box().findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        Box().setCurrentIndex(index);
        Settle();
    }

    const desktop::HostTexts& texts = desktop::HostTextsFor(0);
};

// The bar offers the four windows in the interface language under their
// name, as one control; the rectangular frame, which weights nothing, is
// the default.
void ExpectOffered(desktop::MainWindow& main, const QStringList& items, const QString& name)
{
    QComboBox& box = main.WindowFunctionBox();
    QStringList offered;
    for (int i = 0; i < box.count(); ++i)
        offered << box.itemText(i);
    EXPECT_EQ(offered, items);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(main.AudioWindowName(), "rect");
    EXPECT_FALSE(box.toolTip().isEmpty());

    QWidget* control = box.parentWidget();
    const QList<QLabel*> labels = control->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), name);
    EXPECT_EQ(labels.front()->buddy(), &box);
    QStringList onTheBar;
    for (QAction* action : main.HostBar().actions())
        if (main.HostBar().widgetForAction(action) == control)
            onTheBar << action->text();
    EXPECT_EQ(onTheBar, QStringList{name});
}

TEST_F(AudioWindow, TheBarOffersTheWindowsRectangularFirst)
{
    Start();
    ExpectOffered(*main, {"矩形窗", "汉宁窗", "海明窗", "布莱克曼窗"}, "窗函数");
}

TEST_F(AudioWindow, TheBarOffersTheWindowsInEnglishToo)
{
    Start(1);
    ExpectOffered(*main, {"Rectangular", "Hann", "Hamming", "Blackman"}, "Window");
}

// With a window chosen, every way of loading an audio file analyses with
// it: each load shows a tone of its own, 1.42 dB below its level (a
// rectangular frame: 3.92 dB).
TEST_F(AudioWindow, EveryAudioLoadUsesTheChosenWindow)
{
    Start();
    const std::string dropped = WriteBetween("dropped.wav", 150);
    const std::string chosen = WriteBetween("chosen.wav", 200);
    const std::string paged = WriteTwoPages("paged.wav");
    Choose(texts.windowHann);
    ASSERT_EQ(StateOf(*window).at("m_nDataState"), "140");   // nothing to analyse again

    struct Load {
        const char* name;
        std::function<void()> load;
        int line;
    };
    const Load loads[] = {
        {"a drop", [&] { ASSERT_TRUE(Drop({dropped})); }, 150},
        {"打开音频文件",
         [&] {
             ModalProbe probe([&](QWidget& modal) {
                 auto& dialog = dynamic_cast<QFileDialog&>(modal);
                 TypeFileName(dialog, QString::fromStdString(chosen));
                 static_cast<QDialog&>(dialog).accept();
             });
             main->OpenAudioAction().trigger();
             Settle();
             ASSERT_TRUE(probe.Acted());
         },
         200},
        {"the command line", [&] { main->OpenFiles({paged}); Settle(); }, 100},
        {"下一页", [&] { main->NextPageAction().trigger(); Settle(); }, 300},
        {"a typed start",
         [&] {
             main->PageStartBox().setValue(10.0);
             Settle();
         },
         100},
    };
    for (const Load& l : loads) {
        l.load();
        EXPECT_NEAR(Loss(l.line), 1.42, 0.03) << l.name;
    }
    EXPECT_EQ(main->AnalysisWindows().size(), 1u);
}

// Another window analyses the stretch shown again, from the start it has
// (here one typed in, off the pages' steps): each reads the tone with its
// own loss, and Hann reads it higher than the rectangular frame by the
// difference of their losses.
TEST_F(AudioWindow, AnotherWindowAnalysesTheStretchShownAgainFromItsStart)
{
    Start();
    ASSERT_TRUE(Drop({WriteTwoPages("paged.wav")}));
    main->PageStartBox().setValue(20.0);
    Settle();
    const QString pane = main->PagePaneText();
    ASSERT_EQ(pane, "paged.wav  第 1/2 页  00:20.00–01:24.00 / 02:08.00");
    const double rect = Level(100);
    EXPECT_NEAR(Loss(100), 3.92, 0.03);
    Choose(texts.windowHann);
    EXPECT_NEAR(Level(100) - rect, 3.92 - 1.42, 0.03);

    struct Case {
        QString text;
        double loss;
    };
    const Case cases[] = {
        {texts.windowBlackman, 1.10},
        {texts.windowHamming, 1.75},
        {texts.windowRect, 3.92},
        {texts.windowHann, 1.42},
    };
    for (const Case& c : cases) {
        Choose(c.text);
        EXPECT_NEAR(Loss(100), c.loss, 0.03) << c.text.toStdString();
        EXPECT_EQ(main->PagePaneText(), pane) << c.text.toStdString();
        EXPECT_EQ(main->PageStartBox().value(), 20.0) << c.text.toStdString();
        EXPECT_TRUE(window->Client().hasFocus()) << c.text.toStdString();
    }
}

// With no audio file shown the choice waits for the next load: after a
// record, dropped or loaded with "调入", took the stretch's place (and ended
// the pages). The record itself reads as a rectangular frame reads it,
// whatever the choice.
TEST_F(AudioWindow, WithoutAnAudioFileShownTheChoiceWaitsForTheNextLoad)
{
    Start();
    const std::string record = WriteRecord();
    const std::string paged = WriteTwoPages("paged.wav");
    // How far line 290 lies under the tone: a rectangular frame leaks there,
    // some 27 dB under it (a few tenths either way with the frame's phase);
    // Hann far less.
    const auto leak = [&] { return Level(300) - Level(290); };

    ASSERT_TRUE(Drop({paged}));
    main->NextPageAction().trigger();
    Settle();
    const double rectLeak = leak();
    Choose(texts.windowHann);
    ASSERT_GT(leak(), rectLeak + 20.0);   // Hann keeps the tone to its lines

    ASSERT_TRUE(Drop({record}));
    const auto recordState = StateOf(*window);
    EXPECT_NEAR(leak(), rectLeak, 1.0);
    Choose(texts.windowBlackman);
    EXPECT_EQ(StateOf(*window), recordState);
    EXPECT_NEAR(leak(), rectLeak, 1.0);

    ASSERT_TRUE(Drop({paged}));
    main->NextPageAction().trigger();
    Settle();
    EXPECT_NEAR(Loss(300), 1.10, 0.03);

    // "调入" of the record the drop named.
    main->DispatchCommand(cmd::kLoadRecord);
    Settle();
    EXPECT_EQ(StateOf(*window), recordState);
    EXPECT_NEAR(leak(), rectLeak, 1.0);
    Choose(texts.windowHamming);
    EXPECT_EQ(StateOf(*window), recordState);
    EXPECT_NEAR(leak(), rectLeak, 1.0);
}

// A run's picture takes the stretch's place as a record's does.
TEST_F(AudioWindow, AfterARunTheChoiceWaitsForTheNextLoad)
{
    Start();
    ASSERT_TRUE(Drop({WriteBetween("tone.wav", 150)}));
    QTimer::singleShot(300, main.get(), [&] {
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    Settle();
    const auto state = StateOf(*window);
    const QImage picture = window->Client().grab().toImage();

    Choose(texts.windowHann);

    EXPECT_EQ(StateOf(*window), state);
    EXPECT_EQ(window->Client().grab().toImage(), picture);
    main->PageStartBox().setValue(1.0);
    Settle();
    EXPECT_NEAR(Loss(150), 1.42, 0.03);
}

// A window the module does not know (none the bar offers) is refused with
// the module's message, and the window keeps what it showed.
TEST_F(AudioWindow, AWindowTheModuleDoesNotKnowIsRefused)
{
    Start();
    ASSERT_TRUE(Drop({WriteBetween("first.wav", 150)}));
    const auto state = StateOf(*window);
    const QString pane = main->PagePaneText();
    const QImage picture = window->Client().grab().toImage();
    window->SetAudioWindow("kaiser");

    const QString text = TextOfBoxAfter([&] { Drop({WriteBetween("second.wav", 200)}); });

    EXPECT_EQ(text, "没有这个窗函数：kaiser（可用 rect、hann、hamming、blackman）");
    EXPECT_EQ(StateOf(*window), state);
    EXPECT_EQ(main->PagePaneText(), pane);
    EXPECT_EQ(window->Client().grab().toImage(), picture);
}

// The choice is kept in the desktop's settings by the module's name for
// it, and the next session starts with it; a name this desktop does not
// offer gives the rectangular frame.
TEST_F(AudioWindow, TheChoiceLastsIntoTheNextSession)
{
    Start();
    Choose(texts.windowHamming);
    const std::filesystem::path conf =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "pel" / "desktop.conf";
    std::ifstream in(conf);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("[audioFiles]\nwindow=hamming\n"), std::string::npos) << text;

    struct Case {
        const char* stored;
        int index;
    };
    const Case cases[] = {{nullptr, 2}, {"blackman", 3}, {"kaiser", 0}, {"", 0}};
    for (const Case& c : cases) {
        main.reset();
        if (c.stored)
            desktop::RememberAudioWindow(c.stored);
        main = std::make_unique<desktop::MainWindow>(host, *host.DocTemplates().front());
        main->show();
        window = main->OpenAnalysisWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Box().currentIndex(), c.index) << (c.stored ? c.stored : "as chosen");
    }

    Choose(texts.windowHamming);
    ASSERT_TRUE(Drop({WriteBetween("tone.wav", 150)}));
    EXPECT_NEAR(Loss(150), 1.75, 0.03);
}

// An audio file's display range is fitted as F9 fits it, at every load:
// 3 dB over its highest level in whole dB and 65 dB deep. A record keeps
// the range of the settings, whatever came before.
TEST_F(AudioWindow, AnAudioFilesRangeIsFittedAndARecordKeepsTheSettingsRange)
{
    Start();
    const std::string record = WriteRecord();
    // Line 128 (1000 Hz), at -6 dBFS on the first page and -26 on the second.
    const std::string steps = (dir.Path() / "steps.wav").string();
    const AudioSignal loud = Tone(1000.0, -6.0, kRate);
    const AudioSignal quiet = Tone(1000.0, -26.0, kRate);
    WriteAudioFile(steps, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, 2 * kPage,
                   [&](int c, long f) { return f < kPage ? loud(c, f) : quiet(c, f); });
    const auto range = [&] {
        const auto state = StateOf(*window);
        return std::pair(state.at("m_dDbLow"), state.at("m_dDbHigh"));
    };
    const auto settings = range();
    ASSERT_EQ(settings, std::pair(std::string("20.000000"), std::string("80.000000")));

    struct Step {
        const char* name;
        std::function<void()> load;
        std::pair<std::string, std::string> range;
    };
    const Step loads[] = {
        {"a record", [&] { ASSERT_TRUE(Drop({record})); }, settings},
        {"the audio file", [&] { ASSERT_TRUE(Drop({steps})); }, {"-26.000000", "39.000000"}},
        {"its quieter page", [&] { main->NextPageAction().trigger(); Settle(); }, {"-46.000000", "19.000000"}},
        {"the record again", [&] { ASSERT_TRUE(Drop({record})); }, {"-46.000000", "19.000000"}},
    };
    for (const Step& l : loads) {
        l.load();
        EXPECT_EQ(StateOf(*window).at("m_nDataState"), "141") << l.name;
        EXPECT_EQ(range(), l.range) << l.name;
    }
}

} // namespace
