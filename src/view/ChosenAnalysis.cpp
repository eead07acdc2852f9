// The analyst's choice of analysis, set by the host: the record or the
// audio stretch shown is analysed again as render analyses it with the same
// options (analysis/ChosenColumns.h), and the picture then shows the chosen
// rows, their labels and the profile strip's long-term curves. A run keeps
// its own columns; its curves are summed up as it goes (ViewColumns.cpp).

#include "analysis/AnalysisTexts.h"
#include "analysis/ChosenColumns.h"
#include "analysis/RealTransform.h"
#include "platform/media/AudioFile.h"
#include "platform/window/Window.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"
#include "view/RefusalLanguage.h"

#include <algorithm>

namespace {

using analysis::AnalysisChoice;
using platform::ShownData;

bool ShowsLoadedData(const CPELView& v)
{
    return v.m_nDataState == DATA_READY
        && (v.m_shown.kind == ShownData::Kind::Record || v.m_shown.kind == ShownData::Kind::AudioFile);
}

// The choice as the data shown is analysed with it: an audio file keeps
// the host's window unless the analyst chose one.
AnalysisChoice ChoiceFor(const CPELView& v, AnalysisChoice choice)
{
    if (v.m_shown.kind == ShownData::Kind::AudioFile && choice.window == analysis::WindowShape{})
        choice.window = {v.m_audioChoice.window};
    return choice;
}

// The hop of the chosen columns over the data shown.
int HopFor(const CPELView& v, const AnalysisChoice& choice)
{
    return choice.hop.value_or(analysis::SpreadHopOf(choice.Frame(), v.m_signal.sampleCount));
}

// Why the choice does not fit the data shown; empty when it does. The time
// panel and the playback read each column's frame from the samples held,
// so the last column's frame must start within them.
std::string ProblemWith(const CPELView& v, const AnalysisChoice& choice)
{
    std::string error;
    // The chosen transforms go to threads: FFTW is loaded here, where a failure can be told.
    if (!choice.KeepsClassicPicture() && !analysis::LoadRealTransform(&error))
        return error;
    if (!analysis::EndsAt(choice, v.m_dSampleRate, RefusalLanguage(v), &error))
        return error;
    if (choice.level == analysis::LevelKind::Dbfs && v.m_shown.kind != ShownData::Kind::AudioFile)
        return analysis::Said(analysis::AnalysisText::DbfsOnlyOfAudio, RefusalLanguage(v));
    const int hop = HopFor(v, choice);
    if (static_cast<std::int64_t>(kColumns - 1) * hop + kFrame > kSampleCapacity)
        return analysis::Said(analysis::AnalysisText::HopBeyondHeld, RefusalLanguage(v),
                              {std::to_string(hop), std::to_string(kSampleCapacity)});
    return {};
}

// The samples the chosen columns are made from: those loaded, or, for an
// audio stretch whose frames reach past them, as many of its file.
std::span<const double> ChosenSamples(const CPELView& v, std::int64_t span, std::vector<double>& longer)
{
    const std::span<const double> loaded =
        v.m_signal.samples.All().first(static_cast<std::size_t>(v.m_signal.sampleCount));
    if (v.m_shown.kind != ShownData::Kind::AudioFile || span <= v.m_signal.sampleCount
        || v.m_signal.sampleCount < kSampleCapacity)
        return loaded;
    platform::AudioRead read = platform::ReadAudioChannel(
        v.m_shown.name, {v.m_audioChoice.channel, v.m_dStartSeconds, static_cast<std::size_t>(span)});
    if (!read.audio)
        return loaded;   // the file went since: its frames end with what is held
    longer = std::move(read.audio->samples);
    for (double& sample : longer)
        sample *= kAudioFullScaleMv;
    return longer;
}

// The classic columns again, with the window of the choice, the time
// scales still from where the stretch starts.
void AnalyseClassic(CPELView& v, analysis::WindowFunction window)
{
    const double start = v.m_dStartSeconds;
    v.RecomputeSpectrogram(v.m_signal.sampleCount, v.m_signal.reference, window);
    v.m_dStartSeconds = start;
}

analysis::Summary SummaryOf(analysis::ProfileKind profile)
{
    return profile == analysis::ProfileKind::Mean ? analysis::Summary::Mean : analysis::Summary::Max;
}

} // namespace

platform::ChoiceOutcome CPELView::SetAnalysisChoice(const std::string& options)
{
    const std::string kept = analysis::ChoiceText(m_choice);
    if (g_bRunning.load() != 0)
        return {"运行中不能改分析设置", kept};
    std::string error;
    const std::optional<AnalysisChoice> choice = analysis::ParseChoiceText(options, RefusalLanguage(*this), &error);
    if (!choice)
        return {error, kept};
    std::optional<analysis::Calibration> calibration;
    if (!choice->calibration.empty()
        && !(calibration = analysis::Calibration::Read(choice->calibration, RefusalLanguage(*this), &error)))
        return {error, kept};
    if (ShowsLoadedData(*this))
        if (const std::string problem = ProblemWith(*this, ChoiceFor(*this, *choice)); !problem.empty())
            return {problem, kept};

    m_choice = *choice;
    m_calibration = std::move(calibration);
    if (ShowsLoadedData(*this)) {
        // What the last choice made of the columns goes first.
        if (ChoiceFor(*this, m_choice).KeepsClassicPicture())
            AnalyseClassic(*this, ChoiceFor(*this, m_choice).window.kind);
        AnalyseAsChosen();
        // Another level reads other numbers: an audio file's range is fitted
        // again as its open fits it.
        if (m_shown.kind == ShownData::Kind::AudioFile)
            m_settings.FitRange(m_dSpectrogram);
    } else if (m_shown.kind == ShownData::Kind::Run) {
        AnalyseAsChosen();
    }
    if (platform::Window* window = GetWindow())
        window->Invalidate();
    return {"", analysis::ChoiceText(m_choice)};
}

LoadColumns CPELView::ColumnsToLoad() const
{
    // The window an audio file keeps is one of the classic ones: it decides nothing here.
    return m_choice.KeepsClassicPicture() ? LoadColumns::Standard : LoadColumns::Chosen;
}

void CPELView::AnalyseAsChosen()
{
    const AnalysisChoice choice = ChoiceFor(*this, m_choice);
    const bool run = m_shown.kind == ShownData::Kind::Run;
    // A run's columns keep the rows they were made in.
    if (run) {
        m_chosen.meanProfile.clear();
        m_chosen.maxProfile.clear();
    } else {
        m_chosen = {};
    }
    const analysis::WindowFunction loadedWith =
        m_shown.kind == ShownData::Kind::AudioFile ? m_audioChoice.window : analysis::WindowFunction::Rect;
    if (!run && choice.KeepsClassicPicture() && choice.window.kind != loadedWith)
        AnalyseClassic(*this, choice.window.kind);
    const bool chosenColumns = !run && !choice.KeepsClassicPicture();
    const bool fits = chosenColumns && ProblemWith(*this, choice).empty();
    if (chosenColumns && !fits)
        AnalyseClassic(*this, loadedWith);   // the load left the columns to a choice that does not fit
    if (fits) {
        std::string error;
        const analysis::FrequencyEnds ends = *analysis::EndsAt(choice, m_dSampleRate, RefusalLanguage(*this), &error);
        const int hop = HopFor(*this, choice);
        const double ref = choice.level == analysis::LevelKind::Dbfs ? kAudioFullScaleMv : m_signal.reference;
        const analysis::ChosenAnalysis chosen(choice, m_dSampleRate, ends, hop, ref,
                                              m_calibration ? &*m_calibration : nullptr);
        std::vector<double> longer;
        chosen.Compute(ChosenSamples(*this, chosen.Span(), longer), m_dSpectrogram);
        m_nHop = hop;
        m_chosen.rowsChosen = true;
        m_chosen.rows = chosen.Rows();
        m_chosen.labels = analysis::RoundFrequencies(choice.scale, ends.fmin, ends.fmax, analysis::kChosenLabels);
    }
    if (choice.profile == analysis::ProfileKind::Cursor || (run && m_runProfile.Empty()))
        return;
    const analysis::Summary summary = SummaryOf(choice.profile);
    const auto profile = run ? m_runProfile.Profile(summary) : analysis::LongTermProfile(m_dSpectrogram, summary);
    (summary == analysis::Summary::Mean ? m_chosen.meanProfile : m_chosen.maxProfile)
        .assign(profile.begin(), profile.end());
}

void CPELView::PrepareLiveChoice(double ref)
{
    m_chosen = {};
    m_runProfile.Clear();
    m_liveRows.reset();
    // Room for the curves the run's shifts show, so that they allocate nothing.
    m_chosen.meanProfile.reserve(kLines);
    m_chosen.maxProfile.reserve(kLines);
    // The run's own transform, frame, hop and rectangular window; its levels
    // re the unit, since the module knows no full scale of a card's.
    AnalysisChoice live = m_choice;
    live.fft = kFrame;
    live.frame.reset();
    live.hop.reset();
    live.window = {};
    if (live.level == analysis::LevelKind::Dbfs)
        live.level = analysis::LevelKind::Db;
    std::string error;
    const std::optional<analysis::FrequencyEnds> ends =
        analysis::EndsAt(live, m_dSampleRate, RefusalLanguage(*this), &error);
    if (live.KeepsClassicPicture() || !ends)
        return;   // the classic rows; an fmax above this run's half rate too
    m_liveRows.emplace(live, m_dSampleRate, *ends, kFrame, ref, m_calibration ? &*m_calibration : nullptr);
    m_liveFrame.assign(kFrame, 0.0);
    m_livePower.assign(kFrame / 2 + 1, 0.0);
    m_chosen.rowsChosen = true;
    m_chosen.rows = m_liveRows->Rows();
    m_chosen.labels = analysis::RoundFrequencies(live.scale, ends->fmin, ends->fmax, analysis::kChosenLabels);
}

void CPELView::ShowRunCurves()
{
    const analysis::Summary summary = SummaryOf(m_choice.profile);
    const std::array<double, kLines> profile = m_runProfile.Profile(summary);
    (summary == analysis::Summary::Mean ? m_chosen.meanProfile : m_chosen.maxProfile)
        .assign(profile.begin(), profile.end());
}
