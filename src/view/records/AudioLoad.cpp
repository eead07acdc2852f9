/*
 * Loads an audio stretch into the view's signal, then updates the view's labels and state before
 * analysis and repaint.
 */
#include "view/records/AudioLoad.h"

#include "platform/window/Window.h"
#include "records/SignalLoad.h"
#include "view/PELView.h"

std::string LoadAudioRecord(CPELView& view, const std::string& path, const AudioChoice& choice,
                            AudioStretch* taken)
{
    const std::string error =
        LoadAudioSignal(path, choice, view.m_signal, OnFailure::Kept, taken, {view.m_dBlock, view.m_dImag},
                        view.ColumnsToLoad());
    // Labels and state change only below, so after a refused file they still describe the old
    // data.
    if (!error.empty())
        return error;

    view.m_shown = {platform::ShownData::Kind::AudioFile, path, path};
    view.m_audioChoice = choice;
    // The time panel spans the file's full scale, not the card's.
    view.m_nTraceRangeMv = static_cast<int>(kAudioFullScaleMv);

    view.m_nDataState = DATA_READY;
    view.AnalyseAsChosen();
    if (platform::Window* window = view.GetWindow())
        window->Invalidate();
    // Empty means success; callers test the text with empty().
    return {};
}
