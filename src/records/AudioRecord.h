#pragma once

#include "analysis/WindowFunction.h"
#include "state/SampleBuffer.h"

#include <cstdint>
#include <string>

// Audio files (WAV, FLAC and the other formats of the sound-file library)
// taken as a test record would be.

// Full scale of a file's samples in mV: the sound card's conversion, so that
// a recording reads the levels a live run of the same signal gives.
inline constexpr double kAudioFullScaleMv = 140.0;
// An audio file's unit and the level that reads 0 dB: gain 1 times
// calibration 1 mV per mV; not "μPa", so no factor 20.
inline constexpr char kAudioUnit[] = "mV";
inline constexpr double kAudioReferenceMv = 1.0;

// Which stretch of the file: a channel (0-based) and where it starts; and
// the window its frames are weighted with when they are analysed.
struct AudioChoice {
    int channel = 0;
    double startSeconds = 0.0;
    analysis::WindowFunction window = analysis::WindowFunction::Rect;
};

// What ReadAudioStretch took, or why it took nothing (error).
struct AudioStretch {
    std::string error;
    double sampleRate = 0.0;       // the file's
    double startSeconds = 0.0;     // where the stretch starts in the file
    int sampleCount = 0;           // up to the buffer's 512000
    int channels = 0;              // in the file
    std::int64_t firstFrame = 0;   // the file's frame where the stretch starts
    std::int64_t totalFrames = 0;  // in the file
};

// Up to 512000 samples of the chosen channel from the start on, in mV, into
// the buffer from sample 0 and zeros after them, the block index at 0.
// When the file cannot be taken the buffer stays as it was.
AudioStretch ReadAudioStretch(const std::string& path, const AudioChoice& choice, SampleBuffer& samples);

// The same for a buffer with nothing to keep (a picture's own): the samples
// are read straight into it, with no copy on the way, and when the file
// cannot be taken what the buffer holds is not defined.
AudioStretch ReadAudioStretchInPlace(const std::string& path, const AudioChoice& choice, SampleBuffer& samples);
