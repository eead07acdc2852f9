/*
 * Remakes a loaded signal's spectrogram with the analysis settings chosen on the command line and
 * fills in what the view shows with it. AnalyseAsChosen checks the choices first, then computes
 * the columns either from a span of the file or from the samples ChosenSamples picks, and last
 * records the hop, rows, labels and unit that belong to them. A long-term profile is taken
 * afterwards from whatever columns the signal then holds. Failures return early with a text, and a
 * flag tells bad usage from the rest.
 */
#include "cli/render/ChosenPicture.h"
#include "cli/render/RenderTexts.h"

#include "analysis/ChosenColumns.h"
#include "analysis/LongTermProfile.h"
#include "analysis/RealTransform.h"
#include "records/ChosenSpan.h"
#include "platform/media/AudioFile.h"
#include "platform/text/Text.h"
#include "records/AudioRecord.h"

#include <algorithm>

namespace {

using analysis::AnalysisChoice;
using analysis::LevelKind;

// The unit of the levels, when they are not the classic dB re the unit:
// "dBFS", "dB re 1 mV²/Hz", "dB re 1 mV; A-weighted; calibrated" (no
// comma, which would cut the CSV's first cell).
std::string UnitText(const AnalysisChoice& choice, const Signal& signal)
{
    // Empty text stands for the classic unit, so any one of level, weighting or calibration being
    // changed is enough to name it.
    if (choice.level == LevelKind::Db && choice.weighting == analysis::Weighting::Z && choice.calibration.empty())
        return {};
    const std::string reference =
        signal.Unit() == kUnitMicroPascal ? "20 μPa" : "1 " + platform::GbkToUtf8(signal.Unit());
    // The brackets make the square cover the 20 as well: "dB re (20 μPa)²/Hz", but "dB re 1
    // mV²/Hz", where squaring the 1 changes nothing.
    std::string unit = choice.level == LevelKind::Dbfs ? "dBFS"
        : choice.level == LevelKind::Psd
        ? "dB re " + (signal.Unit() == kUnitMicroPascal ? "(20 μPa)²" : reference + "²") + "/Hz"
        : "dB re " + reference;
    if (choice.weighting != analysis::Weighting::Z)
        unit += choice.weighting == analysis::Weighting::A ? "; A-weighted" : "; C-weighted";
    if (!choice.calibration.empty())
        unit += "; calibrated";
    return unit;
}

// The samples the columns are made from: those loaded, or, for an audio
// file whose frames reach past the 512000 of the picture, that many of it.
std::span<const double> ChosenSamples(const RenderJob& job, const RenderOptions& options, const Signal& signal,
                                      std::int64_t span, std::vector<double>& longer, std::string* error)
{
    const std::span<const double> loaded = signal.samples.All().first(static_cast<std::size_t>(signal.sampleCount));
    // The loaded samples serve unless more are both wanted and to be had: a load that stopped
    // short of the capacity already holds all the file has.
    if (!job.audio || span <= signal.sampleCount || signal.sampleCount < kSampleCapacity)
        return loaded;
    platform::AudioRead read = platform::ReadAudioChannel(
        job.record, {options.channel, job.startSeconds, static_cast<std::size_t>(span)});
    if (!read.audio) {
        *error = read.error;
        return {};
    }
    // The result points into the caller's vector, which must therefore outlive the span.
    longer = std::move(read.audio->samples);
    for (double& sample : longer)
        sample *= kAudioFullScaleMv;
    return longer;
}

} // namespace

ChosenOutcome AnalyseAsChosen(const RenderJob& job, const RenderOptions& options,
                              const analysis::Calibration* calibration, const analysis::SampleSpan* span,
                              Signal& signal, ChosenView& view)
{
    const AnalysisChoice& choice = options.analysis;
    if (!choice.KeepsClassicPicture()) {
        std::string error;
        // The transforms go to threads: FFTW is loaded here, where a failure can be told.
        if (!analysis::LoadRealTransform(&error))
            return {error};
        // Depends on the signal's own rate, so it can only be checked once the file is loaded.
        const std::optional<analysis::FrequencyEnds> ends = analysis::EndsAt(choice, signal.sampleRate, options.language, &error);
        if (!ends)
            return {error, true};
        if (choice.level == LevelKind::Dbfs && !job.audio)
            return {Said(RenderText::DbfsOfARecord, options.language), true};
        // The span's hop wins over an explicit one; with neither, the hop is derived from the
        // frame and the number of samples loaded.
        const int hop =
            span ? span->Hop() : choice.hop.value_or(analysis::SpreadHopOf(choice.Frame(), signal.sampleCount));
        // The frame at the start cursor's column must end within the sample capacity. The product
        // is taken in 64 bits because a large hop could overflow an int.
        if (options.timePanel && static_cast<std::int64_t>(kStartCursorColumn) * hop + kFrame > kSampleCapacity)
            return {Said(RenderText::TimePanelHop, options.language, {std::to_string(hop)}), true};
        const double ref = choice.level == LevelKind::Dbfs ? kAudioFullScaleMv : signal.reference;
        const analysis::ChosenAnalysis analysis(choice, signal.sampleRate, *ends, hop, ref, calibration);
        if (span) {
            error = ChosenSpanColumns(job.record, options.channel, *span, analysis, choice.Frame(), choice.fft,
                                      options.summary, HeldSpanSamples(*span, signal.samples), signal.spectrogram);
        } else {
            std::vector<double> longer;
            const std::span<const double> samples =
                ChosenSamples(job, options, signal, analysis.Span(), longer, &error);
            if (error.empty())
                analysis.Compute(samples, signal.spectrogram);
        }
        // Serves both branches above; returning here leaves the signal's hop and the view
        // unchanged.
        if (!error.empty())
            return {error};
        // The columns now lie this far apart, so the hop kept with the samples has to change along
        // with them.
        signal.samples.m_nHop = hop;
        view.rowsChosen = true;
        view.rows = analysis.Rows();
        view.labels = analysis::RoundFrequencies(choice.scale, ends->fmin, ends->fmax, analysis::kChosenLabels);
        view.unit = UnitText(choice, signal);
    }
    // Must come after the columns are remade, as it summarises them over time. It stands outside
    // the block above, so it doesn't depend on the columns having been recomputed, and it fills
    // just the one profile asked for.
    if (choice.profile != analysis::ProfileKind::Cursor) {
        const auto profile = analysis::LongTermProfile(
            signal.spectrogram,
            choice.profile == analysis::ProfileKind::Mean ? analysis::Summary::Mean : analysis::Summary::Max);
        (choice.profile == analysis::ProfileKind::Mean ? view.meanProfile : view.maxProfile)
            .assign(profile.begin(), profile.end());
    }
    return {};
}
