// "设参数": the analysis state into the parameter dialog and, when the user
// accepts it, back into the state.

#include "params/InputParamDlg.h"
#include "params/InputTypes.h"
#include "state/CardCaps.h"
#include "state/PELView.h"
#include "state/SampleRates.h"

#include "platform/FixedText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>

namespace {

constexpr double kDefaultCalibration = 0.05;
constexpr double kDefaultRangeDb = 60.0;

// A text read as a number the way atof reads it (blanks skipped, the
// longest numeric prefix, 0.0 without one), always with the decimal point.
double ReadNumber(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (!cLocale)
        return std::atof(text.c_str());
    return strtod_l(text.c_str(), nullptr, cLocale);
}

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
    dialog.m_strDataPath = m_strDataPath;
    dialog.m_strTestName = m_strTestName;
    dialog.m_strTestNo = m_strTestNo;
    dialog.m_strPointNo = m_strPointNo;
    dialog.m_nRateIndex = m_nRateIndex;
    dialog.m_nGainIndex = m_nGainIndex;
    dialog.m_nChannel = m_nChannel;
    dialog.m_nColorMode = m_nColorMode;
    dialog.m_strCalibration = platform::FixedText(m_dCalibration);
    dialog.m_strRangeFrom = platform::FixedText(m_dDbLow);
    dialog.m_strRangeTo = platform::FixedText(m_dDbHigh);
    dialog.m_bShowTime = m_bShowTimeDomain;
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
    m_strDataPath = dialog.m_strDataPath;
    m_strTestName = dialog.m_strTestName;
    m_strTestNo = dialog.m_strTestNo;
    m_strPointNo = dialog.m_strPointNo;
    m_nRateIndex = dialog.m_nRateIndex;
    m_nGainIndex = dialog.m_nGainIndex;
    m_nChannel = dialog.m_nChannel;

    // A gain index without an entry in the list (no selection) leaves the
    // channel's gain as it was, as does a channel the table has no entry for.
    const int gainCount = std::clamp(m_nGainCount, 0, static_cast<int>(std::size(m_dGainTable)));
    const bool channel = IsChannel(m_nChannel);
    if (UsesChannelTable(m_nCardCaps) && channel && m_nGainIndex >= 0 && m_nGainIndex < gainCount)
        m_ChannelSetup.m_dGain[m_nChannel] = m_dGainTable[m_nGainIndex];
    if (HasCoupling(m_nCardCaps) && channel)
        m_ChannelSetup.m_dCoupling[m_nChannel] = dialog.m_nCoupling != 0 ? 1.0 : 0.0;
    if (HasInputTypes(m_nCardCaps) && channel) {
        if (const std::optional<double> code = InputTypeCode(dialog.m_strInputType))
            m_ChannelSetup.m_dInputType[m_nChannel] = *code;
    }

    m_nColorMode = dialog.m_nColorMode;
    m_dCalibration = ReadNumber(dialog.m_strCalibration);
    m_dDbLow = ReadNumber(dialog.m_strRangeFrom);
    m_dDbHigh = ReadNumber(dialog.m_strRangeTo);
    m_bShowTimeDomain = dialog.m_bShowTime;
    if (m_nRateIndex >= 0 && m_nRateIndex < kSampleRateCount)
        m_dRequestedRate = kSampleRates[m_nRateIndex];
    if (m_dCalibration == 0.0)
        m_dCalibration = kDefaultCalibration;
    if (m_dDbHigh == m_dDbLow)
        m_dDbHigh = m_dDbLow + kDefaultRangeDb;
    std::strcpy(m_szUnit, kUnitMicroPascal);

    if (platform::Window* window = GetWindow())
        window->Invalidate();

    int clock = 0;
    m_driver.AdjustRate(m_nCardType, m_dRequestedRate, &clock, &m_dRequestedRate, 1);
    m_dSampleRate = m_dRequestedRate;
}
