#pragma once

#include "analysis/WindowFunction.h"
#include "state/SpectrogramMatrix.h"

#include <cstdint>
#include <span>

// The overview of a long signal: 500 columns, each summarising the spectra
// of the frames of its stretch of the signal.
namespace analysis {

// How a column's frames are summarised, line by line: the mean power (a
// long-term spectral average) or the maximum.
enum class Summary { Mean, Max };

// Where the frames of the 500 columns lie in a signal of `total` samples.
// A signal of 500 frames or more is cut into 500 stretches of `Hop()`
// samples (the last one takes the few left over), each covered by as few
// frames of 1024 as reach over all of it, spread evenly from its first
// sample to its last, so that no frame reaches into the next stretch. A
// shorter signal has one frame per column, as a loaded record's columns
// lie (SpreadHop): its overview is its picture.
// Frames of another length (the analyst's) lie the same way, `frame`
// samples each in place of 1024.
class OverviewFrames {
public:
    explicit OverviewFrames(std::int64_t total, int frame = kFrame);

    // Samples from one column's stretch to the next'.
    int Hop() const { return m_hop; }
    int FrameCount(int column) const;
    // First sample of frame i (0 <= i < FrameCount) of the column.
    std::int64_t FrameStart(int column, int frame) const;

private:
    std::int64_t Length(int column) const;

    std::int64_t m_total;
    int m_frame;
    int m_hop;
    bool m_oneFramePerColumn;
};

// The summary of one column's frames, added a frame at a time with its
// lines' power relative to the reference's (what FrameBatch gives). The
// mean averages the power, the maximum takes the largest, and either is
// then given in dB: so a short loud burst shows at its level in the
// maximum, and in the mean by its share of the time only. A line without
// power in every frame stays at the "no signal" level (-100 dB), as do all
// lines of no frame at all. One frame is its own summary: its levels, as
// they are.
class ColumnSummary {
public:
    using Powers = std::span<const double, kLines>;

    explicit ColumnSummary(Summary summary);
    // levels are read for the first frame only.
    void Add(SpectrogramMatrix::ConstColumnSpan levels, Powers power);
    // A frame of a column of many, whose levels are never its summary.
    void Add(Powers power);
    // Many frames of a column of many at once, their power summed up: for
    // the mean only, as it adds them.
    void AddSummed(Powers sum, int frames);
    void Finish(SpectrogramMatrix::ColumnSpan out) const;

private:
    Summary m_summary;
    int m_frames = 0;
    double m_first[kLines];   // the first frame's levels
    double m_power[kLines];   // the sums or the maxima of the power
};

// One frame's power line by line, relative to the reference's, for a
// column summarised from many frames: the frame's kFrame samples times
// scale, weighted by the window as ColumnLevels weights it, through FFTW's
// real transform (RealSpectrum) rather than the picture's FFT, which a
// column of one frame keeps: a summarised level differs from the picture's
// transform's by some 1e-11 dB at most, far below the two decimals a level
// is shown with. The overview of an hour at 48 kHz (7 frames a column)
// took 1.76 s of CPU with the picture's transform in 16 lanes, 0.47 s so
// (wall on 15 cores 341 -> 87 ms, on 2 cores 888 -> 240 ms).
class FramePowers {
public:
    using Powers = std::span<const double, kLines>;

    Powers Compute(const double* samples, double scale, double ref, WindowFunction window);

private:
    double m_frame[kFrame];
    double m_power[kLines];
};

} // namespace analysis
