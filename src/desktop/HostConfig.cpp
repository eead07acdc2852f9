/*
 * Finds the place of the host configuration and puts a starter file there. DefaultHostConfigPath
 * builds the path from its two arguments alone, without touching the disk. MakeHostConfig makes
 * the folder first, then the file, and writes the reason through error, which must not be null,
 * before it returns false.
 */
#include "desktop/HostConfig.h"

#include "desktop/DesktopTexts.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace desktop {

namespace {

constexpr char kFolder[] = "pel";
constexpr char kFileName[] = "host.ini";

constexpr char kInitialText[] =
    "; The host configuration of the pel desktop, made at its first start.\n"
    "; [host]: access_mode, device_code, card_status, host_dir, language,\n"
    "; sound_source, sound_sink and the colours clrBk, clrWaveBk, clrWaveLine,\n"
    "; clrGrid, clrText, clrCursor; [settings]: the colours accepted in \"颜色设置\".\n"
    "[host]\n"
    "[settings]\n";

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

} // namespace

std::string DefaultHostConfigPath(const char* xdgConfigHome, const char* home)
{
    std::filesystem::path base;
    if (IsSet(xdgConfigHome) && std::filesystem::path(xdgConfigHome).is_absolute())
        base = xdgConfigHome;
    else if (IsSet(home))
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return (base / kFolder / kFileName).string();
}

bool MakeHostConfig(const std::string& path, int language, std::string* error)
{
    const std::filesystem::path file(path);
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as there
    // and is left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return true;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The test is on ec, not on the result: create_directories also returns false when the folder
    // already exists.
    if (ec) {
        *error = Said(DesktopText::ConfigFolderNotMade, language, {file.parent_path().string(), ec.message()});
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << kInitialText;
    // Closing flushes the text, so a full disk shows in the stream state tested next.
    out.close();
    if (!out) {
        *error = Said(DesktopText::ConfigNotWritten, language, {path, std::strerror(errno)});
        return false;
    }
    return true;
}

} // namespace desktop
