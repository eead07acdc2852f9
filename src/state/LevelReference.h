#pragma once

#include <cmath>

// The signal that reads 0 dB, in mV: a level is 20 log10(magnitude / ref).
// The magnitudes of a frame of millivolt samples stay below 1e8 (1024
// samples of at most 1e4 mV), and one that is not zero lies far above
// 1e-30 (the remainders of rounding); within these bounds every level is a
// finite number. Outside them a level can be inf (a reference of 1e-320)
// or -inf, and so can the range fitted to it; a negative one gives none.
inline constexpr double kSmallestReference = 1e-290;
inline constexpr double kLargestReference = 1e290;

inline bool GivesFiniteLevels(double ref)
{
    return ref >= kSmallestReference && ref <= kLargestReference;
}
