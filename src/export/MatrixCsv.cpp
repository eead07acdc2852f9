/*
 * Turns a spectrogram matrix into CSV text held in one string. Both overloads build the header row
 * first and append the same data rows to it; they differ only in the header's frequencies and
 * first cell.
 */
#include "export/MatrixCsv.h"

#include "export/NumberText.h"

namespace {

using exporttext::AppendLevel;
using exporttext::AppendNumber;

constexpr char kCorner[] = "time (s) \\ frequency (Hz)";
constexpr char kLineEnd[] = "\r\n";

// The header row, its first cell then each line's frequency.
template <typename Frequency>
std::string Header(std::string_view corner, Frequency frequency)
{
    std::string csv;
    // Room for the whole table, since AppendRows continues in this string: 501 x 408 cells of 8
    // characters, 1,635,264 bytes. Longer text only costs a reallocation.
    csv.reserve(static_cast<std::size_t>(kColumns + 1) * (kLines + 1) * 8);
    csv += corner;
    for (int j = 0; j < kLines; ++j) {
        csv += ',';
        AppendNumber(csv, frequency(j));
    }
    csv += kLineEnd;
    return csv;
}

// A row per column: its time, then its levels.
void AppendRows(std::string& csv, const SpectrogramMatrix& spectrogram, int hop, double sampleRate,
                double startSeconds)
{
    // With hop 100, 10000 Hz and a start of 2 s, column 3 is at 2.03 s.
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
}

} // namespace

std::string SpectrogramCsv(const SpectrogramMatrix& spectrogram, int hop, double sampleRate, double startSeconds)
{
    std::string csv = Header(kCorner, [&](int j) { return exporttext::LineFrequency(j, sampleRate); });
    AppendRows(csv, spectrogram, hop, sampleRate, startSeconds);
    return csv;
}

std::string SpectrogramCsv(const SpectrogramMatrix& spectrogram, int hop, double sampleRate, double startSeconds,
                           std::span<const double, kLines> rowHz, std::string_view unit)
{
    // The unit only changes this label; levels are written unconverted, so they must already be in
    // it.
    const std::string corner = unit.empty() ? std::string(kCorner) : std::string(kCorner) + " [" + std::string(unit) + "]";
    std::string csv = Header(corner, [&](int j) { return rowHz[j]; });
    AppendRows(csv, spectrogram, hop, sampleRate, startSeconds);
    return csv;
}
