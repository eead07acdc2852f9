#pragma once

#include "drivers/ChannelSetupBlock.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Dialog.h"
#include "state/AnalysisSettings.h"

#include <string>

// The parameter dialog "输入参数" (template 25001): one member per control.
// The set-parameter command fills the members, runs the dialog and, when it
// ends with kIdOk, takes the members back. While it is open the dialog
// keeps the coupling and input type of every channel, so that the user can
// look through the channels; "完成" accepts only a data path that is, or
// can be made, a directory.
class CInputParamDlg : public platform::Dialog {
public:
    CInputParamDlg();

    bool OnInitDialog() override;
    void OnCommand(int id, platform::Notification code) override;

    void OnFinish();
    void OnCouplingClicked();
    void OnSelChangeChannel();
    void OnSelChangeInputType();
    void OnPlaybackClicked();
    void OnSelChangeGain();

    // The settings into the members of their controls: the numbers as texts
    // with six decimals.
    void SetSettings(const AnalysisSettings& settings);
    // The settings the members hold, the texts read as numbers as atof
    // reads them; not normalised.
    AnalysisSettings Settings() const;

    // --- members, in exchange order after the first two -------------------
    int m_nCardCaps{};                // capability code of the card
    ChannelSetupBlock m_ChannelSetup{};
    platform::ComboBox m_cbInputType;   // 713
    platform::ComboBox m_cbGain;        // 1008
    int m_bShowTime = 0;
    std::string m_strCalibration;
    std::string m_strRangeFrom;
    std::string m_strRangeTo;
    int m_nRateIndex = -1;
    int m_nGainIndex = -1;
    int m_nChannel = -1;
    int m_nColorMode = -1;
    std::string m_strPointNo;
    std::string m_strTestNo;
    std::string m_strDataPath;
    std::string m_strTestName;
    int m_nCoupling = -1;             // 0 DC, 1 AC
    std::string m_strInputType;
    int m_bPlayback = 0;
    int m_nPlayLenIndex = -1;         // 0 to 19 for 1 to 20 seconds

    // The gain list of the view that opened the dialog, filled by the
    // set-parameter command; the dialog shows its first m_nGainCount values.
    double m_dGainTable[20] = {};
    int m_nGainCount = 0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    // Enter: accepted as typed, but only texts that the settings file can hold.
    void OnOK() override;

private:
    bool TextsFitTheSettingsFile();
    void FillGainList();
    void FillInputTypeList();
    void ShowChannelCoupling();
    void ShowChannelInputType();
    void ShowPlayLength();
};
