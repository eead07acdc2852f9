#pragma once

#include "analysis/ChosenColumns.h"
#include "analysis/Overview.h"
#include "analysis/SampleSpan.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

#include <span>
#include <stop_token>
#include <string>

// A span with the analyst's choices, as render and the desktop's zoom make
// it: the span's 500 columns made from the audio file as chosen
// (SampleSpan), each the chosen frame at the column's start where the
// columns are no longer than that frame, else the frames that start in the
// column (OverviewFrames) summed up row by row, by their mean power or
// their maximum. Only the span's part of the file is read, by the threads
// the caller may use; not at all for columns of one frame each when `held`,
// the span's samples from its first one on as the file gives them, reaches
// their last frame's end. frame and fft are the analysis's frame and
// transform lengths. Returns why the file cannot be read; empty when the columns are
// made, or once stop is requested, when the columns are left part made.
std::string ChosenSpanColumns(const std::string& path, int channel, const analysis::SampleSpan& span,
                              const analysis::ChosenAnalysis& analysis, int frame, int fft,
                              analysis::Summary summary, std::span<const double> held, SpectrogramMatrix& out,
                              const std::stop_token& stop = {});

// What a span loaded by LoadAudioSpan leaves in its samples for
// ChosenSpanColumns: those of its classic frames where each column is one,
// none for a span whose columns sum frames.
std::span<const double> HeldSpanSamples(const analysis::SampleSpan& span, const SampleBuffer& samples);
