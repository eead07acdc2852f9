#pragma once

#include "analysis/WindowFunction.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

// A run of a span's columns made apart from the rest (a tile), so that a
// host may make a span's columns side by side, keep them, and show them as
// they come. Each column is the one LoadAudioSpan makes at that place: the
// frame at its start where the span's columns are one frame each, else the
// mean of its frames as the overview lies them.
struct TileAsk {
    int channel = 0;
    analysis::WindowFunction window = analysis::WindowFunction::Rect;
    std::int64_t first = 0;        // the file's frame where the first column starts
    int hop = 0;                   // frames from one column's start to the next
    int columns = 0;
    std::int64_t lastLength = 0;   // frames of the last column (a span's last takes what is left)
    bool framePerColumn = true;
};

struct TileColumns {
    std::string failure;              // empty when made
    double sampleRate = 0.0;
    std::int64_t totalFrames = 0;     // in the file
    int channels = 0;                 // in the file
    std::vector<double> levels;       // column after column, kLines each, in dB
    // One frame a column: the samples in mV from the first column's start
    // to the last one's frame's end (zeros past the file's end); else empty.
    std::vector<double> samples;
};

// The tile's columns read from the audio file; false, leaving `out` to be
// dropped, as soon as stop is requested.
bool MakeTileColumns(const std::string& path, const TileAsk& ask, const std::stop_token& stop, TileColumns& out);
