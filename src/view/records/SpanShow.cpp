// A span of an audio file for a host that zooms and pans: the same columns
// as the command line's span (LoadAudioSpan), made into a signal of its
// own and then taken into the view's.

#include "analysis/WindowFunction.h"
#include "display/Layout.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"
#include "view/RefusalLanguage.h"

#include "platform/media/AudioFile.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Window.h"

#include <memory>

namespace {

// What a maker leaves: the signal and where it lies, or why there is none.
struct MadeAudioSpan {
    std::string failure;
    platform::AudioPlace place;
    std::unique_ptr<Signal> signal = std::make_unique<Signal>();
};

// language words a span the file refuses.
std::unique_ptr<MadeAudioSpan> MakeSpan(const std::string& path, const platform::AudioSpan& span, int language)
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
    const AudioChoice choice{span.channel, span.fromSeconds, *window};
    const SpanLoad load = LoadAudioSpan(path, choice, {span.fromSeconds, span.toSeconds}, analysis::Summary::Mean,
                                        language, *made->signal);
    made->failure = load.failure;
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
    const std::unique_ptr<MadeAudioSpan> made = MakeSpan(path, span, RefusalLanguage(*this));
    if (!made->failure.empty()) {
        platform::ShowMessage(m_pHostApp->GetUi(), made->failure);
        return std::nullopt;
    }
    m_signal = *made->signal;
    return ShowMadeSpan(path, made->place);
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
