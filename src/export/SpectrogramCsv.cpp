#include "export/SpectrogramCsv.h"

#include "state/PELView.h"

#include <charconv>

namespace {

constexpr char kCorner[] = "time (s) \\ frequency (Hz)";
constexpr char kLineEnd[] = "\r\n";
// Frequency of line j: j * rate / 1024, as the readout computes it.
constexpr double kBinFraction = 0.0009765625;

// The shortest text that reads back as the same double.
void AppendNumber(std::string& out, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void AppendLevel(std::string& out, double db)
{
    char text[400];   // fixed notation of any double fits
    const auto result = std::to_chars(text, text + sizeof text, db, std::chars_format::fixed, 2);
    out.append(text, result.ptr);
}

} // namespace

std::string SpectrogramCsv(const CPELView& view)
{
    std::string csv;
    csv.reserve(static_cast<std::size_t>(kColumns + 1) * (kLines + 1) * 8);

    csv += kCorner;
    for (int j = 0; j < kLines; ++j) {
        csv += ',';
        AppendNumber(csv, j * view.m_dSampleRate * kBinFraction);
    }
    csv += kLineEnd;

    for (int k = 0; k < kColumns; ++k) {
        AppendNumber(csv, view.m_dStartSeconds + static_cast<double>(view.m_nHop * k) / view.m_dSampleRate);
        const double* levels = view.m_dSpectrogram + k * kLines;
        for (int j = 0; j < kLines; ++j) {
            csv += ',';
            AppendLevel(csv, levels[j]);
        }
        csv += kLineEnd;
    }
    return csv;
}
