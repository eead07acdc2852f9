#pragma once

#include "analysis/WindowFunction.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

// The sums of the powers (FramePowers) of an audio file's channel's frames
// of 1024 from its start, `frames` a block, the blocks whole in the file:
// a column that starts and ends on blocks sums up the same frames as a
// span's column lies there (OverviewFrames of a length of whole frames
// puts them 1024 apart), from the blocks in place of the file. Blocks of
// 16 frames, or twice, four times ... as many where the file is so long
// that they would hold more than kMostBytes (137 MB for 4 hours at 48 kHz).
struct FileBlocks {
    static constexpr int kLeastFrames = 16;
    static constexpr std::size_t kMostBytes = std::size_t{160} << 20;

    int frames = kLeastFrames;
    std::int64_t count = 0;
    std::vector<double> sums;   // block after block, kLines each

    std::int64_t Samples() const { return std::int64_t{frames} * 1024; }
};

// The blocks of the file read through with the window; false as soon as
// stop is requested; *failure says why the file could not be read.
bool MakeFileBlocks(const std::string& path, int channel, analysis::WindowFunction window,
                    const std::stop_token& stop, FileBlocks& out, std::string* failure);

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
    // Where given, the columns that start and end on its blocks are summed
    // up from them.
    const FileBlocks* blocks = nullptr;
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
