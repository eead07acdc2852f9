#pragma once

#include "drivers/CardDriver.h"
#include "host/HostApp.h"
#include "state/PELView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

// A view on a card driver that answers nothing, made in a temporary current
// directory so that its settings file "pel.dat" lands there.
class SilentCardDriver : public drivers::CardDriver {
public:
    int QueryCard(int, int*, double[20], int*, int*, int*, int*, double*, double*, int*) override { return 0; }
    int LoadCoupling(ChannelSetupBlock*) override { return 0; }
    int LoadInputTypes(ChannelSetupBlock*) override { return 0; }
    int StoreCoupling(const ChannelSetupBlock*) override { return 0; }
    int StoreInputTypes(const ChannelSetupBlock*) override { return 0; }
    int AdjustRate(int, double, int*, double*, int) override { return 0; }
    int StartAcquisition(int*, int, int, int, std::int16_t, int) override { return 0; }
    int StartAcquisitionWithTable(int*, int, int, int, std::int16_t, int, ChannelSetupBlock*,
                                  int, int) override { return 0; }
    int ReadBlock(int*, int, int, std::int16_t, double*, int, int, int*) override { return 0; }
    int StopAcquisition(int*, int) override { return 0; }
    int RecordSampleWidth(int, int*) override { return 0; }
    int ConvertRecordSamples(int, double*, const void*, int, int, int*, int*) override { return 0; }
    int OpenSpeaker(double, int, int, double) override { return 0; }
    int TransSpeakerData(int, int, int, const double*, int) override { return 0; }
    int CloseSpeaker() override { return 0; }
};

class OpenKit : public drivers::HardwareKit {
public:
    bool IsOpen() override { return true; }
    int Open() override { return 1; }
    int EnableDirectAccess(int) override { return 1; }
};

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousDir = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-analysis-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::current_path(m_dir);
        m_host = std::make_unique<host::HostApp>((m_dir / "host.ini").string());
        m_view = std::make_unique<CPELView>(*m_host, m_driver, m_kit);
    }

    void TearDown() override
    {
        m_view.reset();
        std::filesystem::current_path(m_previousDir);
        std::filesystem::remove_all(m_dir);
    }

    CPELView& View() { return *m_view; }

private:
    std::filesystem::path m_previousDir;
    std::filesystem::path m_dir;
    SilentCardDriver m_driver;
    OpenKit m_kit;
    std::unique_ptr<host::HostApp> m_host;
    std::unique_ptr<CPELView> m_view;
};
