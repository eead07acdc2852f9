#pragma once

#include "state/PictureShape.h"

#include <array>
#include <vector>

// The picture's 407 rows over a frequency scale, and which bins of a
// transform feed each row.
namespace analysis {

enum class FrequencyScale { Linear, Log, Mel, Erb };

// The scale's value of a frequency in Hz and back: linear Hz, the natural
// log, the mel of the HTK formula 2595 log10(1 + f / 700), the ERB number
// 21.4 log10(1 + 0.00437 f).
double ScaleOf(FrequencyScale scale, double hz);
double HzOf(FrequencyScale scale, double value);

using RowFrequencies = std::array<double, kLines>;

// Row r's centre frequency: the rows are evenly spaced on the scale, row 0
// at fmin, row 406 at fmax.
RowFrequencies RowCentres(FrequencyScale scale, double fmin, double fmax);

// Where a row's level comes from, with bins `binHz` apart (bin k at k * binHz,
// k = 0 .. lastBin): the largest of the bins whose centres lie in the row's
// span (first .. last), or, where the row is narrower than a bin and holds
// none, the level interpolated linearly in dB at `at` bins between bin
// floor(at) and the next.
struct RowSource {
    int first = 0;
    int last = -1;   // below first: interpolated
    double at = 0.0;
};
std::vector<RowSource> RowSources(FrequencyScale scale, double fmin, double fmax, double binHz, int lastBin);

// Round frequencies for the scale's labels between fmin and fmax: 1-2-5
// steps per decade for log (round steps of Hz where that gives fewer than
// three, as in a band zoomed to), round steps of the scale's own for mel
// and ERB, and of Hz for linear, about `count` of them.
std::vector<double> RoundFrequencies(FrequencyScale scale, double fmin, double fmax, int count);

} // namespace analysis
