// The desktop, offscreen: opening an analysis window up to its first paint,
// and a key press up to the frame presented on the screen.

#include "BenchPicture.h"
#include "LoadedDesktop.h"
#include "Summary.h"

#include "desktop/AnalysisWindow.h"
#include "module/PELFrm.h"
#include "module/SoundDoc.h"
#include "view/PELView.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

[[maybe_unused]] const bool kSummary =
    bench::SetGoal("analysis window opened to its first paint", "BM_OpenAnalysisWindow", 30e-3) &&
    bench::SetGoal("key press to the presented frame", "BM_KeyToPresentedFrame", 2e-3);

void BM_OpenAnalysisWindow(benchmark::State& state)
{
    bench::LoadedDesktop desktop;
    desktop.Show(*desktop.host.DocTemplates().front());
    for (auto _ : state) {
        desktop::AnalysisWindow* window = desktop.main->OpenAnalysisWindow();
        window->Client().repaint();
        state.PauseTiming();
        delete window;   // the view writes its settings file back
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAnalysisWindow)->Unit(benchmark::kMillisecond);

// The module's classes linked in, so that the window can be given a full
// picture to move the cursor over.
std::unique_ptr<platform::MultiDocTemplate> LinkedTemplate(host::HostApp& host)
{
    return std::make_unique<platform::MultiDocTemplate>(
        903, [] { return std::make_unique<CSoundDoc>(); }, [] { return std::make_unique<CPELFRM>(); },
        [&host] { return std::make_unique<CPELView>(host); });
}

// Right and Left in turn: the view restores a column, redraws the
// crosshair, readout, profile strip and time panel on the surface, and the
// widget puts the surface on the screen.
void BM_KeyToPresentedFrame(benchmark::State& state)
{
    bench::LoadedDesktop desktop;
    const std::unique_ptr<platform::MultiDocTemplate> linked = LinkedTemplate(desktop.host);
    desktop.Show(*linked);
    desktop::AnalysisWindow* window = desktop.main->OpenAnalysisWindow();
    bench::FillPicture(dynamic_cast<CPELView&>(window->View()));
    window->Surface().Invalidate();
    window->Present();
    window->Client().repaint();
    bool right = true;
    for (auto _ : state) {
        QTest::keyClick(&window->Client(), right ? Qt::Key_Right : Qt::Key_Left);
        window->Client().repaint();
        right = !right;
    }
    delete window;
}
BENCHMARK(BM_KeyToPresentedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
