#pragma once

#include "state/SpectrogramMatrix.h"

#include <span>
#include <string>
#include <string_view>

// The spectrogram's numbers for spreadsheets: comma-separated, CRLF line
// ends, '.' as the decimal point whatever the locale. A header row with the
// frequency of each of the 407 lines in Hz, then one row per column (500)
// with its time in seconds, as the readout gives it, and its levels in dB
// with two decimals. Column k's time is startSeconds + k * hop / sampleRate.
std::string SpectrogramCsv(const SpectrogramMatrix& spectrogram, int hop, double sampleRate, double startSeconds);

// The same for rows of other frequencies (rowHz, 407 of them) whose levels
// are in another unit, which the first cell names in brackets:
// "time (s) \ frequency (Hz) [dB re 1 mV²/Hz]"; no brackets for an empty unit.
std::string SpectrogramCsv(const SpectrogramMatrix& spectrogram, int hop, double sampleRate, double startSeconds,
                           std::span<const double, kLines> rowHz, std::string_view unit);
