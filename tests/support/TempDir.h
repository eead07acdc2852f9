#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh directory in the system's temporary directory, removed with
// everything in it at the end, for code that is given the folder to use.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory from " + pattern);
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A TempDir that is also the current directory while it lives, for code
// that reads and writes files in the current directory.
class TempCurrentDir {
public:
    TempCurrentDir()
        : m_path(m_dir.Path()), m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_path);
    }
    ~TempCurrentDir() { std::filesystem::current_path(m_previous); }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    TempDir m_dir;   // removed after the current directory is back
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};
