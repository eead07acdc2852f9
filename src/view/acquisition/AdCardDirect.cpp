// The A/D card driven directly: the run programs the card's registers
// through the hardware-access kit and takes the halves of the sample ring
// that the interrupt handler fills.

#include "acquisition/FlagWait.h"
#include "drivers/AdCardPorts.h"
#include "view/acquisition/CardInterrupt.h"
#include "view/acquisition/LiveRun.h"
#include "view/acquisition/RunMessages.h"
#include "view/acquisition/RunSource.h"
#include "view/PELView.h"

#include <cmath>

std::atomic<int> g_bBlockReady{0};
std::atomic<int> g_nFillHalf{0};
std::atomic<int> g_nHalfLength{1024};
std::atomic<int> g_nRingPos{0};
std::atomic<std::uint16_t> g_wDataPort{0x300};
std::uint16_t g_wSampleRing[kSampleRingLength];
std::atomic<drivers::HardwareKit*> g_pCardKit{nullptr};
std::atomic<int> g_bOverrun{0};
std::atomic<int> g_bTakingHalf{0};

namespace {

using namespace drivers::adcard;

constexpr int kHalf = kSampleRingLength / 2;

// The gain register's byte: 0xFF for the first gain, else the low byte of
// 256 / gain truncated.
std::uint8_t GainCode(int gainIndex, double gain)
{
    if (gainIndex == 0)
        return 0xFF;
    const double quotient = std::trunc(256.0 / gain);
    return std::isfinite(quotient) ? static_cast<std::uint8_t>(std::fmod(quotient, 256.0)) : 0;
}

// The control register's channel code: n / 2 for even n, (n / 2) * 16 for odd n.
std::uint8_t ChannelCode(int channel)
{
    return static_cast<std::uint8_t>(channel % 2 == 0 ? channel / 2 : (channel / 2) * 16);
}

// Overrun: the run has not taken the half finished before, or is still
// copying it out of the half that the handler fills next.
void CheckOverrun(drivers::HardwareKit& kit)
{
    if (g_bBlockReady.load(std::memory_order_acquire) == 0
        && g_bTakingHalf.load(std::memory_order_acquire) == 0)
        return;
    kit.WritePort(kControl, 0);
    g_bRunning = 0;
    g_bOverrun = 1;
}

} // namespace

void OnCardInterrupt()
{
    drivers::HardwareKit& kit = *g_pCardKit.load();
    const std::uint16_t word = kit.ReadPortWord(g_wDataPort.load());
    const unsigned lo = word & 0xFFu;
    const unsigned hi = word >> 8;
    const int half = g_nHalfLength.load();
    int pos = g_nRingPos.load();
    if (pos < 0 || pos >= 2 * half)
        pos = 0;   // never outside the ring, whatever the run reset meanwhile
    g_wSampleRing[pos] = static_cast<std::uint16_t>((lo & 0x0Fu) * 256u + hi);
    g_nRingPos = ++pos;
    if (g_nFillHalf.load() == 0 && pos == half) {
        g_nFillHalf = 1;
        CheckOverrun(kit);
        Raise(g_bBlockReady);
    } else if (g_nFillHalf.load() == 1 && pos == 2 * half) {
        g_nFillHalf = 0;
        g_nRingPos = 0;
        CheckOverrun(kit);
        Raise(g_bBlockReady);
    }
}

void CPELView::RunAdCardDirect(LiveRun& run)
{
    m_dRunRate = m_dSampleRate;
    m_kit.AcquirePort(kPicMask);
    const std::uint8_t gain = GainCode(m_settings.m_nGainIndex, m_dGainTable[m_settings.m_nGainIndex]);
    m_nTimerCount = PacerCount(m_dRunRate).value_or(0);   // checked before the run
    const auto low = static_cast<std::uint8_t>(m_nTimerCount & 0xFF);
    const auto high = static_cast<std::uint8_t>((m_nTimerCount >> 8) & 0xFF);
    const std::uint8_t channel = ChannelCode(m_settings.m_nChannel);

    g_nHalfLength = kHalf;
    g_bOverrun = 0;
    g_pCardKit = &m_kit;
    m_kit.InstallInterrupt(kInterruptLine, OnCardInterrupt);
    m_kit.AcquirePort(kBase);

    // Counter 0 in mode 2 with low and high byte, counters 1 and 2 in mode 1
    // with the low byte only; then the gains, the pacer count and the start.
    m_kit.WritePort(kTimerControl, 0x34);
    m_kit.WritePort(kTimerControl, 0x52);
    m_kit.WritePort(kTimerControl, 0x92);
    m_kit.WritePort(kCounter1, 6);
    m_kit.WritePort(kCounter2, 6);
    m_kit.WritePort(kGain, gain);
    m_kit.WritePort(kSecondGain, gain);
    m_kit.WritePort(kCounter0, low);
    m_kit.WritePort(kCounter0, high);
    m_kit.WritePort(kControl, static_cast<std::uint8_t>(kStart + channel));
    g_wDataPort = m_settings.m_nChannel % 2 != 0 ? kOddData : kEvenData;
    if (m_kit.IsInterruptMasked())
        m_kit.UnmaskInterrupt();

    g_nRingPos = 0;
    g_nFillHalf = 0;
    g_bBlockReady = 0;
    g_bTakingHalf = 0;
    int h = 0;
    m_nBlockIndex = 0;

    // The card delivers a half every 1024 conversions; one that stops
    // delivering ends the run instead of holding it for ever. A card that
    // overran did deliver: its message is the one that is true.
    const auto limit = BlockWaitLimit(m_dRunRate);
    while (g_bRunning.load() == 1) {
        if (!WaitUntilRaised(g_bBlockReady, limit)) {
            g_bRunning = 0;
            if (g_bOverrun.load() == 0)
                ShowRunMessage(*m_pHostApp, "A/D卡没有送来数据,分析停止!");
            break;
        }
        // Taking the half is marked before the flag drops, so that the handler
        // never sees it neither ready nor taken while the copy goes on.
        g_bTakingHalf.store(1, std::memory_order_relaxed);
        g_bBlockReady.store(0, std::memory_order_release);
        const std::uint16_t* codes = g_wSampleRing + h * kHalf;
        for (int i = 0; i < kFrame; ++i)
            m_dBlock[i] = kTopMv - codes[i] * kMvPerStep;
        g_bTakingHalf.store(0, std::memory_order_release);
        h = (h + 1) % 2;
        ProcessLiveBlock(run.ref);
        AfterLiveBlock(run);
    }

    if (!m_kit.IsInterruptMasked()) {
        m_kit.MaskInterrupt();
        m_kit.RemoveInterrupt();
    }
    m_kit.WritePort(kControl, 0);
    if (g_bOverrun.load() != 0)
        ShowRunMessage(*m_pHostApp, "采样频率太高,无法连续采集", platform::MessageIcon::Exclamation);
}
