/*
 * Loads a test record or a stretch of audio into a LoadedSignal and makes its spectrogram. Each
 * load stops with a message if the source cannot be read, else sets the rate, unit, reference and
 * count and hands the filled samples to Analyse.
 */
#include "records/LoadedSignal.h"

#include "analysis/Columns.h"
#include "records/RecordReader.h"

namespace {

void Analyse(LoadedSignal& signal, int available, double ref, analysis::WindowFunction window)
{
    // What the last column leaves here is the profile of a window, not needed.
    double lastRe[kFrame];
    double lastImag[kFrame];
    analysis::ComputeLoadedColumns(signal.samples, available, ref, window, signal.spectrogram, lastRe, lastImag);
}

} // namespace

std::string LoadRecordSignal(const TestRecordId& id, drivers::CardDriver& driver, LoadedSignal& signal,
                             std::vector<std::string>& notices)
{
    const OpenedRecord record = OpenRecord(id, driver);
    // Added before the outcome is looked at, so a refused record still reports its notices.
    notices.insert(notices.end(), record.notices.begin(), record.notices.end());
    // An empty return means loaded, so an outcome without a message gets the sample file's text.
    if (record.outcome != OpenedRecord::Outcome::Ready)
        return !record.message.empty() ? record.message : "样本文件不能打开：" + id.SamplePath();

    signal.sampleRate = record.parameters.sampleRate;
    signal.startSeconds = 0.0;
    signal.unitGbk = record.unit;
    signal.reference = record.ref;
    signal.sampleCount = record.sampleCount;
    PutRecordSamples(record, driver, signal.samples);
    // A record has no choice of window; only audio brings one.
    Analyse(signal, record.sampleCount, record.ref, analysis::WindowFunction::Rect);
    return {};
}

std::string LoadAudioSignal(const std::string& path, const AudioChoice& choice, LoadedSignal& signal)
{
    const AudioStretch stretch = ReadAudioStretchInPlace(path, choice, signal.samples);
    if (!stretch.error.empty())
        return stretch.error;

    signal.sampleRate = stretch.sampleRate;
    signal.unitGbk = kAudioUnit;
    signal.reference = kAudioReferenceMv;
    signal.sampleCount = stretch.sampleCount;
    Analyse(signal, stretch.sampleCount, kAudioReferenceMv, choice.window);
    signal.startSeconds = stretch.startSeconds;
    return {};
}
