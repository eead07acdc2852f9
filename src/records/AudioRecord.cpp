#include "records/AudioRecord.h"

#include "platform/AudioFile.h"

#include <algorithm>

AudioStretch ReadAudioStretch(const std::string& path, const AudioChoice& choice, SampleBuffer& samples)
{
    const platform::AudioRead read =
        platform::ReadAudioChannel(path, {choice.channel, choice.startSeconds, kSampleCapacity});
    if (!read.audio)
        return {.error = read.error};
    const platform::AudioChannel& audio = *read.audio;

    samples.Clear();
    std::transform(audio.samples.begin(), audio.samples.end(), samples.All().begin(),
                   [](double x) { return x * kAudioFullScaleMv; });
    samples.m_nBlockIndex = 0;
    return {.error = {},
            .sampleRate = audio.sampleRate,
            .startSeconds = static_cast<double>(audio.firstFrame) / audio.sampleRate,
            .sampleCount = static_cast<int>(audio.samples.size()),
            .channels = audio.channels,
            .firstFrame = audio.firstFrame,
            .totalFrames = audio.totalFrames};
}
