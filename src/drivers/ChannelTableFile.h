#pragma once

#include "drivers/ChannelSetupBlock.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace drivers {

// The simulated card's store of per-channel settings: an INI file with one
// section per array ("coupling", "input_type") and one key per channel
// ("0" to "255"), so that it can be read and edited by hand.
class ChannelTableFile {
public:
    static constexpr int kChannels = kChannelSetupEntries;
    static constexpr const char* kFileName = "pel-channels.ini";

    // An empty path keeps no table: every value reads 0.0 and stores fail.
    explicit ChannelTableFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // Fills all 256 values. A missing file, section or key, or a value that is
    // not a number, reads 0.0 (DC coupling, voltage input), the state of a
    // card that was never set up. So does a file that cannot be read.
    void Load(std::string_view section, double values[kChannels]) const;
    // Replaces one section and keeps the other; false when the file cannot be
    // written whole (it then stays as it was), and when it is kept as it is
    // (KeptFile.h): marked read-only, or there but unreadable.
    bool Store(std::string_view section, const double values[kChannels]) const;

    // Told once, naming the file, when it is there but cannot be read.
    void SetNoticeHandler(std::function<void(const std::string&)> tell) { m_tell = std::move(tell); }

private:
    void Notice(const std::string& reason) const;

    std::string m_path;
    std::function<void(const std::string&)> m_tell;
    mutable bool m_told = false;
};

} // namespace drivers
