// The view's settings: read from "pel.dat" when the view is made and written
// back when it closes, and what the user is told when the file cannot be.

#include "view/PELView.h"
#include "state/SampleRates.h"
#include "state/SettingsFile.h"

#include "host/HostApplication.h"
#include "platform/ModuleMessage.h"
#include "platform/Ui.h"

#include <string>

// A view without a settings file keeps the settings it was made with.
void CPELView::LoadSettings()
{
    if (m_bSettingsFile) {
        SettingsFileRead read = ReadSettingsFile();
        m_settings = std::move(read.settings);
        // A file that cannot be read gives the defaults, and it stays as it
        // is when the view closes: the user is told so.
        if (!read.unreadPath.empty())
            m_strUnreadSettings = read.unreadPath;
        platform::Ui* ui = m_pHostApp->GetUi();
        if (!read.unreadPath.empty())
            platform::ShowMessage(ui, "设置文件 " + read.unreadPath + " 不能读取（" + read.unreadReason
                                          + "），本窗口用缺省设置，该文件保持原样。");
        if (!read.refused.empty() && ui)
            ui->MessageBox(read.refused, {}, platform::MessageButtons::Ok);
    }
    m_dRequestedRate = m_settings.RequestedRate().value_or(kSampleRates[0]);
    m_dSampleRate = m_dRequestedRate;

    int clock = 0;
    m_driver.AdjustRate(m_nCardType, m_dRequestedRate, &clock, &m_dRequestedRate, 1);
    m_dSampleRate = m_dRequestedRate;
}

bool CPELView::SaveSettings()
{
    return m_bSettingsFile && WriteSettingsFile(m_settings, m_strUnreadSettings);
}
