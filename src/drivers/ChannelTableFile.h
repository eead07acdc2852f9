#pragma once

#include "drivers/ChannelSetupBlock.h"

#include <string>
#include <string_view>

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
    // card that was never set up.
    void Load(std::string_view section, double values[kChannels]) const;
    // Replaces one section and keeps the other; false when the file cannot be
    // written whole (it then stays as it was).
    bool Store(std::string_view section, const double values[kChannels]) const;

private:
    std::string m_path;
};

} // namespace drivers
