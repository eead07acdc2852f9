// "设参数": the analysis state into the parameter dialog and, when the user
// accepts it, back into the state.

#include "state/CardCaps.h"
#include "view/params/InputParamDlg.h"
#include "view/params/InputTypes.h"
#include "view/PELView.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

bool IsChannel(int channel) { return channel >= 0 && channel < kChannelSetupEntries; }

} // namespace

void CPELView::OnSetParameter()
{
    CInputParamDlg dialog;
    FillParameterDialog(dialog);
    if (dialog.DoModal() == platform::kIdOk)
        ApplyParameterDialog(dialog);
    // Accepted or not, a run in progress stops at its next check.
    g_bRunning = 0;
}

void CPELView::FillParameterDialog(CInputParamDlg& dialog) const
{
    dialog.SetSettings(m_settings);
    dialog.m_bPlayback = m_bPlayback;
    dialog.m_nPlayLenIndex = m_nPlaySeconds - 1;
    dialog.m_ChannelSetup = m_ChannelSetup;
    dialog.m_nCardCaps = m_nCardCaps;
    std::copy(std::begin(m_dGainTable), std::end(m_dGainTable), dialog.m_dGainTable);
    dialog.m_nGainCount = m_nGainCount;
}

// Only the selected channel's gain, coupling and input type are taken; what
// the dialog remembered for other channels goes with it.
void CPELView::ApplyParameterDialog(const CInputParamDlg& dialog)
{
    m_bPlayback = dialog.m_bPlayback;
    m_nPlaySeconds = dialog.m_nPlayLenIndex + 1;
    m_settings = dialog.Settings();

    // A gain index without an entry in the list (no selection) leaves the
    // channel's gain as it was, as does a channel the table has no entry for.
    const int c = m_settings.m_nChannel;
    const int g = m_settings.m_nGainIndex;
    const int gainCount = std::clamp(m_nGainCount, 0, static_cast<int>(std::size(m_dGainTable)));
    const bool channel = IsChannel(c);
    if (UsesChannelTable(m_nCardCaps) && channel && g >= 0 && g < gainCount)
        m_ChannelSetup.m_dGain[c] = m_dGainTable[g];
    if (HasCoupling(m_nCardCaps) && channel)
        m_ChannelSetup.m_dCoupling[c] = dialog.m_nCoupling != 0 ? 1.0 : 0.0;
    if (HasInputTypes(m_nCardCaps) && channel) {
        if (const std::optional<double> code = InputTypeCode(dialog.m_strInputType))
            m_ChannelSetup.m_dInputType[c] = *code;
    }

    const double rate = m_settings.RequestedRate().value_or(m_dRequestedRate);
    m_settings.Normalise();
    // Data held keeps the rate and unit it was taken with: they label it.
    // The requested ones wait for the next run.
    const bool held = m_nDataState == DATA_READY;
    if (held)
        m_bRunUnitPending = 1;
    else
        std::strcpy(m_szUnit, kUnitMicroPascal);

    if (platform::Window* window = GetWindow())
        window->Invalidate();

    RequestRate(rate, held);
}
