#pragma once

#include <string>

class CPELView;

// The spectrogram's numbers for spreadsheets: comma-separated, CRLF line
// ends, '.' as the decimal point whatever the locale. A header row with the
// frequency of each of the 407 lines in Hz, then one row per column (500)
// with its time in seconds, as the readout gives it, and its levels in dB
// with two decimals.
std::string SpectrogramCsv(const CPELView& view);
