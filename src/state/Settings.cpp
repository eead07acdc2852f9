// The settings file "pel.dat": one line in the current directory, read when
// a view is made and written when it closes. The line itself is the
// settings value's (AnalysisSettings); here are the file's place, what
// happens when it cannot be read or written, and what the user is told.

#include "state/PELView.h"
#include "state/SampleRates.h"
#include "state/SettingsFile.h"

#include "host/HostApplication.h"
#include "platform/Files.h"
#include "platform/KeptFile.h"
#include "platform/Ui.h"

#include <optional>
#include <string>

namespace {

// A settings line is short; anything longer is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Nothing when the current directory cannot be told (it was deleted): the
// settings then have no file at all, rather than one in the root folder.
std::optional<std::string> SettingsPath()
{
    const std::string folder = platform::CurrentDirectory();
    if (folder.empty())
        return std::nullopt;
    return folder == "/" ? "/pel.dat" : folder + "/pel.dat";
}

} // namespace

SettingsFileRead ReadSettingsFile()
{
    SettingsFileRead result;
    const std::optional<std::string> path = SettingsPath();
    const platform::KeptRead read = path ? platform::ReadKeptFile(*path, kMaxSettingsBytes)
                                         : platform::KeptRead{};
    if (read.file.state == platform::KeptState::Unreadable) {
        result.unreadPath = *path;
        result.unreadReason = read.file.reason;
    }
    if (read.content) {
        AnalysisSettings::LineRead line = AnalysisSettings::FromLine(*read.content);
        result.settings = std::move(line.settings);
        result.refused = std::move(line.refused);
    }
    return result;
}

bool WriteSettingsFile(const AnalysisSettings& settings, const std::string& keptPath)
{
    const std::optional<std::string> path = SettingsPath();
    if (!path || *path == keptPath)
        return false;
    // Written whole or not at all: a full disk leaves the old file, and the
    // settings count as not written. So do they when the file is to be
    // kept: the user pinned it read-only, or it could not be read (and the
    // user heard of it when the view opened).
    return static_cast<bool>(platform::RewriteKeptFile(*path, settings.Line(), kMaxSettingsBytes));
}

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
        if (!read.unreadPath.empty() && ui)
            ui->MessageBox("设置文件 " + read.unreadPath + " 不能读取（" + read.unreadReason
                               + "），本窗口用缺省设置，该文件保持原样。",
                           "语图分析", platform::MessageButtons::Ok);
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
