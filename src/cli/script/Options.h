#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line of pel-cli asks for.
struct CliOptions {
    std::string hostConfig;          // --host FILE; empty: the defaults
    std::vector<std::pair<std::string, std::string>> hostFlags;  // --device CODE, ...
    int width = 620;                 // --size WxH: the client area
    int height = 507;
    std::string modulePath;          // --module FILE; empty: libpel.so beside the program
    std::string clipboardFile;       // --clipboard-out FILE: where copies to the clipboard go
    std::string script;              // last argument; empty: standard input
    bool help = false;               // --help
    bool version = false;            // --version
};

// Parses argv; nullopt with *error set for a bad command line.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string* error);

extern const std::string kCliUsage;
