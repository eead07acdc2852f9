// A file dropped on the analysis window, or opened for it through the
// host, is loaded as an audio record.

#include "records/AudioRecord.h"
#include "platform/AudioFile.h"
#include "platform/ModuleMessage.h"
#include "state/PELView.h"

#include <algorithm>

bool CPELView::OnDropFiles(const std::vector<std::string>& paths)
{
    // A run owns the samples and the matrix until it ends.
    if (paths.empty() || g_bRunning.load() != 0)
        return false;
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
    // Where the stretch lies comes from the file's header, read as the load
    // reads it; no sample is read for it.
    const platform::AudioRead header =
        platform::ReadAudioChannel(path, {stretch.channel, stretch.startSeconds, 0});
    const std::string message =
        header.audio ? LoadAudioRecord(*this, path, {stretch.channel, stretch.startSeconds}) : header.error;
    if (!message.empty()) {
        platform::ShowMessage(m_pHostApp->GetUi(), message);
        return std::nullopt;
    }
    const platform::AudioChannel& file = *header.audio;
    return platform::AudioPlace{
        .sampleRate = file.sampleRate,
        .channels = file.channels,
        .firstFrame = file.firstFrame,
        .frames = std::min<std::int64_t>(kSampleCapacity, file.totalFrames - file.firstFrame),
        .capacity = kSampleCapacity,
        .totalFrames = file.totalFrames,
    };
}
