#pragma once

#include "analysis/Overview.h"
#include "drivers/CardDriver.h"
#include "platform/speed/LargeMemory.h"
#include "records/AudioRecord.h"
#include "records/RecordName.h"
#include "state/SampleBuffer.h"
#include "state/SpectrogramMatrix.h"

#include <string>
#include <vector>

// A record or a stretch of an audio file loaded and analysed as the analysis
// window's "调入" and drop do, for a picture made without a window: the
// samples, the spectrogram and what the scales and the readout need. Large
// (about 5.7 MB): made on the heap, in huge pages where the system has them.
struct LoadedSignal {
    SampleBuffer samples;
    SpectrogramMatrix spectrogram;
    double sampleRate = 0.0;
    double startSeconds = 0.0;   // where the time scales start
    std::string unitGbk;         // the readout's unit
    double reference = 1.0;      // the amplitude that reads 0 dB, in mV
    int sampleCount = 0;         // the samples loaded from sample 0 of the buffer

    static void* operator new(std::size_t bytes) { return platform::AllocateLarge(bytes); }
    static void operator delete(void* memory, std::size_t bytes) noexcept { platform::FreeLarge(memory, bytes); }
};

// The record the identification names. Returns why it cannot be loaded
// (the message "调入" shows, or that the sample file cannot be opened);
// empty when it loaded. What the load says on its way, loaded or not (the
// notices of OpenedRecord), is added to notices.
std::string LoadRecordSignal(const TestRecordId& id, drivers::CardDriver& driver, LoadedSignal& signal,
                             std::vector<std::string>& notices);

// The stretch of the audio file, its frames weighted by the choice's
// window. Returns why it cannot be taken; empty when it loaded.
std::string LoadAudioSignal(const std::string& path, const AudioChoice& choice, LoadedSignal& signal);

// The overview of the whole of the choice's channel of the audio file
// (OverviewFrames, ColumnSummary), the frames weighted by its window (its
// start is not looked at): the columns' hop is their stretch, the time
// scales start at 0, the levels are those of a stretch's picture; the
// samples stay empty. The file is read in pieces, a few frames at a time, by the threads
// the caller may use, each with a reader of its own, so that the memory
// does not grow with the file. Returns why it cannot be made; empty when it
// was.
std::string LoadAudioOverview(const std::string& path, const AudioChoice& choice, analysis::Summary summary,
                              LoadedSignal& signal);
