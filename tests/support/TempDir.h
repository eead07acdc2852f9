#pragma once

#include <filesystem>
#include <string>
#include <cstdlib>

// A fresh directory that is also the current directory while it lives, for
// code that reads and writes files in the current directory.
class TempCurrentDir {
public:
    TempCurrentDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    ~TempCurrentDir()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};
