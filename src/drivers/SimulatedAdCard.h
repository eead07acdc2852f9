#pragma once

#include "drivers/AdCardPorts.h"
#include "drivers/SignalGenerator.h"

#include <cstdint>
#include <optional>

namespace drivers {

// The A/D card at I/O base 0x300 (AdCardPorts.h) as its registers answer,
// without the bus:
// - 0x300..0x303: an interval timer of three counters clocked at 2 MHz,
//   0x303 its control register; counter 0 (0x300) paces the conversions;
// - 0x304: control, 0x80 plus the channel code starts converting, 0 stops;
//   the code is n / 2 for an even channel n, (n / 2) * 16 for an odd one;
// - 0x308, 0x30C: the gain registers, 256 / gain (0xFF: gain 1);
// - data words at 0x300 (even channels) and 0x302 (odd channels): a 12-bit
//   code with bits 11..8 in the low nibble of the low byte (its high nibble
//   carries the channel number) and bits 7..0 in the high byte; code 0 is
//   +5000 mV and each step 2.44140625 mV less.
// The signal is SignalGenerator's at the pacer rate and the gain.
// Not thread-safe: the kit serialises the calls.
class SimulatedAdCard {
public:
    void Write(std::uint16_t port, std::uint8_t value);
    // The word at a data port for conversion number index since the start.
    std::uint16_t ReadWord(std::uint16_t port, std::int64_t index) const;

    bool IsConverting() const { return m_converting; }
    // Conversions per second; 0 until counter 0 holds a count.
    double PacerRate() const;
    int PacerCount() const { return m_counters[0].count; }
    double Gain() const;

    // Every data read answers this word (tests of the conversion); nothing
    // puts the signal back.
    void SetDataWord(std::optional<std::uint16_t> word) { m_fixedWord = word; }

    // A code for a voltage, as the converter makes it: nearest step, 0..4095.
    static std::uint16_t CodeFor(double millivolts);

private:
    struct Counter {
        int access = 3;          // 1 low byte only, 2 high byte only, 3 low then high
        bool highNext = false;   // the next byte of a low-then-high write is the high one
        int count = 0;           // 0 until written; 65536 when written as 0
        int pending = 0;
    };
    void WriteCounter(Counter& counter, std::uint8_t value);
    int Channel(std::uint16_t port) const;

    Counter m_counters[3];
    std::uint8_t m_gainCode = 0xFF;
    std::uint8_t m_channelCode = 0;
    bool m_converting = false;
    std::optional<SignalGenerator> m_signal;
    std::optional<std::uint16_t> m_fixedWord;
};

} // namespace drivers
