// The cursor column's spectrum as text for the clipboard: a spreadsheet
// pastes it as two columns, frequency and level.

#include "export/NumberText.h"
#include "host/OwnTexts.h"
#include "view/PELView.h"

std::string CPELView::SelectionText() const
{
    if (m_nDataState == DATA_NONE)
        return {};
    std::string text(host::Text(host::OwnText::SpectrumHeader, m_pHostApp->InterfaceLanguage()));
    text += '\n';
    const SpectrogramMatrix::ConstColumnSpan levels = m_dSpectrogram.Column(m_nCursorCol);
    for (int j = 0; j < kLines; ++j) {
        // The row's centre, as the readout gives it, where the rows are chosen or zoomed.
        exporttext::AppendNumber(text, m_chosen.rowsChosen ? m_chosen.rows[static_cast<std::size_t>(j)]
                                                           : exporttext::LineFrequency(j, m_dSampleRate));
        text += '\t';
        exporttext::AppendLevel(text, levels[j]);
        text += '\n';
    }
    return text;
}
