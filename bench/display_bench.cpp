// The picture: a full paint of the window, the export picture, a cursor move.

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/HostApp.h"
#include "platform/Window.h"
#include "state/PELView.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// A view with a full picture to draw, in a scratch directory so that its
// settings file lands there.
struct PictureFixture {
    PictureFixture()
        : directory(std::filesystem::temp_directory_path() / "pel-bench"),
          previous((std::filesystem::create_directories(directory), std::filesystem::current_path())),
          card(directory.string())
    {
        std::filesystem::current_path(directory);
        view = std::make_unique<CPELView>(hostApp, card, kit);
        view->AttachWindow(&window);
        view->OnInitialUpdate();
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                view->m_dSpectrogram[c * kLines + r] = 20.0 + 60.0 * ((c * 7 + r * 3) % 101) / 100.0;
        view->m_bShowTimeDomain = 1;
        view->m_nDataState = DATA_READY;
    }
    ~PictureFixture()
    {
        view.reset();
        std::filesystem::current_path(previous);
    }

    std::filesystem::path directory;
    std::filesystem::path previous;
    host::HostApp hostApp;
    drivers::SimulatedCard card;
    drivers::SimulatedKit kit;
    platform::Window window{620, 507};
    std::unique_ptr<CPELView> view;
};

void BM_FullPaint(benchmark::State& state)
{
    PictureFixture f;
    for (auto _ : state) {
        f.window.Invalidate();
        f.view->OnPaint();
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_ExportPicture(benchmark::State& state)
{
    PictureFixture f;
    platform::Bitmap bitmap(1280, 900);
    platform::DrawContext memory(&bitmap);
    for (auto _ : state) {
        f.view->m_bExportDraw = 1;
        f.view->OnDraw(&memory);
        f.view->m_bExportDraw = 0;
    }
}
BENCHMARK(BM_ExportPicture)->Unit(benchmark::kMillisecond);

void BM_CursorMove(benchmark::State& state)
{
    PictureFixture f;
    f.window.Invalidate();
    f.view->OnPaint();
    int col = 100;
    for (auto _ : state) {
        const int next = col == 100 ? 101 : 100;
        f.view->m_nCursorCol = next;
        f.view->DrawCursor(col, 200, next, 200);
        col = next;
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

} // namespace
