#pragma once

#include <iterator>

// The sampling rates a user chooses from, in Hz, by index: the settings
// file keeps the index, and the parameter dialog lists them in this order.
inline constexpr double kSampleRates[] = {50000.0, 40000.0, 25000.0, 20000.0, 10000.0};
inline constexpr int kSampleRateCount = static_cast<int>(std::size(kSampleRates));
