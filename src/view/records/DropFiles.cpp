// A file dropped on the analysis window, or opened for it through the
// host (the desktop's command line, "打开音频文件"): a test record's
// parameter file loads as "调入" loads the record its name names, any
// other file as an audio record.

#include "analysis/WindowFunction.h"
#include "platform/window/ModuleMessage.h"
#include "records/RecordName.h"
#include "view/PELView.h"
#include "view/records/AudioLoad.h"

bool CPELView::OnDropFiles(const std::vector<std::string>& paths)
{
    // A run owns the samples and the matrix until it ends.
    if (paths.empty() || g_bRunning.load() != 0)
        return false;
    if (const std::optional<TestRecordId> id = RecordIdFromPath(paths.front())) {
        SetRecordId(m_settings, *id);
        OnLoadRecord();
        return true;
    }
    const std::string message = LoadAudioRecord(*this, paths.front());
    if (!message.empty())
        platform::ShowMessage(m_pHostApp->GetUi(), message);
    return true;
}

std::optional<platform::AudioPlace> CPELView::OnOpenAudioFile(const std::string& path,
                                                              const platform::AudioStretch& stretch)
{
    if (g_bRunning.load() != 0)
        return std::nullopt;
    const std::optional<analysis::WindowFunction> window = analysis::WindowFunctionNamed(stretch.window);
    if (!window) {
        platform::ShowMessage(m_pHostApp->GetUi(), "没有这个窗函数：" + stretch.window
                                                       + "（可用 rect、hann、hamming、blackman）");
        return std::nullopt;
    }
    AudioStretch taken;
    const std::string message =
        LoadAudioRecord(*this, path, {stretch.channel, stretch.startSeconds, *window}, &taken);
    if (!message.empty()) {
        platform::ShowMessage(m_pHostApp->GetUi(), message);
        return std::nullopt;
    }
    // A recording's levels are its own, not those the settings' range was
    // chosen for: the picture shows something without tuning it first.
    m_settings.FitRange(m_dSpectrogram);
    return platform::AudioPlace{
        .sampleRate = taken.sampleRate,
        .channels = taken.channels,
        .firstFrame = taken.firstFrame,
        .frames = taken.sampleCount,
        .capacity = kSampleCapacity,
        .totalFrames = taken.totalFrames,
    };
}
