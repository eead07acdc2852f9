#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The unit text of a record as the view keeps it (GBK, at most this many
// bytes and a terminating zero in m_szUnit).
inline constexpr std::size_t kMaxUnitBytes = 99;

// The unit field of a parameter file as unit text: the code page 437 bytes
// of the symbols μ ε σ δ Ω and the degree sign (with a following C or c, ℃)
// become the GBK characters, every other byte stays as it is, one byte after
// the other from the start. A longer result is cut to kMaxUnitBytes at a
// character boundary.
std::string TranslateUnit(std::string_view field);

// GBK text cut to at most maxBytes without splitting a double-byte character.
std::string CutGbkText(std::string_view gbk, std::size_t maxBytes);
