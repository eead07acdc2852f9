/*
 * Loads a stretch of an audio file into a view: the samples first, then rate, unit, spectrogram
 * and source, and last the ready state and a repaint.
 */
#include "records/AudioLoad.h"

#include "platform/window/Window.h"
#include "view/PELView.h"

#include <cstring>

std::string LoadAudioRecord(CPELView& view, const std::string& path, const AudioChoice& choice,
                            AudioStretch* taken)
{
    const AudioStretch stretch = ReadAudioStretch(path, choice, view.m_dSamples);
    // Filled in on failure too, so the caller gets the stretch along with its error.
    if (taken)
        *taken = stretch;
    if (!stretch.error.empty())
        return stretch.error;

    view.m_dSampleRate = stretch.sampleRate;
    std::memcpy(view.m_szUnit, kAudioUnit, sizeof kAudioUnit);
    view.RecomputeSpectrogram(stretch.sampleCount, kAudioReferenceMv, choice.window);
    view.m_dStartSeconds = stretch.startSeconds;
    view.m_shown = {platform::ShownData::Kind::AudioFile, path, path};
    // The time panel spans the file's full scale, not the card's.
    view.m_nTraceRangeMv = static_cast<int>(kAudioFullScaleMv);

    view.m_nDataState = DATA_READY;
    // A view without a window is still loaded; only the repaint request is skipped.
    if (platform::Window* window = view.GetWindow())
        window->Invalidate();
    return {};
}
