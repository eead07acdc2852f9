#pragma once

#include "analysis/WindowFunction.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

// Spectrogram columns: 1024 samples in mV become 407 levels in dB.
namespace analysis {

// The frame in re (imag all zero) becomes the 407 levels against ref (the
// signal that reads 0 dB), weighted first by the window unless it is Rect;
// the transform runs in place, and the magnitudes stay in re.
void ColumnLevels(double* re, double* imag, double ref, WindowFunction window,
                  SpectrogramMatrix::ColumnSpan levels);

// The hop of 500 frames spread evenly over `available` samples, overlapping
// when they are few; 0 for fewer than one frame, whose missing samples then
// count as zeros.
int SpreadHop(int available);

// All 500 columns of a loaded signal, the first `available` samples of the
// buffer, whose hop it sets (SpreadHop), each frame weighted by the window.
// The columns do not depend on each other and are shared out to threads;
// the last is done in lastRe and lastImag (kFrame each), which then hold
// what a pass in order leaves.
void ComputeLoadedColumns(SampleBuffer& samples, int available, double ref, WindowFunction window,
                          SpectrogramMatrix& out, double* lastRe, double* lastImag);

} // namespace analysis
