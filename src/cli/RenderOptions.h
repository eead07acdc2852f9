#pragma once

#include <optional>
#include <string>
#include <vector>

// What "pel-cli render" is asked for.
struct RenderOptions {
    std::vector<std::string> records;   // parameter files, NAME#POINT.tsp
    std::string output;                 // -o: a file for one record, a folder for several
    std::optional<double> dbLow;        // --range LOW,HIGH
    std::optional<double> dbHigh;
    bool fit = false;                   // --fit: as F9
    std::optional<int> colorMode;       // --colour N
    bool timePanel = false;             // --time-panel
    int width = 0;                      // --size WxH: the window's picture; 0: the export picture
    int height = 0;
    bool settings = false;              // --settings: start from pel.dat
};

// The arguments after "render"; nullopt with *error set for a bad command line.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error);

extern const char kRenderUsage[];
