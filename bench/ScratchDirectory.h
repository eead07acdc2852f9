#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// A fresh current directory, where views write their settings files; the
// previous one comes back and the directory goes when it ends.
class ScratchDirectory {
public:
    ScratchDirectory() : m_previous(std::filesystem::current_path()), m_path(Make())
    {
        std::filesystem::current_path(m_path);
    }
    ~ScratchDirectory()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    static std::filesystem::path Make()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace bench
