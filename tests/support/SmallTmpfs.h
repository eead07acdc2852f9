#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A small tmpfs of its own, for writes that must meet a really full disk.
// Mounting needs the right to (root in a container that allows it); a test
// asks Mounted() and skips without.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pel-tmpfs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_path = pattern;
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_path; }

    // Fills the room that is left with one file, up to about `leave` bytes.
    void Fill(std::uint64_t leave) const
    {
        struct statvfs info {};
        if (statvfs(m_path.c_str(), &info) != 0)
            return;
        const std::uint64_t free = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
        std::ofstream filler(m_path / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        for (std::uint64_t written = 0; written + leave + block.size() <= free; written += block.size())
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};
