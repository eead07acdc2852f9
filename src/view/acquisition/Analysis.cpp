// "进行分析": the live run. The run is a loop on the user-interface thread
// inside this handler; the source's loop pumps the messages itself after
// every fifth block (AfterLiveBlock), and the run ends when g_bRunning drops.

#include "acquisition/WindowLock.h"
#include "view/acquisition/LiveRun.h"
#include "view/acquisition/RunMessages.h"
#include "view/acquisition/RunSource.h"
#include "view/PELView.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

platform::RunProgress Progress(const LiveRun& run, bool running, double rate)
{
    return {running, run.deviceCode, run.blocks, rate, run.lostBlocks, {}, {}};
}

} // namespace

void CPELView::OnAnalysis()
{
    host::HostApplication& host = *m_pHostApp;
    if (host.Context().cardStatus == 0) {
        ShowRunMessage(host, "采集卡工作异常!\n退出后重来。");
        return;
    }
    const RunSource source = ChooseRunSource(m_nCardType, host.Context().accessMode);
    if (const std::optional<std::string> problem = RunSettingsProblem(*this, source)) {
        ShowRunMessage(host, *problem);
        return;
    }
    m_dSampleRate = m_dRequestedRate;
    if (m_bRunUnitPending) {
        std::strcpy(m_szUnit, kUnitMicroPascal);
        m_bRunUnitPending = 0;
    }
    m_dStartSeconds = 0.0;   // a run's time scale counts from the run's start
    m_shown = {platform::ShownData::Kind::Run, {}, {}};
    m_nTraceRangeMv = m_nInputRangeMv;
    // The gain index was checked for every source that uses the
    // reference; the run of no device only must not read outside the table.
    const double ref = m_dGainTable[std::clamp(m_settings.m_nGainIndex, 0, 19)] * m_settings.m_dCalibration * 20.0;
    // The empty picture's scales are already those of the run's rows.
    PrepareLiveChoice(ref);

    platform::Window* window = GetWindow();
    m_nDataState = DATA_NONE;
    PaintEmptyPicture();
    m_nDataState = DATA_READY;
    host.SetStatusPaneText(0, "示波");

    platform::Ui* ui = host.GetUi();
    {
        const WindowLock lock(ui, window);
        m_nHop = kFrame;
        m_nLiveColumn = kColumns;
        LiveRun run = MakeLiveRun(PictureRect(), m_settings.m_bShowTimeDomain != 0, ref, m_nCardType);
        g_bRunning = 1;

        WriteRunMark(run);
        m_dSpectrogram.Clear();
        ClearExtremes(m_dColMax);
        ClearExtremes(m_dColMin);
        m_dSamples.Clear();

        if (ui)
            ui->ShowRunProgress(Progress(run, true, m_dSampleRate));
        switch (source) {
        case RunSource::SoundCard: RunSoundCard(run); break;
        case RunSource::AdCardDirect: RunAdCardDirect(run); break;
        case RunSource::AdCardDriver: RunAdCardDriver(run); break;
        case RunSource::None: break;
        }
        // Every run ends stopped, also the one of no device, so that keys
        // and clicks work on its picture at once.
        g_bRunning = 0;
        if (ui)
            ui->ShowRunProgress(Progress(run, false, m_dSampleRate));
    }
    // The complete picture, with the cursor and its spectrum and the run's
    // long-term curves, whatever ended the run.
    AnalyseAsChosen();
    if (window)
        window->Invalidate();
}

// The picture without the matrix, painted at once.
void CPELView::PaintEmptyPicture()
{
    if (platform::Window* window = GetWindow()) {
        window->Invalidate();
        OnPaint();
    }
}

void CPELView::WriteRunMark(const LiveRun& run)
{
    if (platform::Window* window = GetWindow()) {
        platform::DrawContext dc = window->ClientContext();
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(m_clrText);
        dc.TextOut(run.layout.rc.right - 100, run.layout.rc.top + 20, "语图分析!");
    }
}

// Before the first block nothing of the run is on the picture yet: it is
// painted again whole, its scales and the progress at the device's rate.
void CPELView::ShowRunRate(const LiveRun& run)
{
    PrepareLiveChoice(run.ref);
    m_nDataState = DATA_NONE;
    PaintEmptyPicture();
    m_nDataState = DATA_READY;
    WriteRunMark(run);
    if (platform::Ui* ui = m_pHostApp->GetUi())
        ui->ShowRunProgress(Progress(run, true, m_dSampleRate));
}
