// A span of an audio file for a host that zooms and pans: the same columns
// as the command line's span (LoadAudioSpan), into the view's signal.

#include "analysis/WindowFunction.h"
#include "display/Layout.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"

#include "platform/media/AudioFile.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Window.h"

#include <memory>

std::optional<platform::AudioPlace> CPELView::OnShowAudioSpan(const std::string& path, const platform::AudioSpan& span)
{
    if (g_bRunning.load() != 0)
        return std::nullopt;
    const std::optional<analysis::WindowFunction> window = analysis::WindowFunctionNamed(span.window);
    if (!window) {
        platform::ShowMessage(m_pHostApp->GetUi(), "没有这个窗函数：" + span.window
                                                       + "（可用 rect、hann、hamming、blackman）");
        return std::nullopt;
    }
    std::string failure;
    const std::unique_ptr<platform::AudioChannelReader> file =
        platform::AudioChannelReader::Open(path, span.channel, &failure);
    if (!file) {
        platform::ShowMessage(m_pHostApp->GetUi(), failure);
        return std::nullopt;
    }
    // Made aside, so that a file that fails halfway leaves the picture shown.
    const auto made = std::make_unique<Signal>();
    const AudioChoice choice{span.channel, span.fromSeconds, *window};
    const SpanLoad load = LoadAudioSpan(path, choice, {span.fromSeconds, span.toSeconds}, analysis::Summary::Mean,
                                        *made);
    if (!load.failure.empty()) {
        platform::ShowMessage(m_pHostApp->GetUi(), load.failure);
        return std::nullopt;
    }
    const platform::AudioPlace place{
        .sampleRate = made->sampleRate,
        .channels = file->Channels(),
        .firstFrame = load.span.first,
        .frames = load.span.count,
        .capacity = kSampleCapacity,
        .totalFrames = file->Frames(),
    };
    m_signal = *made;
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
