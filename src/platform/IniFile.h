#pragma once

#include <map>
#include <utility>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A small INI profile: "[section]" lines and "key=value" lines, ';' or '#'
// comments. Keys keep the order they were read or added in when saved.
class IniFile {
public:
    bool Load(const std::string& path);   // false when the file cannot be read
    bool Save(const std::string& path) const;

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
    std::vector<Section> m_sections;
};

} // namespace platform
