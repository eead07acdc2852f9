#include "view/params/InputParamDlg.h"

#include "platform/files/Directories.h"
#include "platform/text/FixedText.h"
#include "platform/text/Text.h"
#include "platform/window/App.h"
#include "platform/window/DataExchange.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Ui.h"
#include "resources/ModuleResources.h"
#include "resources/ParameterDialogIds.h"
#include "state/CardCaps.h"
#include "state/NameFields.h"
#include "view/params/InputTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <locale.h>

namespace {

// The channel's entry of a per-channel array, or null for a channel the
// table has no entry for (a channel read unchecked from the settings file,
// or no selection in the channel list).
double* ChannelEntry(double (&entries)[kChannelSetupEntries], int channel)
{
    if (channel < 0 || channel >= kChannelSetupEntries)
        return nullptr;
    return &entries[channel];
}

// A text read as a number the way atof reads it (blanks skipped, the
// longest numeric prefix, 0.0 without one), always with the decimal point.
// "inf", "nan" and a number too large for a double are no numbers either:
// they would give levels and a range that are none.
double ReadNumber(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const double value = cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : std::atof(text.c_str());
    return std::isfinite(value) ? value : 0.0;
}

void ShowMessage(const char* text)
{
    platform::WinApp* app = platform::CurrentApp();
    platform::ShowMessage(app ? app->GetUi() : nullptr, text);
}

// The handlers of the controls' notifications; "撤消" is the dialog's cancel.
struct Handler {
    int id;
    platform::Notification code;
    void (CInputParamDlg::*handler)();
};

constexpr Handler kMessageMap[] = {
    {ctl::kFinish, platform::Notification::Clicked, &CInputParamDlg::OnFinish},
    {ctl::kUndo, platform::Notification::Clicked, &CInputParamDlg::OnCancel},
    {ctl::kDc, platform::Notification::Clicked, &CInputParamDlg::OnCouplingClicked},
    {ctl::kAc, platform::Notification::Clicked, &CInputParamDlg::OnCouplingClicked},
    {ctl::kChannel, platform::Notification::SelectionChanged, &CInputParamDlg::OnSelChangeChannel},
    {ctl::kInputType, platform::Notification::SelectionChanged, &CInputParamDlg::OnSelChangeInputType},
    {ctl::kPlayback, platform::Notification::Clicked, &CInputParamDlg::OnPlaybackClicked},
    {ctl::kGain, platform::Notification::SelectionChanged, &CInputParamDlg::OnSelChangeGain},
};

} // namespace

CInputParamDlg::CInputParamDlg() : platform::Dialog(resources::kParameterDialog) {}

void CInputParamDlg::DoDataExchange(platform::DataExchange& dx)
{
    dx.Control(ctl::kInputType, m_cbInputType);
    dx.Control(ctl::kGain, m_cbGain);
    dx.Check(ctl::kShowTime, m_bShowTime);
    dx.Text(ctl::kCalibration, m_strCalibration);
    dx.Text(ctl::kRangeFrom, m_strRangeFrom);
    dx.Text(ctl::kRangeTo, m_strRangeTo);
    dx.ListIndex(ctl::kRate, m_nRateIndex);
    dx.ListIndex(ctl::kGain, m_nGainIndex);
    dx.ListIndex(ctl::kChannel, m_nChannel);
    dx.ListIndex(ctl::kColourMode, m_nColorMode);
    dx.Text(ctl::kPointNo, m_strPointNo);
    dx.Text(ctl::kTestNo, m_strTestNo);
    dx.Text(ctl::kDataPath, m_strDataPath);
    dx.Text(ctl::kTestName, m_strTestName);
    dx.Radio({ctl::kDc, ctl::kAc}, m_nCoupling);
    dx.Text(ctl::kInputType, m_strInputType);
    dx.Check(ctl::kPlayback, m_bPlayback);
    dx.ListIndex(ctl::kPlayLength, m_nPlayLenIndex);
}

void CInputParamDlg::SetSettings(const AnalysisSettings& settings)
{
    m_strDataPath = settings.m_strDataPath;
    m_strTestName = settings.m_strTestName;
    m_strTestNo = settings.m_strTestNo;
    m_strPointNo = settings.m_strPointNo;
    m_nRateIndex = settings.m_nRateIndex;
    m_nGainIndex = settings.m_nGainIndex;
    m_nChannel = settings.m_nChannel;
    m_nColorMode = settings.m_nColorMode;
    m_strCalibration = platform::FixedText(settings.m_dCalibration);
    m_strRangeFrom = platform::FixedText(settings.m_dDbLow);
    m_strRangeTo = platform::FixedText(settings.m_dDbHigh);
    m_bShowTime = settings.m_bShowTimeDomain;
}

AnalysisSettings CInputParamDlg::Settings() const
{
    AnalysisSettings settings;
    settings.m_strDataPath = m_strDataPath;
    settings.m_strTestName = m_strTestName;
    settings.m_strTestNo = m_strTestNo;
    settings.m_strPointNo = m_strPointNo;
    settings.m_nRateIndex = m_nRateIndex;
    settings.m_nGainIndex = m_nGainIndex;
    settings.m_nChannel = m_nChannel;
    settings.m_nColorMode = m_nColorMode;
    settings.m_dCalibration = ReadNumber(m_strCalibration);
    settings.m_dDbLow = ReadNumber(m_strRangeFrom);
    settings.m_dDbHigh = ReadNumber(m_strRangeTo);
    settings.m_bShowTimeDomain = m_bShowTime;
    return settings;
}

bool CInputParamDlg::OnInitDialog()
{
    platform::Dialog::OnInitDialog();
    FillGainList();
    if (HasCoupling(m_nCardCaps)) {
        Controls().ShowWindow(ctl::kAc, true);
        Controls().ShowWindow(ctl::kDc, true);
        ShowChannelCoupling();
    }
    if (HasInputTypes(m_nCardCaps)) {
        Controls().ShowWindow(ctl::kInputTypeLabel, true);
        Controls().ShowWindow(ctl::kInputType, true);
        FillInputTypeList();
        ShowChannelInputType();
    }
    ShowPlayLength();
    UpdateData(false);
    return true;
}

void CInputParamDlg::OnCommand(int id, platform::Notification code)
{
    for (const Handler& entry : kMessageMap) {
        if (entry.id == id && entry.code == code) {
            (this->*entry.handler)();
            return;
        }
    }
}

// The settings file is GBK text: a text with characters that GBK lacks
// would come back with '?' in their place.
bool CInputParamDlg::TextsFitTheSettingsFile()
{
    const std::pair<int, const char*> texts[] = {{ctl::kTestName, kTestNameLabel},
                                                 {ctl::kTestNo, kTestNoLabel},
                                                 {ctl::kPointNo, kPointNoLabel},
                                                 {ctl::kDataPath, "数据路径"}};
    for (const auto& [id, label] : texts) {
        if (!platform::IsGbkText(Controls().GetText(id))) {
            ShowMessage((std::string(label) + "中有 GBK 编码以外的字符，不能存入 pel.dat，请换用别的字符！").c_str());
            Controls().SetFocus(id);
            return false;
        }
    }
    return true;
}

void CInputParamDlg::OnOK()
{
    if (TextsFitTheSettingsFile())
        platform::Dialog::OnOK();
}

// The data path must be a directory: one that exists, or one level made
// below one that does.
void CInputParamDlg::OnFinish()
{
    if (!TextsFitTheSettingsFile())
        return;
    const std::string path = Controls().GetText(ctl::kDataPath);
    if (platform::MakeDirectory(path) == platform::DirectoryMade::Failed) {
        ShowMessage("数据路径设置不对!");
        Controls().SetFocus(ctl::kDataPath);
        return;
    }
    UpdateData(true);
    EndDialog(platform::kIdOk);
}

void CInputParamDlg::OnCouplingClicked()
{
    UpdateData(true);
    if (double* coupling = ChannelEntry(m_ChannelSetup.m_dCoupling, m_nChannel))
        *coupling = m_nCoupling != 0 ? 1.0 : 0.0;
}

void CInputParamDlg::OnSelChangeChannel()
{
    UpdateData(true);
    if (HasCoupling(m_nCardCaps))
        ShowChannelCoupling();
    if (HasInputTypes(m_nCardCaps))
        ShowChannelInputType();
    UpdateData(false);
}

void CInputParamDlg::OnSelChangeInputType()
{
    UpdateData(true);
    double* inputType = ChannelEntry(m_ChannelSetup.m_dInputType, m_nChannel);
    if (const std::optional<double> code = InputTypeCode(m_strInputType); code && inputType)
        *inputType = *code;
}

void CInputParamDlg::OnPlaybackClicked()
{
    UpdateData(true);
    ShowPlayLength();
}

void CInputParamDlg::OnSelChangeGain()
{
    UpdateData(true);
}

// The opening view's gains replace the template's items; then the stored
// gain index is selected.
void CInputParamDlg::FillGainList()
{
    m_cbGain.ResetContent();
    const int count = std::clamp(m_nGainCount, 0, static_cast<int>(std::size(m_dGainTable)));
    for (int i = 0; i < count; ++i) {
        char text[400];
        std::snprintf(text, sizeof text, "%.1f", m_dGainTable[i]);
        m_cbGain.AddString(text);
    }
    m_cbGain.SetCurSel(0);
    m_cbGain.SetCurSel(m_nGainIndex);
}

// "电压" always, the others as the card offers them, in table order.
void CInputParamDlg::FillInputTypeList()
{
    for (const InputType& type : kInputTypes)
        if (type.capsBit == 0 || HasCapability(m_nCardCaps, type.capsBit))
            m_cbInputType.AddString(type.text);
}

void CInputParamDlg::ShowChannelCoupling()
{
    if (const double* coupling = ChannelEntry(m_ChannelSetup.m_dCoupling, m_nChannel))
        m_nCoupling = *coupling != 0.0 ? 1 : 0;
}

// A code no input type has leaves both the text and the selection as they are.
void CInputParamDlg::ShowChannelInputType()
{
    const double* entry = ChannelEntry(m_ChannelSetup.m_dInputType, m_nChannel);
    if (!entry)
        return;
    const double code = std::trunc(*entry + 0.1);
    const char* text = std::isfinite(code) && std::fabs(code) < 8.0
        ? InputTypeText(static_cast<int>(code))
        : nullptr;
    if (!text)
        return;
    m_strInputType = text;
    m_cbInputType.SetCurSel(m_cbInputType.FindStringExact(text));
}

void CInputParamDlg::ShowPlayLength()
{
    const bool show = m_bPlayback != 0;
    Controls().ShowWindow(ctl::kPlayLengthLabel, show);
    Controls().ShowWindow(ctl::kPlayLength, show);
}
