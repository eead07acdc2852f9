#pragma once

#include <cstdint>

// The A/D card's registers on the I/O bus and its interrupt line, as the
// card defines them; the direct way of acquisition and the simulated card
// both speak to these.
namespace drivers::adcard {

inline constexpr std::uint16_t kPicMask = 0x21;        // the interrupt controller's mask register
inline constexpr std::uint16_t kBase = 0x300;
inline constexpr std::uint16_t kCounter0 = 0x300;      // the pacer; also the even channels' data
inline constexpr std::uint16_t kCounter1 = 0x301;
inline constexpr std::uint16_t kCounter2 = 0x302;      // also the odd channels' data
inline constexpr std::uint16_t kTimerControl = 0x303;
inline constexpr std::uint16_t kControl = 0x304;       // kStart plus the channel code; 0 stops
inline constexpr std::uint16_t kGain = 0x308;
inline constexpr std::uint16_t kSecondGain = 0x30C;
inline constexpr std::uint16_t kEvenData = 0x300;
inline constexpr std::uint16_t kOddData = 0x302;

inline constexpr std::uint8_t kStart = 0x80;
inline constexpr double kTimerHz = 2000000.0;          // the timer's clock
inline constexpr int kInterruptLine = 3;

// Volts of a 12-bit code: code 0 is +5000 mV, each step 2.44140625 mV less.
inline constexpr double kTopMv = 5000.0;
inline constexpr double kMvPerStep = 2.44140625;

} // namespace drivers::adcard
