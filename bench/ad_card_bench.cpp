// The A/D card's direct way as a whole run: the kit's interrupt thread at
// 50000 Hz and the run waiting for each half. What the run costs the
// machine is the processor time of the process, all its threads, per
// second of the run; a run that waits busily would cost a whole core.

#include "ScratchDirectory.h"

#include "cli/headless/HeadlessUi.h"
#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/CommandIds.h"
#include "host/HostApp.h"
#include "platform/window/Window.h"
#include "Summary.h"
#include "view/PELView.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

namespace {

[[maybe_unused]] const bool kSummary =
    bench::SetGoal("A/D card direct run at 50000 Hz, processor seconds per second", "BM_AdCardDirectRun", 0.1);

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One iteration is a run of 50 blocks (a second at 50000 Hz) in a
// 620 x 507 window; its time is the processor time per second of the run.
void BM_AdCardDirectRun(benchmark::State& state)
{
    bench::ScratchDirectory directory;
    cli::HeadlessUi ui;
    host::HostApp host;
    host.Context().deviceCode = drivers::kDeviceAdCard;
    host.Context().accessMode = 0;
    drivers::SimulatedCard card(directory.Path().string());
    drivers::SimulatedKit kit;
    platform::Window window(620, 507);
    host.SetUi(&ui);
    host.SetDevices(&card, &kit);
    auto view = std::make_unique<CPELView>(host);
    view->AttachWindow(&window);
    view->OnInitialUpdate();
    auto paint = [&] {
        while (window.NeedsPaint())
            view->OnPaint();
    };
    paint();   // the fonts are found before the card runs
    ui.SetPump([&] {
        paint();
        if (ui.LastRunProgress().blocks >= 50)
            g_bRunning = 0;
    });

    for (auto _ : state) {
        const double processor = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        view->OnCommand(cmd::kAnalysis);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ui.Messages().empty()) {
            state.SkipWithError(ui.Messages().front().text.c_str());
            break;
        }
        state.SetIterationTime((ProcessorSeconds() - processor) / wall);
    }
}
BENCHMARK(BM_AdCardDirectRun)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
