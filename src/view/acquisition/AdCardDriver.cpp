// The A/D card (or the signal generator, device 123) through the card
// driver library: started by operation 10 or 30, a block of every scanned
// channel per operation 11, stopped by operation 13 at every end.

#include "view/acquisition/LiveRun.h"
#include "view/acquisition/RunMessages.h"
#include "view/PELView.h"

#include <algorithm>

namespace {

// A start that failed, and a block that failed with the card-fault status.
const char* StartFailureText(int device)
{
    return device == drivers::kDeviceGenerator ? "仿真信号发生器未打开!" : "采集卡工作不正常!";
}

// Capability codes 1 to 99 start the card without the channel table.
bool StartsWithoutTable(int caps)
{
    return caps != 0 && caps < 100;
}

} // namespace

void CPELView::RunAdCardDriver(LiveRun& run)
{
    const int device = m_nCardType;
    const auto channels = static_cast<std::int16_t>(m_settings.m_nChannel + 1);
    const int gainFactor = 1 << m_settings.m_nGainIndex;
    m_dRunRate = m_dSampleRate;
    int clock = 0;
    m_driver.AdjustRate(device, m_dRunRate, &clock, &m_dRunRate, channels);

    int handle = 0;
    int started = 0;
    if (StartsWithoutTable(m_nCardCaps)) {
        started = m_driver.StartAcquisition(&handle, device, clock, gainFactor, channels, kFrame);
    } else {
        m_ChannelSetup.m_dGain[m_settings.m_nChannel] = m_dGainTable[m_settings.m_nGainIndex];
        started = m_driver.StartAcquisitionWithTable(&handle, device, clock, gainFactor, channels, kFrame,
                                                     &m_ChannelSetup, 0, 0);
    }
    if (started == 0) {
        g_bRunning = 0;
        ShowRunMessage(*m_pHostApp, StartFailureText(device));
    } else {
        m_nBlockIndex = 0;
    }

    while (g_bRunning.load() == 1) {
        int status = -1;
        if (m_driver.ReadBlock(&handle, device, kFrame, channels, m_dBlock, kFrame, 0, &status) == 0) {
            g_bRunning = 0;
            if (status == drivers::kStatusRateTooHigh)
                ShowRunMessage(*m_pHostApp, "采样频率太高,不能连续采集!");
            else if (status == drivers::kStatusCardFault)
                ShowRunMessage(*m_pHostApp, StartFailureText(device));
            break;
        }
        // The shown channel's block moves to the front, where the column
        // computation takes it.
        if (m_settings.m_nChannel != 0) {
            const double* shown = m_dBlock + kFrame * m_settings.m_nChannel;
            std::copy(shown, shown + kFrame, m_dBlock);
        }
        ProcessLiveBlock(run.ref);
        AfterLiveBlock(run);
    }
    m_driver.StopAcquisition(&handle, device);
}
