#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// What the command line of the desktop asks for. The host flags are those
// of pel-cli (--device CODE, ...); the host itself checks them.
struct DesktopOptions {
    std::string hostConfig;    // --host FILE; empty: the defaults
    std::vector<std::pair<std::string, std::string>> hostFlags;
    std::string modulePath;    // --module FILE; empty: libpel.so beside the program
    bool help = false;         // --help
    bool version = false;      // --version
    bool start = false;        // --start: "进行分析" at once
    std::vector<std::string> files;   // records and audio files, each into a window of its own
};

// Parses argv without the program name; nullopt with *error set for a bad
// command line.
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args,
                                                  std::string* error);

extern const std::string kDesktopUsage;

// Whether Qt has a display to open: an X or Wayland display, or a platform
// named explicitly (QT_QPA_PLATFORM=offscreen). Null means unset.
bool HasDisplay(const char* x11Display, const char* waylandDisplay, const char* qtPlatform);

// The one line printed when there is none, naming the headless tools that
// lie beside the program.
std::string NoDisplayMessage(const std::string& programPath, int language);

} // namespace desktop
