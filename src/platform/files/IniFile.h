#pragma once

#include "platform/files/KeptFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// A small INI profile: "[section]" lines and "key=value" lines, ';' or '#'
// comments. Keys keep the order they were read or added in when saved.
class IniFile {
public:
    // Longer files are not profiles; they are refused rather than read.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    // False when the path names no regular file that can be read whole (the
    // profile is then empty); LoadedFile() then tells whether it was absent
    // or there but unreadable (KeptFile.h: such a file is not read).
    bool Load(const std::string& path);
    const KeptFile& LoadedFile() const { return m_loaded; }
    // Replaces the file whole, unless it is to be kept as it is (read-only,
    // unreadable, or longer than a profile may be); it is otherwise
    // untouched when it cannot be written.
    Rewritten Save(const std::string& path) const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // An integer value in decimal or 0x hexadecimal; the default when absent or not a number.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;
    Section& FindOrAdd(std::string_view section);
    std::vector<Section> m_sections;
    KeptFile m_loaded;
    // Section index by name in lower case, so that a lookup costs the same
    // however many sections there are.
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace platform
