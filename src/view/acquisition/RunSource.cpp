/*
 * Decides before a run starts which loop will feed it and whether the settings suit that loop, and
 * sets how long a run waits for a block. OnAnalysis chooses the source first, passes it to the
 * settings check and shows the returned text instead of starting. The direct card loop takes its
 * pacer count from the same function as the check, so both judge a rate alike.
 */
#include "view/acquisition/RunSource.h"

#include "drivers/CardDriver.h"
#include "view/PELView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kBlockChannels = 32;   // m_dBlock holds 32 channels of a block
constexpr double kPacerHz = 2000000.0;
constexpr int kLargestCount = 65535;

template <typename... Numbers>
std::string Format(const char* format, Numbers... numbers)
{
    char text[200];
    std::snprintf(text, sizeof text, format, numbers...);
    return text;
}

} // namespace

RunSource ChooseRunSource(int deviceCode, int accessMode)
{
    switch (deviceCode) {
    case drivers::kDeviceSoundCard: return RunSource::SoundCard;
    case drivers::kDeviceNone: return RunSource::None;
    case drivers::kDeviceAdCard: return accessMode == 0 ? RunSource::AdCardDirect : RunSource::AdCardDriver;
    default: return RunSource::AdCardDriver;
    }
}

std::optional<int> PacerCount(double rate)
{
    // Negated so that a NaN rate is refused too.
    if (!(rate > 0.0))
        return std::nullopt;
    // At 10001 Hz the quotient 199.98 becomes 200.08 and gives 200, where plain truncation would
    // give 199.
    const double count = std::trunc(kPacerHz / rate + 0.1);
    // Tested while still a double, because converting an out-of-range value to int is undefined.
    if (!(count >= 2.0 && count <= kLargestCount))
        return std::nullopt;
    return static_cast<int>(count);
}

std::optional<std::string> RunSettingsProblem(const CPELView& v, RunSource source)
{
    if (source == RunSource::None)
        return std::nullopt;
    // A card without a single gain is none the card driver library knows.
    const int gains = std::min(v.m_nGainCount, static_cast<int>(std::size(v.m_dGainTable)));
    if (gains <= 0)
        return Format("设备代码%d未知(卡驱动程序库不认识这个设备),请检查主程序的设备代码!", v.m_nCardType);
    // The sound card records one channel whatever the setting says.
    if (source != RunSource::SoundCard && (v.m_settings.m_nChannel < 0 || v.m_settings.m_nChannel >= kBlockChannels))
        return Format("通道号%d超出范围(1~%d),请在设参数中重新选择!", v.m_settings.m_nChannel + 1, kBlockChannels);
    const int g = v.m_settings.m_nGainIndex;
    // The index tests must come first: they keep the table reads inside the card's gains.
    if (g < 0 || g >= gains || !(v.m_dGainTable[g] > 0.0) || !std::isfinite(v.m_dGainTable[g]))
        return Format("程控倍数序号%d超出范围(本卡有%d档),请在设参数中重新选择!", g, gains);
    // The control register takes the start bit with the channel code: an odd
    // channel above 15 would need that bit for its code.
    if (source == RunSource::AdCardDirect && v.m_settings.m_nChannel % 2 == 1 && v.m_settings.m_nChannel / 2 >= 8)
        return Format("A/D卡直接方式下不能采集通道%d,请在设参数中重新选择!", v.m_settings.m_nChannel + 1);
    // Tests the requested rate, which OnAnalysis makes the sample rate only after this check
    // passes.
    if (source == RunSource::AdCardDirect && !PacerCount(v.m_dRequestedRate))
        return std::string("采样频率超出A/D卡的范围,请在设参数中重新选择!");
    return std::nullopt;
}

std::chrono::steady_clock::duration BlockWaitLimit(double rate)
{
    using namespace std::chrono;
    // At 8000 Hz this is 0.64 s; above 10240 Hz, or for a rate of zero, the half second below
    // applies.
    const duration<double> fiveBlocks(rate > 0.0 ? 5.0 * 1024.0 / rate : 0.0);
    const auto limit = duration_cast<steady_clock::duration>(fiveBlocks);
    return std::max<steady_clock::duration>(limit, milliseconds(500));
}

std::chrono::steady_clock::duration FirstBlockWaitLimit(double rate,
                                                        std::optional<std::chrono::microseconds> startLatency)
{
    const std::chrono::steady_clock::duration allowance =
        startLatency ? std::chrono::steady_clock::duration(*startLatency) : kUnknownStartLatency;
    return allowance + BlockWaitLimit(rate);
}
