// "设参数" accepted while the window holds data (a record, an audio file, a
// finished run): the data keeps the rate and unit it was taken with, the
// picture and readout stay labelled by them, and the rate and unit the
// dialog sets are those of the next run.

#include "acquisition/LiveWindow.h"
#include "cli/headless/HeadlessDialog.h"
#include "resources/ModuleResources.h"
#include "resources/ParameterDialogIds.h"
#include "support/AudioFiles.h"
#include "view/records/AudioLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

// "V" and "mV" as the unit field holds them.
constexpr char kVolt[] = "V";
constexpr char kMillivolt[] = "mV";

class HeldData : public ::testing::Test {
protected:
    HeldData()
    {
        platform::RegisterResourceModule(&resources::ModuleResources());
        platform::SetCurrentApp(&w.host);
        w.Open(drivers::kDeviceGenerator);
        w.card.SetPacing(false);
        w.view->m_settings.m_strDataPath = ".";
    }
    ~HeldData() override { platform::UnregisterResourceModule(&resources::ModuleResources()); }

    // "设参数" with 20000 Hz chosen, then "完成".
    void AcceptTwentyKilohertz()
    {
        w.ui.SetDialogHandler([](platform::Dialog& dialog, const platform::DialogTemplate& t) {
            cli::HeadlessDialog controls(dialog, t);
            controls.Open();
            controls.Choose(ctl::kRate, 3);
            controls.Click(ctl::kFinish);
            return controls.Result();
        });
        w.view->OnCommand(cmd::kSetParameters);
        w.ui.SetDialogHandler(nullptr);
        w.Pump();
    }

    LiveWindow w;
};

// The window takes its data; a run of five blocks of the generator.
void RunFiveBlocks(LiveWindow& w)
{
    w.StopAfter(5);
    w.Run();
    w.Pump();
}

struct HeldCase {
    const char* name;
    std::function<void(LiveWindow&)> take;
    double rate;          // the data's
    const char* unit;     // the data's, GBK
    friend std::ostream& operator<<(std::ostream& out, const HeldCase& c) { return out << c.name; }
};

class HeldDataCases : public HeldData, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldDataCases, KeepsItsRateAndUnitAndTheNextRunTakesTheDialogs)
{
    const HeldCase& c = GetParam();
    c.take(w);
    w.Pump();
    CPELView& v = *w.view;
    ASSERT_EQ(v.m_nDataState, DATA_READY);
    ASSERT_EQ(v.m_dSampleRate, c.rate);
    ASSERT_STREQ(v.m_szUnit, c.unit);
    const platform::Bitmap before = w.window.Surface();

    AcceptTwentyKilohertz();
    EXPECT_EQ(v.m_settings.m_nRateIndex, 3);
    EXPECT_EQ(v.m_dRequestedRate, 20000.0);
    EXPECT_EQ(v.m_dSampleRate, c.rate);
    EXPECT_STREQ(v.m_szUnit, c.unit);
    // Scales, readout and unit as they were: the same picture.
    EXPECT_TRUE(w.window.Surface() == before);

    RunFiveBlocks(w);
    EXPECT_EQ(v.m_dSampleRate, 20000.0);
    EXPECT_EQ(v.m_dRunRate, 20000.0);
    EXPECT_STREQ(v.m_szUnit, kUnitMicroPascal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldDataCases,
    testing::Values(
        HeldCase{"ARecord",
                 [](LiveWindow& w) {
                     std::ofstream("Fan7#2.tsp", std::ios::binary)
                         << "8000.000000,668,1000,0,1,1.000000,1,1.000000,\"V\"";
                     std::ofstream("Fan7#2.sts", std::ios::binary) << std::string(1024000, '\x10');
                     ASSERT_TRUE(w.view->OnDropFiles({"Fan7#2.tsp"}));
                 },
                 8000.0, kVolt},
        HeldCase{"AnAudioFile",
                 [](LiveWindow& w) {
                     WriteAudioFile("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 16000,
                                    Tone(1000.0, -6.0, 8000));
                     ASSERT_EQ(LoadAudioRecord(*w.view, "tone.wav"), "");
                 },
                 8000.0, kMillivolt},
        HeldCase{"AFinishedRun", [](LiveWindow& w) { RunFiveBlocks(w); }, 50000.0, kUnitMicroPascal}),
    [](const testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

// With nothing held "完成" labels the empty picture with the rate asked and
// the unit "μPa" at once.
TEST_F(HeldData, WithNothingHeldTheRateAndUnitTakeEffectAtOnce)
{
    std::strcpy(w.view->m_szUnit, kVolt);
    AcceptTwentyKilohertz();
    EXPECT_EQ(w.view->m_dSampleRate, 20000.0);
    EXPECT_STREQ(w.view->m_szUnit, kUnitMicroPascal);
}

} // namespace
