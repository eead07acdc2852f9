// The view's settings: read from "pel.dat" when the view is made and written
// back when it closes, and what the user is told when the file cannot be.

#include "view/PELView.h"
#include "state/SampleRates.h"
#include "state/SettingsFile.h"

#include "host/HostApplication.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Ui.h"

#include <string>

// A view without a settings file keeps the settings it was made with.
void CPELView::LoadSettings()
{
    if (m_bSettingsFile) {
        SettingsFileRead read = ReadSettingsFile();
        m_settings = std::move(read.settings);
        // A file that cannot be read gives the defaults, and it stays as it
        // is when the view closes; one read with a fault is kept beside
        // itself before it is replaced. The user is told either.
        m_settingsOrigin = std::move(read.origin);
        platform::Ui* ui = m_pHostApp->GetUi();
        if (!m_settingsOrigin.unreadPath.empty())
            platform::ShowMessage(ui, "设置文件 " + m_settingsOrigin.unreadPath + " 不能读取（" + read.unreadReason
                                          + "），本窗口用缺省设置，该文件保持原样。");
        if (!read.faults.empty())
            platform::ShowMessage(ui, read.faults + "\r\n关闭窗口写回设置之前，原文件留作 "
                                          + m_settingsOrigin.faultyPath + ".bad。");
        if (!read.refused.empty() && ui)
            ui->MessageBox(read.refused, {}, platform::MessageButtons::Ok);
    }
    RequestRate(m_settings.RequestedRate().value_or(kSampleRates[0]), false);
}

void CPELView::RequestRate(double rate, bool held)
{
    m_dRequestedRate = rate;
    int clock = 0;
    m_driver.AdjustRate(m_nCardType, m_dRequestedRate, &clock, &m_dRequestedRate, 1);
    if (!held)
        m_dSampleRate = m_dRequestedRate;
}

bool CPELView::SaveSettings()
{
    return m_bSettingsFile && WriteSettingsFile(m_settings, m_settingsOrigin);
}
