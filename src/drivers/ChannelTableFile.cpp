#include "drivers/ChannelTableFile.h"

#include "platform/files/IniFile.h"
#include "platform/text/NumberText.h"

#include <charconv>
#include <system_error>

namespace drivers {

namespace {

// The shortest text that reads back as the same double.
std::string FormatDouble(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

void ChannelTableFile::Load(std::string_view section, double values[kChannels]) const
{
    platform::IniFile ini;
    if (!ini.Load(m_path) && ini.LoadedFile().state == platform::KeptState::Unreadable)
        Notice(ini.LoadedFile().reason);
    // Without a file the profile is empty: all zeros.
    for (int channel = 0; channel < kChannels; ++channel) {
        const auto text = ini.Get(section, std::to_string(channel));
        values[channel] = text ? platform::ParseDouble(*text).value_or(0.0) : 0.0;
    }
}

bool ChannelTableFile::Store(std::string_view section, const double values[kChannels]) const
{
    if (m_path.empty())
        return false;
    // The other section is kept; a file whose sections cannot be read is
    // not written at all.
    platform::IniFile ini;
    if (!ini.Load(m_path) && ini.LoadedFile().state == platform::KeptState::Unreadable) {
        Notice(ini.LoadedFile().reason);
        return false;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        ini.Set(section, std::to_string(channel), FormatDouble(values[channel]));
    return static_cast<bool>(ini.Save(m_path));
}

void ChannelTableFile::Notice(const std::string& reason) const
{
    if (m_told || !m_tell)
        return;
    m_told = true;
    m_tell("通道设置表 " + m_path + " 不能读取（" + reason + "），各通道用缺省设置，该文件保持原样。");
}

} // namespace drivers
