// "进行分析" on the sound card in the desktop, on a private audio server as a
// user's server has it: runs started one after the other, each ended by a
// click, all get their data, and a source that never delivers ends the run
// with the message.

#include "DesktopFixture.h"

#include "desktop/LevelMeter.h"

#include "platform/audio/SoundDevices.h"
#include "host/CommandIds.h"
#include "support/PulseServer.h"
#include "support/Tone.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <signal.h>
#include <string>
#include <vector>

namespace {

// Every message box the desktop shows while it lives: its text, and OK.
class BoxCatcher {
public:
    BoxCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->close();
            }
        });
        m_timer.start();
    }

    std::vector<std::string> texts;

private:
    QTimer m_timer;
};

class SoundRun : public AudioServerTestOn<Desktop> {
protected:
    void TearDown() override
    {
        Desktop::TearDown();
        platform::audio::SetSoundDevices("", "");
    }

    // The desktop on the sound card recording from the source.
    void StartOn(const std::string& source)
    {
        std::string error;
        ASSERT_TRUE(host.ApplyFlag("--sound-source", source, &error)) << error;
        Start(0, 800);
    }

    // "进行分析", with a click on the picture queued: the run sees it at its
    // first pump, after five blocks.
    void RunAndClick()
    {
        QTimer::singleShot(100, main.get(), [this] {
            QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
        });
        main->DispatchCommand(cmd::kAnalysis);
    }
};

} // namespace

TEST_F(SoundRun, RunsBackToBackOnTheMonitorOfAPlayedSinkAllGetTheirData)
{
    // A player of default latency: the sink renders two seconds ahead of
    // its monitor, and a run's first data may come that late.
    ASSERT_TRUE(Server().AddNullSink("nullout", 44100));
    const std::string tone = (dir.Path() / "long.raw").string();
    WriteRaw(tone, SineSamples(1000.0, 16384.0, 44100, 40.0));
    const pid_t player = Server().PlayAtDefaultLatency("nullout", tone);
    ASSERT_GT(player, 0);
    StartOn("nullout.monitor");

    BoxCatcher boxes;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        RunAndClick();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        EXPECT_EQ(StateOf(*window)["m_nBlockIndex"], "5");
        EXPECT_TRUE(main->CloseEnabled());
    }
    kill(player, SIGTERM);
    PulseServer::Wait(player);
}

// A sine of amplitude 16384 (-6.02 dBFS, its RMS -9.03 dBFS) played into a
// sink: the meter shows the monitor's newest block while the run goes and
// is gone when it ends.
TEST_F(SoundRun, TheStatusBarMetersTheNewestBlocksPeakAndRms)
{
    ASSERT_TRUE(Server().AddNullSink("nullout", 44100));
    const std::string tone = (dir.Path() / "long.raw").string();
    WriteRaw(tone, SineSamples(1000.0, 16384.0, 44100, 40.0));
    const pid_t player = Server().PlayAtDefaultLatency("nullout", tone);
    ASSERT_GT(player, 0);
    StartOn("nullout.monitor");

    BoxCatcher boxes;
    QString during;
    bool shown = false;
    // Timers fire at the run's pumps, after the progress of their blocks.
    QTimer::singleShot(100, main.get(), [&] {
        during = main->InputLevelMeter().Text();
        shown = main->InputLevelMeter().isVisible();
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    kill(player, SIGTERM);
    PulseServer::Wait(player);

    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_TRUE(shown);
    // A block holds 23.2 periods of the tone, so its RMS reads within a
    // few hundredths of a dB of the sine's, either side of -9.05.
    const QRegularExpressionMatch meter =
        QRegularExpression("^输入 峰值 (-?[0-9.]+) dBFS  有效值 (-?[0-9.]+) dBFS$").match(during);
    ASSERT_TRUE(meter.hasMatch()) << during.toStdString();
    EXPECT_EQ(meter.captured(1), "-6.0");
    EXPECT_NEAR(meter.captured(2).toDouble(), -9.03, 0.08) << during.toStdString();
    EXPECT_FALSE(main->InputLevelMeter().isVisible());
    EXPECT_EQ(main->InputLevelMeter().Text(), "");
}

TEST_F(Desktop, TheSignalGeneratorsRunShowsNoInputLevel)
{
    Start();
    bool shown = true;
    QTimer::singleShot(100, main.get(), [&] {
        shown = main->InputLevelMeter().isVisible();
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(300, 200));
    });
    main->DispatchCommand(cmd::kAnalysis);
    EXPECT_FALSE(shown);
}

TEST_F(SoundRun, ASourceThatNeverDeliversEndsTheRunWithTheMessage)
{
    const std::string fifo = (Server().Directory() / "silent.fifo").string();
    ASSERT_TRUE(Server().LoadModule({"module-pipe-source", "source_name=silent", "file=" + fifo,
                                      "format=s16le", "rate=44100", "channels=1"}));
    StartOn("silent");

    BoxCatcher boxes;
    const auto start = std::chrono::steady_clock::now();
    main->DispatchCommand(cmd::kAnalysis);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"声卡没有送来数据,分析停止!"});
    EXPECT_LT(seconds, 2.6);
    EXPECT_EQ(StateOf(*window)["m_nBlockIndex"], "0");
    EXPECT_TRUE(main->CloseEnabled());
}
