#include "records/AudioRecord.h"

#include "platform/AudioFile.h"
#include "platform/Window.h"
#include "state/PELView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kUnitMillivolt[] = "mV";
// Gain 1 times calibration 1 mV per mV; not "μPa", so no factor 20.
constexpr double kReferenceMv = 1.0;

} // namespace

std::string LoadAudioRecord(CPELView& view, const std::string& path, const AudioChoice& choice)
{
    const platform::AudioRead read =
        platform::ReadAudioChannel(path, {choice.channel, choice.startSeconds, kSampleCapacity});
    if (!read.audio)
        return read.error;
    const platform::AudioChannel& audio = *read.audio;

    view.m_dSampleRate = audio.sampleRate;
    std::memcpy(view.m_szUnit, kUnitMillivolt, sizeof kUnitMillivolt);
    view.m_dSamples.Clear();
    std::transform(audio.samples.begin(), audio.samples.end(), view.m_dSamples.All().begin(),
                   [](double x) { return x * kAudioFullScaleMv; });
    view.m_nBlockIndex = 0;
    view.RecomputeSpectrogram(static_cast<int>(audio.samples.size()), kReferenceMv);
    view.m_dStartSeconds = static_cast<double>(audio.firstFrame) / audio.sampleRate;

    view.m_nDataState = DATA_READY;
    if (platform::Window* window = view.GetWindow())
        window->Invalidate();
    return {};
}
