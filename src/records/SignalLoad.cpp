/*
 * Turns an opened record or a stretch of an audio file into a signal with its rate, unit,
 * reference and samples, and then into spectrogram columns. Records pass from OpenRecord to
 * TakeRecordSignal, audio goes through one of two readers, and both end in MakeLoadedColumns. The
 * samples must be in the signal before that step, because the columns are computed from
 * signal.samples.
 */
#include "records/SignalLoad.h"

#include "analysis/Columns.h"

void AnalyseSignal(Signal& signal, int available, double ref, analysis::WindowFunction window, LastFrame last)
{
    // Without a place for it, what the last column leaves is not needed.
    double lastRe[kFrame];
    double lastImag[kFrame];
    // Each pointer falls back by itself, so a caller may ask for the magnitudes without the
    // imaginary parts.
    analysis::ComputeLoadedColumns(signal.samples, available, ref, window, signal.spectrogram,
                                   last.re ? last.re : lastRe, last.imag ? last.imag : lastImag);
    signal.spectrogram.ClearGaps();   // the columns come from the samples held, one after the other
}

void MakeLoadedColumns(Signal& signal, int available, double ref, analysis::WindowFunction window, LastFrame last,
                       LoadColumns columns)
{
    if (columns == LoadColumns::Standard)
        AnalyseSignal(signal, available, ref, window, last);
    else
        signal.spectrogram.ClearGaps();
}

void TakeRecordSignal(const OpenedRecord& record, drivers::CardDriver& driver, Signal& signal, LastFrame last,
                      LoadColumns columns)
{
    signal.sampleRate = record.parameters.sampleRate;
    signal.startSeconds = 0.0;
    signal.SetUnit(record.unit);
    signal.reference = record.ref;
    signal.sampleCount = record.sampleCount;
    PutRecordSamples(record, driver, signal.samples);
    MakeLoadedColumns(signal, record.sampleCount, record.ref, analysis::WindowFunction::Rect, last, columns);
}

std::string LoadRecordSignal(const TestRecordId& id, drivers::CardDriver& driver, Signal& signal,
                             std::vector<std::string>& notices, LoadColumns columns)
{
    const OpenedRecord record = OpenRecord(id, driver);
    notices.insert(notices.end(), record.notices.begin(), record.notices.end());
    // A caller takes an empty text as success, so an outcome other than Ready with no message of
    // its own still returns one, naming the sample file. The signal is untouched up to here.
    if (record.outcome != OpenedRecord::Outcome::Ready)
        return !record.message.empty() ? record.message : "样本文件不能打开：" + id.SamplePath();
    TakeRecordSignal(record, driver, signal, {}, columns);
    return {};
}

std::string LoadAudioSignal(const std::string& path, const AudioChoice& choice, Signal& signal,
                            OnFailure onFailure, AudioStretch* taken, LastFrame last, LoadColumns columns)
{
    const AudioStretch stretch = onFailure == OnFailure::Kept
                                     ? ReadAudioStretch(path, choice, signal.samples)
                                     : ReadAudioStretchInPlace(path, choice, signal.samples);
    // Copied out before the error check, so the caller also gets the stretch of a load that fails.
    if (taken)
        *taken = stretch;
    if (!stretch.error.empty())
        return stretch.error;

    signal.sampleRate = stretch.sampleRate;
    signal.SetUnit(kAudioUnit);
    signal.reference = kAudioReferenceMv;
    signal.sampleCount = stretch.sampleCount;
    MakeLoadedColumns(signal, stretch.sampleCount, kAudioReferenceMv, choice.window, last, columns);
    signal.startSeconds = stretch.startSeconds;
    return {};
}
