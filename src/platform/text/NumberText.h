#pragma once

#include <optional>
#include <string_view>

// Numbers read from text: profile values, command-line values, script
// arguments. Every reader takes the whole text or nothing: no spaces
// around it, nothing after it, and a value its type cannot hold is refused.
namespace platform {

// The spellings an integer reader takes beyond plain decimal digits with
// an optional leading '-'.
struct IntegerForm {
    bool plusSign = false;   // "+5" reads as 5
    bool hex = false;        // "0x1F" or "0X1f", after the sign, reads in base 16
    bool hexWraps = false;   // a positive hex value may use all 32 bits: 0xFFFFFFFF is -1
};

// Script and command-line numbers: "-7" and "12", nothing else.
inline constexpr IntegerForm kDecimal{};
// Profile values, as the host configuration and profile files spell colours.
inline constexpr IntegerForm kProfileInteger{.plusSign = false, .hex = true, .hexWraps = true};
// Host option values: a sign either way, decimal or hex, within an int.
inline constexpr IntegerForm kFlagInteger{.plusSign = true, .hex = true, .hexWraps = false};

std::optional<int> ParseInt(std::string_view text, IntegerForm form = kDecimal);

// A decimal or exponent spelling as std::from_chars reads it; "inf" and
// "nan" are numbers here, so a caller that wants a finite value checks it.
std::optional<double> ParseDouble(std::string_view text);

// A picture or window size, "WIDTHxHEIGHT", each 1..16384.
bool ParseSize(std::string_view text, int* width, int* height);

} // namespace platform
