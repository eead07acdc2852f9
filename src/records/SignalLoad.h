#pragma once

#include "analysis/Overview.h"
#include "analysis/SampleSpan.h"
#include "analysis/WindowFunction.h"
#include "drivers/CardDriver.h"
#include "records/AudioRecord.h"
#include "records/RecordName.h"
#include "records/RecordReader.h"
#include "state/Signal.h"

#include <stop_token>
#include <string>
#include <vector>

// A record or a stretch of an audio file loaded into a signal and analysed,
// for the analysis window's "调入" and drops as for a picture made without
// a window.

// Where the last column's frame is left, its magnitudes and its imaginary
// parts: the window's profile strip reads them. Null: nowhere.
struct LastFrame {
    double* re = nullptr;
    double* imag = nullptr;
};

// The spectrogram of the signal's first `available` samples, spread over
// the 500 columns; a record's frames are rectangular, an audio file's may
// be weighted.
void AnalyseSignal(Signal& signal, int available, double ref, analysis::WindowFunction window, LastFrame last = {});

// Which columns a load makes: the standard ones, or none, when the
// analyst's choices make the columns drawn from the loaded samples (or the
// span's file) right after; the standard ones would only be overwritten
// (a 10 s file's --fft 4096 --hop 512 took 500 transforms more).
enum class LoadColumns { Standard, Chosen };
// What a load makes of the first `available` samples: AnalyseSignal's
// columns, or no columns at all.
void MakeLoadedColumns(Signal& signal, int available, double ref, analysis::WindowFunction window, LastFrame last,
                       LoadColumns columns);

// The record OpenRecord made ready becomes the signal: its rate, unit and
// reference, its samples (then zeros) and their spectrogram, the time scales
// from 0.
void TakeRecordSignal(const OpenedRecord& record, drivers::CardDriver& driver, Signal& signal, LastFrame last = {},
                      LoadColumns columns = LoadColumns::Standard);

// The record the identification names. Returns why it cannot be loaded
// (the message "调入" shows, or that the sample file cannot be opened);
// empty when it loaded. What the load says on its way, loaded or not (the
// notices of OpenedRecord), is added to notices.
std::string LoadRecordSignal(const TestRecordId& id, drivers::CardDriver& driver, Signal& signal,
                             std::vector<std::string>& notices, LoadColumns columns = LoadColumns::Standard);

// How a load that fails leaves the signal's samples.
enum class OnFailure {
    Undefined,   // a picture's own signal: the samples are read straight in
    Kept,        // the window's, which still shows them
};

// The stretch of the audio file, its frames weighted by the choice's
// window: the file's rate, the unit "mV" at calibration 1, the time scales
// from the stretch's start. Returns why it cannot be taken, and then
// nothing but (OnFailure::Undefined) the samples has changed; empty when it
// loaded. *taken (when given) says what was taken.
std::string LoadAudioSignal(const std::string& path, const AudioChoice& choice, Signal& signal,
                            OnFailure onFailure = OnFailure::Undefined, AudioStretch* taken = nullptr,
                            LastFrame last = {}, LoadColumns columns = LoadColumns::Standard);

// The overview of the whole of the choice's channel of the audio file
// (OverviewFrames, ColumnSummary), the frames weighted by its window (its
// start is not looked at): the columns' hop is their stretch, the time
// scales start at 0, the levels are those of a stretch's picture; the
// samples stay empty. The file is read in pieces by the threads the caller
// may use, so that the memory does not grow with the file. Returns why it
// cannot be made; empty when it was.
std::string LoadAudioOverview(const std::string& path, const AudioChoice& choice, analysis::Summary summary,
                              Signal& signal);

// A span of the choice's channel of the audio file in the 500 columns
// (SampleSpan), its frames weighted by the choice's window, the time scales
// from the span's start. Columns of one frame each leave the frames'
// samples in the signal; longer ones sum up their frames as the overview
// does, and leave no samples. Only the span's part of the file is read:
// the library seeks to it. failure says why it cannot be made (empty when
// it was) and spanRefused whether the span itself does not fit the file
// (the command line's fault). With LoadColumns::Chosen the file is read
// only for the samples a span of one frame per column leaves. Once stop is
// requested the load ends early with its columns or samples part made, for
// the caller, who asked for the stop, to drop.
struct SpanLoad {
    std::string failure;
    bool spanRefused = false;
    analysis::SampleSpan span;
};
SpanLoad LoadAudioSpan(const std::string& path, const AudioChoice& choice, const analysis::SpanSeconds& seconds,
                       analysis::Summary summary, int language, Signal& signal,
                       LoadColumns columns = LoadColumns::Standard, const std::stop_token& stop = {});
