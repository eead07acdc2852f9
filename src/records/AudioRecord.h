#pragma once

#include <string>

class CPELView;

// Audio files (WAV, FLAC and the other formats of the sound-file library)
// loaded into an analysis window as a test record would be.

// Full scale of a file's samples in mV: the sound card's conversion, so that
// a recording reads the levels a live run of the same signal gives.
inline constexpr double kAudioFullScaleMv = 140.0;

// Which stretch of the file: a channel (0-based) and where it starts.
struct AudioChoice {
    int channel = 0;
    double startSeconds = 0.0;
};

// Takes up to 512000 samples of the chosen channel from the start on,
// in mV, with the file's rate as the sample rate and the unit "mV" at
// calibration 1 (dB relative to 1 mV), recomputes the spectrogram as a
// load does and invalidates the window; the time scales start at the
// stretch's start. Returns the reason when the file cannot be taken, and
// then nothing of the view has changed.
std::string LoadAudioRecord(CPELView& view, const std::string& path, const AudioChoice& choice = {});
