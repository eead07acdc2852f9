#pragma once

#include "records/AudioRecord.h"

#include <string>

class CPELView;

// Takes the stretch of the file into the view (ReadAudioStretch), with the
// file's rate as the sample rate and the unit "mV" at calibration 1 (dB
// relative to 1 mV), recomputes the spectrogram as a load does, its frames
// weighted by the choice's window (rectangular by default), and invalidates
// the window; the time scales start at the stretch's start, and the time
// panel spans the file's full scale.
// Returns the reason when the file cannot be taken, and then nothing of the
// view has changed; *taken (when given) says what was taken.
std::string LoadAudioRecord(CPELView& view, const std::string& path, const AudioChoice& choice = {},
                            AudioStretch* taken = nullptr);
