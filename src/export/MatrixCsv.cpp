#include "export/MatrixCsv.h"

#include "export/NumberText.h"
#include "state/PELView.h"

namespace {

using exporttext::AppendLevel;
using exporttext::AppendNumber;

constexpr char kCorner[] = "time (s) \\ frequency (Hz)";
constexpr char kLineEnd[] = "\r\n";

} // namespace

std::string SpectrogramCsv(const CPELView& view)
{
    std::string csv;
    csv.reserve(static_cast<std::size_t>(kColumns + 1) * (kLines + 1) * 8);

    csv += kCorner;
    for (int j = 0; j < kLines; ++j) {
        csv += ',';
        AppendNumber(csv, exporttext::LineFrequency(j, view.m_dSampleRate));
    }
    csv += kLineEnd;

    for (int k = 0; k < kColumns; ++k) {
        AppendNumber(csv, view.m_dStartSeconds + static_cast<double>(view.m_nHop * k) / view.m_dSampleRate);
        const SpectrogramMatrix::ConstColumnSpan levels = view.m_dSpectrogram.Column(k);
        for (int j = 0; j < kLines; ++j) {
            csv += ',';
            AppendLevel(csv, levels[j]);
        }
        csv += kLineEnd;
    }
    return csv;
}
