#pragma once

#include "analysis/AnalysisChoice.h"
#include "analysis/Overview.h"
#include "analysis/SampleSpan.h"
#include "analysis/WindowFunction.h"
#include "cli/render/RenderSelections.h"
#include "display/PerceptualMaps.h"

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// --shard K/N: the K-th of N equal shares of the inputs, K from 0 to N - 1.
struct RenderShard {
    std::size_t index = 0;
    std::size_t count = 1;
};

// What "pel-cli render" is asked for.
struct RenderOptions {
    std::vector<std::string> records;   // parameter files, NAME#POINT.tsp, and audio files
    std::string list;                   // --from LIST: more of them, one a line; "-": standard input
    std::size_t listAt = 0;             // where the list's names go among the records
    std::optional<RenderShard> shard;   // --shard K/N: only this share of the inputs
    bool force = false;                 // --force: a shard writes again what is already there
    std::string output;                 // -o: a file for one record, a folder for several
    bool png = false;                   // --format png: PNG pictures where -o names no file
    std::string csv;                    // --csv: the matrix, a file for one record, a folder for several
    std::optional<double> dbLow;        // --range LOW,HIGH
    std::optional<double> dbHigh;
    bool fit = false;                   // --fit: as F9
    std::optional<int> colorMode;       // --colour N
    std::optional<display::PerceptualMap> map;   // --colour viridis|magma|inferno|cividis
    int channel = 0;                    // --channel N (1 on the command line): an audio file's channel
    double startSeconds = 0.0;          // --start SECONDS: where an audio file's stretch starts
    analysis::WindowFunction window = analysis::WindowFunction::Rect;   // --window: an audio file's frames
    bool timePanel = false;             // --time-panel
    bool legend = false;                // --legend: the colour bar with its levels
    bool cursor = true;                 // --no-cursor: false
    int width = 0;                      // --size WxH: the window's picture; 0: the export picture
    int height = 0;
    bool settings = false;              // --settings: start from pel.dat
    bool pages = false;                 // --pages: an audio file's every 512000 samples, a picture each
    std::optional<analysis::Summary> overview;   // --overview [mean|max]: an audio file whole
    std::optional<analysis::SpanSeconds> span;   // --span T0,T1: those seconds of an audio file
    analysis::Summary summary = analysis::Summary::Mean;   // --summary mean|max: a span's long columns
    std::optional<std::tm> date;        // --date 'YYYY-MM-DD HH:MM:SS': the date line's, for every picture
    int threads = 0;                    // --threads N; 0: the cores the process may use
    int language = 0;                   // --language N: the messages', 0 Chinese or 1 English
    analysis::AnalysisChoice analysis;  // --fft, --frame, --hop, --window, --scale, ... --profile
    SelectionOptions selections;        // --select, --selections, --table, --labels, --no-boxes
};

// The arguments after "render"; nullopt with *error set for a bad command line.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error);

extern const char kRenderUsage[];
