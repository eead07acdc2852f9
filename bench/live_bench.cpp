// The live path: a block from the signal generator through ProcessLiveBlock
// and AfterLiveBlock, with the shift and scroll every fifth block, the strip
// paint and the presentation of the window's surface, as a run's loop does.

#include "ScratchView.h"
#include "Summary.h"

#include "cli/headless/HeadlessUi.h"
#include "platform/text/LanguageText.h"
#include "platform/window/Window.h"
#include "view/acquisition/LiveRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// 50000 Hz makes 48.8 blocks a second; the goal is fifty times that.
constexpr double kBlocksPerSecondAt50k = 50000.0 / 1024.0;
constexpr double kRealTimeFactor = 50.0;

[[maybe_unused]] const bool kSummary =
    bench::SetGoal("live block at 50 x real time of 50000 Hz", "BM_LiveBlock",
                   1.0 / (kRealTimeFactor * kBlocksPerSecondAt50k)) &&
    bench::SetGoal("newest block captured to presented, beyond the grouping", "BM_LiveLatency", 25e-3);

// A run of the generator in a 620 x 507 window with the time panel on, its
// pump painting what is invalid and presenting the surface as a front end
// shows it on the screen.
struct LiveWindow {
    LiveWindow()
    {
        CPELView& v = scratch.View();
        scratch.Host().SetUi(&ui);
        v.AttachWindow(&window);
        v.OnInitialUpdate();
        v.m_settings.m_bShowTimeDomain = 1;
        v.m_nDataState = DATA_READY;
        ui.SetPump([this, &v] {
            while (window.NeedsPaint())
                v.OnPaint();
            const platform::Bitmap& surface = window.Surface();
            std::copy_n(surface.Row(0), screen.size(), screen.begin());
            presented = std::chrono::steady_clock::now();
        });
        run = MakeLiveRun(v.GetClientRect(), true, 1.0, drivers::kDeviceGenerator);
        window.Invalidate();
        v.OnPaint();
        Start();
    }

    void Start()
    {
        drivers::SimulatedCard& card = scratch.Card();
        CPELView& v = scratch.View();
        int clock = 0;
        double rate = 50000.0;
        card.AdjustRate(drivers::kDeviceGenerator, rate, &clock, &rate, 1);
        card.StartAcquisition(&handle, drivers::kDeviceGenerator, clock, 1, 1, kFrame);
        v.m_nLiveColumn = kColumns;
        v.m_nBlockIndex = 0;
        v.m_dRunRate = rate;
        g_bRunning = 1;
    }

    // One pass of the run's loop, as the driver way makes it.
    void Block()
    {
        CPELView& v = scratch.View();
        int status = 0;
        scratch.Card().ReadBlock(&handle, drivers::kDeviceGenerator, kFrame, 1, v.m_dBlock, kFrame, 0, &status);
        v.ProcessLiveBlock(run.ref);
        v.AfterLiveBlock(run);
    }

    bench::ScratchView scratch;
    cli::HeadlessUi ui;
    platform::Window window{620, 507};
    std::vector<platform::Pixel> screen = std::vector<platform::Pixel>(620 * 507);
    std::chrono::steady_clock::time_point presented;
    LiveRun run;
    int handle = 0;
};

// Blocks one core sustains, the generator delivering at once.
void BM_LiveBlock(benchmark::State& state)
{
    LiveWindow w;
    w.scratch.Card().SetPacing(false);
    w.scratch.Card().SetCallLogging(false);
    for (auto _ : state)
        w.Block();
    state.SetItemsProcessed(state.iterations());
    state.counters["x real time"] = benchmark::Counter(static_cast<double>(state.iterations()) / kBlocksPerSecondAt50k,
                                                       benchmark::Counter::kIsRate);
    g_bRunning = 0;
}
BENCHMARK(BM_LiveBlock)->Unit(benchmark::kMicrosecond);

// The same with the profile strip's long-term mean chosen: each block's
// column is summed up as well (the power of its 407 levels).
void BM_LiveBlockWithMean(benchmark::State& state)
{
    LiveWindow w;
    w.scratch.Card().SetPacing(false);
    w.scratch.Card().SetCallLogging(false);
    w.scratch.View().m_choice.profile = analysis::ProfileKind::Mean;
    for (auto _ : state)
        w.Block();
    state.SetItemsProcessed(state.iterations());
    g_bRunning = 0;
}
BENCHMARK(BM_LiveBlockWithMean)->Unit(benchmark::kMicrosecond);

// With the display choices besides: each block's column made again in the
// rows of a log scale, A-weighted, as its start prepares a run.
void BM_LiveBlockWithChoices(benchmark::State& state)
{
    LiveWindow w;
    w.scratch.Card().SetPacing(false);
    w.scratch.Card().SetCallLogging(false);
    CPELView& v = w.scratch.View();
    std::string error;
    v.m_choice = *analysis::ParseChoiceText("--scale log --fmin 50 --weighting a --profile mean",
                                            platform::kEnglish, &error);
    v.m_dSampleRate = v.m_dRunRate;
    v.PrepareLiveChoice(w.run.ref);
    if (!v.m_liveRows)
        state.SkipWithError("the run's rows were not chosen");
    for (auto _ : state)
        w.Block();
    state.SetItemsProcessed(state.iterations());
    g_bRunning = 0;
}
BENCHMARK(BM_LiveBlockWithChoices)->Unit(benchmark::kMicrosecond);

// In real time at 50000 Hz: a group of five blocks per iteration. Its time
// is from the moment the group's last sample was due at the converter to
// the presentation of its columns; the group's first block waits four
// blocks (81.92 ms) more, which the grouping fixes.
void BM_LiveLatency(benchmark::State& state)
{
    LiveWindow w;
    drivers::SimulatedCard& card = w.scratch.Card();
    card.SetCallLogging(false);
    std::int64_t block = 0;
    double worst = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i, ++block)
            w.Block();
        const double latency = std::chrono::duration<double>(w.presented - card.BlockDueTime(block - 1)).count();
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    state.counters["worst ms"] = worst * 1e3;
    g_bRunning = 0;
}
BENCHMARK(BM_LiveLatency)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
