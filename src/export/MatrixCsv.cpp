/*
 * Builds the whole table as one string in memory: a header row of frequencies, then a row per
 * column with its time and levels. Numbers go through the exporttext helpers, so the locale has no
 * influence.
 */
#include "export/MatrixCsv.h"

#include "export/NumberText.h"

namespace {

using exporttext::AppendLevel;
using exporttext::AppendNumber;

constexpr char kCorner[] = "time (s) \\ frequency (Hz)";
constexpr char kLineEnd[] = "\r\n";

} // namespace

std::string SpectrogramCsv(const SpectrogramMatrix& spectrogram, int hop, double sampleRate, double startSeconds)
{
    std::string csv;
    // Reserves 501 * 408 * 8 = 1,635,264 bytes, about eight per cell, to avoid repeated regrowth.
    csv.reserve(static_cast<std::size_t>(kColumns + 1) * (kLines + 1) * 8);

    csv += kCorner;
    for (int j = 0; j < kLines; ++j) {
        csv += ',';
        AppendNumber(csv, exporttext::LineFrequency(j, sampleRate));
    }
    csv += kLineEnd;

    for (int k = 0; k < kColumns; ++k) {
        // In samples a long file's overview counts beyond an int.
        AppendNumber(csv, startSeconds + static_cast<double>(hop) * k / sampleRate);
        const SpectrogramMatrix::ConstColumnSpan levels = spectrogram.Column(k);
        for (int j = 0; j < kLines; ++j) {
            csv += ',';
            AppendLevel(csv, levels[j]);
        }
        csv += kLineEnd;
    }
    return csv;
}
