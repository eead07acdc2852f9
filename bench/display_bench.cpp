// The picture: a full paint of the window, the export picture, a cursor move.

#include "BenchPicture.h"
#include "ScratchView.h"
#include "Summary.h"

#include "platform/window/Print.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

namespace {

[[maybe_unused]] const bool kSummary =
    bench::SetGoal("full paint of the 620 x 507 window", "BM_FullPaint", 5e-3) &&
    bench::SetGoal("export picture 1280 x 900", "BM_ExportPicture", 15e-3) &&
    bench::SetGoal("cursor move by one column", "BM_CursorMove", 0.5e-3) &&
    bench::SetGoal("printed page, A4 at 300 dpi", "BM_PrintPage", 150e-3);

// A view with a full picture to draw, time panel on, in a 620 x 507 window.
struct Picture {
    Picture()
    {
        CPELView& v = scratch.View();
        v.AttachWindow(&window);
        v.OnInitialUpdate();
        bench::FillPicture(v);
    }

    bench::ScratchView scratch;
    platform::Window window{620, 507};
};

void BM_FullPaint(benchmark::State& state)
{
    Picture p;
    for (auto _ : state) {
        p.window.Invalidate();
        p.scratch.View().OnPaint();
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_ExportPicture(benchmark::State& state)
{
    Picture p;
    CPELView& v = p.scratch.View();
    platform::Bitmap bitmap(1280, 900);
    platform::DrawContext memory(&bitmap);
    for (auto _ : state) {
        v.m_bExportDraw = 1;
        v.OnDraw(&memory);
        v.m_bExportDraw = 0;
    }
}
BENCHMARK(BM_ExportPicture)->Unit(benchmark::kMillisecond);

// Right and Left in turn: each move restores a column and redraws the
// crosshair, readout, profile strip and time panel.
void BM_CursorMove(benchmark::State& state)
{
    Picture p;
    CPELView& v = p.scratch.View();
    p.window.Invalidate();
    v.OnPaint();
    for (auto _ : state) {
        const int old = v.m_nCursorCol;
        v.m_nCursorCol = old == 250 ? 251 : 250;
        v.DrawCursor(old, v.m_nCursorLine, v.m_nCursorCol, v.m_nCursorLine);
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

// One page as a print draws it: the view's picture on a white A4 raster of
// 2480 x 3508 pixels, as the print preview and the headless print make it.
void BM_PrintPage(benchmark::State& state)
{
    struct Page : platform::PrintJob {
        CPELView* view = nullptr;
        int PageCount() const override { return 1; }
        void DrawPage(int, platform::DrawContext& dc) override { view->OnDraw(&dc); }
    };
    Picture p;
    Page job;
    job.view = &p.scratch.View();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::RenderPrintPage(job, 1, {2480, 3508, 300}));
}
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond);

} // namespace
