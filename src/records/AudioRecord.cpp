/*
 * Takes a stretch of one audio channel into a SampleBuffer, scaled to mV. Both readers ask for the
 * same stretch, hand back the file's error if there is one, and end in Taken, which clears the
 * buffer's tail and describes what was read.
 */
#include "records/AudioRecord.h"

#include "platform/media/AudioFile.h"

#include <algorithm>

namespace {

platform::AudioRequest RequestOf(const AudioChoice& choice)
{
    // Capacity as the limit keeps the unchecked copy below inside the buffer.
    return {choice.channel, choice.startSeconds, kSampleCapacity};
}

// What was taken, the buffer holding `count` samples from sample 0 and zeros
// after them, the block index at 0.
AudioStretch Taken(const platform::AudioChannel& audio, std::size_t count, SampleBuffer& samples)
{
    samples.ZeroFrom(static_cast<int>(count));
    samples.m_nBlockIndex = 0;
    // The start comes from the frame really taken, not from the seconds asked for: frame 22050 at
    // 44100 Hz gives 0.5.
    return {.error = {},
            .sampleRate = audio.sampleRate,
            .startSeconds = static_cast<double>(audio.firstFrame) / audio.sampleRate,
            .sampleCount = static_cast<int>(count),
            .channels = audio.channels,
            .firstFrame = audio.firstFrame,
            .totalFrames = audio.totalFrames};
}

} // namespace

AudioStretch ReadAudioStretch(const std::string& path, const AudioChoice& choice, SampleBuffer& samples)
{
    const platform::AudioRead read = platform::ReadAudioChannel(path, RequestOf(choice));
    // Nothing has touched samples yet, so returning here keeps their old content.
    if (!read.audio)
        return {.error = read.error};
    const platform::AudioChannel& audio = *read.audio;

    std::transform(audio.samples.begin(), audio.samples.end(), samples.All().begin(),
                   [](double x) { return x * kAudioFullScaleMv; });
    return Taken(audio, audio.samples.size(), samples);
}

AudioStretch ReadAudioStretchInPlace(const std::string& path, const AudioChoice& choice, SampleBuffer& samples)
{
    std::size_t count = 0;
    const platform::AudioRead read =
        platform::ReadAudioChannelInto(path, RequestOf(choice), samples.All(), kAudioFullScaleMv, &count);
    if (!read.audio)
        return {.error = read.error};
    return Taken(*read.audio, count, samples);
}
