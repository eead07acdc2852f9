// A span of an audio file for a host that zooms and pans: the same columns
// as the command line's span (LoadAudioSpan), made into a signal of its
// own (on any thread) and then taken into the view's. With the analyst's
// choice the span sets the columns and its band the rows, as render's
// --span with --fmin and --fmax.

#include "analysis/FrequencyBand.h"
#include "analysis/LongTermProfile.h"
#include "analysis/RealTransform.h"
#include "analysis/WindowFunction.h"
#include "display/Layout.h"
#include "records/ChosenSpan.h"
#include "records/SignalLoad.h"
#include "state/PictureShape.h"
#include "view/PELView.h"
#include "view/RefusalLanguage.h"

#include "platform/media/AudioFile.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Window.h"

#include <memory>

namespace {

// What a maker leaves: the signal and where it lies, or why there is none.
class MadeAudioSpan : public platform::MadeSpan {
public:
    std::string failure;
    platform::AudioPlace place;
    std::unique_ptr<Signal> signal = Signal::Fresh();
    analysis::ChosenView chosen;
};

// The view's choice as a span is made with it, apart from the view.
struct SpanChoice {
    analysis::AnalysisChoice choice;
    std::optional<analysis::Calibration> calibration;
};

// The choice over the span's band; an audio file keeps the host's window
// unless the analyst chose one.
analysis::AnalysisChoice ChoiceOver(const platform::AudioSpan& span, analysis::WindowFunction window,
                                    analysis::AnalysisChoice choice)
{
    if (choice.window == analysis::WindowShape{})
        choice.window = {window};
    if (!span.band.IsChosen()) {
        choice.fmin = span.band.lowHz;
        choice.fmax = span.band.highHz;
    }
    return choice;
}

// The span's columns made again as chosen, in the chosen rows, and the
// profile strip's curves; nothing to do for the classic picture.
std::string Choose(const std::string& path, int channel, const analysis::AnalysisChoice& choice,
                   const analysis::Calibration* calibration, const analysis::SampleSpan& where, int language,
                   const std::stop_token& stop, MadeAudioSpan& made)
{
    Signal& signal = *made.signal;
    if (!choice.KeepsClassicPicture()) {
        std::string error;
        // The transforms go to threads: FFTW is loaded here, where a failure can be told.
        if (!analysis::LoadRealTransform(&error))
            return error;
        const std::optional<analysis::FrequencyEnds> ends =
            analysis::EndsAt(choice, signal.sampleRate, language, &error);
        if (!ends)
            return error;
        const double ref = choice.level == analysis::LevelKind::Dbfs ? kAudioFullScaleMv : signal.reference;
        const analysis::ChosenAnalysis analysis(choice, signal.sampleRate, *ends, where.Hop(), ref, calibration);
        error = ChosenSpanColumns(path, channel, where, analysis, choice.Frame(), choice.fft, analysis::Summary::Mean,
                                  HeldSpanSamples(where, signal.samples), signal.spectrogram, stop);
        if (!error.empty())
            return error;
        signal.samples.m_nHop = where.Hop();
        made.chosen.rowsChosen = true;
        made.chosen.rows = analysis.Rows();
        made.chosen.labels = analysis::RoundFrequencies(choice.scale, ends->fmin, ends->fmax, analysis::kChosenLabels);
    }
    if (choice.profile != analysis::ProfileKind::Cursor) {
        const analysis::Summary summary =
            choice.profile == analysis::ProfileKind::Mean ? analysis::Summary::Mean : analysis::Summary::Max;
        const auto profile = analysis::LongTermProfile(signal.spectrogram, summary);
        (summary == analysis::Summary::Mean ? made.chosen.meanProfile : made.chosen.maxProfile)
            .assign(profile.begin(), profile.end());
    }
    return {};
}

// language words a span the file refuses. Null once stop is requested:
// what was made so far is only part of the span.
std::unique_ptr<platform::MadeSpan> MakeSpan(const std::string& path, const platform::AudioSpan& span,
                                             const SpanChoice& asked, int language, const std::stop_token& stop)
{
    auto made = std::make_unique<MadeAudioSpan>();
    const std::optional<analysis::WindowFunction> window = analysis::WindowFunctionNamed(span.window);
    if (!window) {
        made->failure = "没有这个窗函数：" + span.window + "（可用 rect、hann、hamming、blackman）";
        return made;
    }
    const std::unique_ptr<platform::AudioChannelReader> file =
        platform::AudioChannelReader::Open(path, span.channel, &made->failure);
    if (!file)
        return made;
    const analysis::AnalysisChoice chosen = ChoiceOver(span, *window, asked.choice);
    // A window of the classic picture's that the analyst chose takes the host's place.
    const AudioChoice choice{span.channel, span.fromSeconds,
                             chosen.KeepsClassicColumns() ? chosen.window.kind : *window};
    const LoadColumns columns = chosen.KeepsClassicPicture() ? LoadColumns::Standard : LoadColumns::Chosen;
    const SpanLoad load = LoadAudioSpan(path, choice, {span.fromSeconds, span.toSeconds}, analysis::Summary::Mean,
                                        language, *made->signal, columns, stop);
    made->failure = load.failure;
    if (made->failure.empty())
        made->failure = Choose(path, span.channel, chosen, asked.calibration ? &*asked.calibration : nullptr,
                               load.span, language, stop, *made);
    if (stop.stop_requested())
        return nullptr;
    made->place = {
        .sampleRate = made->signal->sampleRate,
        .channels = file->Channels(),
        .firstFrame = load.span.first,
        .frames = load.span.count,
        .capacity = kSampleCapacity,
        .totalFrames = file->Frames(),
    };
    return made;
}

} // namespace

std::optional<platform::AudioPlace> CPELView::OnShowAudioSpan(const std::string& path, const platform::AudioSpan& span)
{
    if (g_bRunning.load() != 0)
        return std::nullopt;
    return TakeAudioSpan(path, *MakeSpan(path, span, {m_choice, m_calibration}, RefusalLanguage(*this), {}));
}

std::function<std::unique_ptr<platform::MadeSpan>(const std::stop_token&)> CPELView::AudioSpanMaker(
    const std::string& path, const platform::AudioSpan& span) const
{
    return [path, span, asked = SpanChoice{m_choice, m_calibration},
            language = RefusalLanguage(*this)](const std::stop_token& stop) {
        return MakeSpan(path, span, asked, language, stop);
    };
}

std::optional<platform::AudioPlace> CPELView::TakeAudioSpan(const std::string& path,
                                                            const platform::MadeSpan& made)
{
    const auto* span = dynamic_cast<const MadeAudioSpan*>(&made);
    if (g_bRunning.load() != 0 || !span)
        return std::nullopt;
    if (!span->failure.empty()) {
        platform::ShowMessage(m_pHostApp->GetUi(), span->failure);
        return std::nullopt;
    }
    m_signal = *span->signal;
    m_chosen = span->chosen;
    return ShowMadeSpan(path, span->place);
}

std::optional<platform::AudioPlace> CPELView::ShowMadeSpan(const std::string& path, const platform::AudioPlace& place)
{
    m_shown = {platform::ShownData::Kind::AudioFile, path, path};
    m_nTraceRangeMv = static_cast<int>(kAudioFullScaleMv);
    m_nDataState = DATA_READY;
    if (platform::Window* shown = GetWindow())
        shown->Invalidate();
    return place;
}

platform::Rect CPELView::PlotRect() const
{
    return display::ComputeLayout(PictureRect(), false, m_settings.m_bShowTimeDomain != 0).plot;
}

namespace {

// A band a host asks for as the analysis sees it, and how far it may reach.
struct BandInView {
    analysis::FrequencyEnds shown;
    analysis::BandLimits limits;
};

std::optional<BandInView> InView(const CPELView& v, const platform::FrequencyBand& band)
{
    if (v.m_shown.kind != platform::ShownData::Kind::AudioFile || v.m_dSampleRate <= 0.0)
        return std::nullopt;
    std::string error;
    const std::optional<analysis::FrequencyEnds> chosen =
        analysis::EndsAt(v.m_choice, v.m_dSampleRate, RefusalLanguage(v), &error);
    if (!chosen)
        return std::nullopt;
    return BandInView{band.IsChosen() ? *chosen : analysis::FrequencyEnds{band.lowHz, band.highHz},
                      analysis::BandLimitsOf(v.m_choice, v.m_dSampleRate, *chosen)};
}

} // namespace

std::optional<platform::FrequencyBand> CPELView::BandBetween(const platform::FrequencyBand& band, double from,
                                                             double to) const
{
    const std::optional<BandInView> in = InView(*this, band);
    if (!in)
        return std::nullopt;
    const analysis::FrequencyEnds moved = analysis::BandBetween(m_choice.scale, in->shown, from, to, in->limits);
    return platform::FrequencyBand{moved.fmin, moved.fmax};
}

std::optional<platform::BandRoom> CPELView::RoomAbout(const platform::FrequencyBand& band) const
{
    const std::optional<BandInView> in = InView(*this, band);
    if (!in)
        return std::nullopt;
    const analysis::BandRoom room = analysis::RoomAbout(m_choice.scale, in->shown, in->limits);
    return platform::BandRoom{room.below, room.above};
}
