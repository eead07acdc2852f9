/*
 * Keeps the card's registers as a few bytes of state: writes to the ports set counters, channel
 * and gain, and a data read turns a generated sample into a packed word. A write with the start
 * bit hands the current rate and gain to the generator, so counter 0 and the gain have to be
 * written before it. A stop leaves the generator in place, and until there is one the data ports
 * answer for 0 mV.
 */
#include "drivers/SimulatedAdCard.h"

#include <algorithm>
#include <cmath>

namespace drivers {

namespace {

using namespace adcard;

constexpr int kHighestCode = 4095;

} // namespace

// Codes run downwards from the top voltage: 0 mV gives 2048, while -5000 mV comes to 4096 steps
// and is held at 4095.
std::uint16_t SimulatedAdCard::CodeFor(double millivolts)
{
    const double steps = std::round((kTopMv - millivolts) / kMvPerStep);
    return static_cast<std::uint16_t>(std::clamp(steps, 0.0, static_cast<double>(kHighestCode)));
}

void SimulatedAdCard::Write(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case kTimerControl: {
        // Counter in bits 7-6 (3 is the read-back command, ignored), access in 5-4.
        const int index = value >> 6;
        const int access = (value >> 4) & 3;
        if (index < 3 && access != 0) {
            m_counters[index].access = access;
            m_counters[index].highNext = access == 2;
        }
        break;
    }
    case kCounter0:
    case kCounter1:
    case kCounter2:
        WriteCounter(m_counters[port - kCounter0], value);
        break;
    case kControl:
        m_converting = (value & kStart) != 0;
        m_channelCode = static_cast<std::uint8_t>(value & ~kStart);
        // Each write with the start bit builds the generator anew, even while converting; a gain
        // or count changed in between reaches the signal only here.
        if (m_converting && PacerRate() > 0.0)
            m_signal.emplace(PacerRate(), Gain(), kTopMv);
        break;
    case kGain:
        m_gainCode = value;
        break;
    default:   // the second gain register and anything else take the byte and do nothing
        break;
    }
}

void SimulatedAdCard::WriteCounter(Counter& counter, std::uint8_t value)
{
    switch (counter.access) {
    case 1:
        counter.count = value == 0 ? 256 : value;
        break;
    case 2:
        counter.count = value == 0 ? 65536 : value << 8;
        break;
    default:
        if (!counter.highNext) {
            counter.pending = value;
            counter.highNext = true;
        } else {
            // The old count stays in force until this second byte arrives: 0x14 then 0x00 makes
            // 20, a rate of 100 kHz.
            const int count = counter.pending | (value << 8);
            counter.count = count == 0 ? 65536 : count;
            counter.highNext = false;
        }
        break;
    }
}

double SimulatedAdCard::PacerRate() const
{
    return m_counters[0].count > 0 ? kTimerHz / m_counters[0].count : 0.0;
}

double SimulatedAdCard::Gain() const
{
    // 256 / gain, cut to a byte: 0 stands for 256 (gain 1), 0xFF for gain 1.
    if (m_gainCode == 0xFF || m_gainCode == 0)
        return 1.0;
    return 256.0 / m_gainCode;
}

int SimulatedAdCard::Channel(std::uint16_t port) const
{
    return port == kOddData ? 2 * (m_channelCode >> 4) + 1 : 2 * (m_channelCode & 0x0F);
}

std::uint16_t SimulatedAdCard::ReadWord(std::uint16_t port, std::int64_t index) const
{
    if (m_fixedWord)
        return *m_fixedWord;
    const int channel = Channel(port);
    const double mv = m_signal ? m_signal->Sample(channel, index) : 0.0;
    const std::uint16_t code = CodeFor(mv);
    // Channel 5 at 0 mV has code 0x800, so low is 0x58, high is 0 and the word is 0x0058. Channel
    // 18 shows as 2.
    const auto low = static_cast<std::uint16_t>(((channel & 0x0F) << 4) | (code >> 8));
    const auto high = static_cast<std::uint16_t>(code & 0xFF);
    return static_cast<std::uint16_t>(low | (high << 8));
}

} // namespace drivers
