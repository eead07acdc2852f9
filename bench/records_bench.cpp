// Test records and the batch path: a recompute on all cores against one, a
// load and a save of a record of 512000 samples, and pel-cli render of one
// record against 100 (in this process; bench/compare_sox.py times whole
// commands, against SoX too).

#include "ScratchView.h"
#include "Summary.h"

#include "cli/render/Render.h"
#include "platform/speed/ParallelParts.h"
#include "view/PELView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100;

[[maybe_unused]] const bool kSummary =
    bench::CompareWith("recompute, all cores vs one", "BM_Recompute", "BM_Recompute_OneThread") &&
    bench::CompareWith("render of 100 records vs 100 x one, per record", "BM_RenderHundredRecords",
                       "BM_RenderOneRecord") &&
    bench::SetGoal("load of a record of 512000 samples", "BM_LoadRecord", 30e-3);

// A record of 1000 blocks: a tone and a sweep, as the simulated card's
// format 668 stores them.
void WriteRecord(const std::filesystem::path& folder, const std::string& name)
{
    std::ofstream(folder / (name + ".tsp"), std::ios::binary)
        << "50000.000000,668,1000,0,1,1.000000,1,0.050000,\"\xA6\xCC" "Pa\"";
    std::string counts(kSampleCapacity * 2, '\0');
    for (int i = 0; i < kSampleCapacity; ++i) {
        const double t = i / 50000.0;
        const auto value = static_cast<std::int16_t>(
            3000.0 * std::sin(2.0 * std::numbers::pi * 3125.0 * t)
            + 2000.0 * std::sin(2.0 * std::numbers::pi * (500.0 + 1000.0 * t) * t));
        counts[2 * i] = static_cast<char>(value & 0xFF);
        counts[2 * i + 1] = static_cast<char>((value >> 8) & 0xFF);
    }
    std::ofstream(folder / (name + ".sts"), std::ios::binary) << counts;
}

void PointAtRecord(CPELView& view, const std::filesystem::path& folder)
{
    view.m_settings.m_strDataPath = folder.string();
    view.m_settings.m_strTestName = "REC";
    view.m_settings.m_strTestNo = "1";
    view.m_settings.m_strPointNo = "1";
}

void BM_Recompute_OneThread(benchmark::State& state)
{
    bench::ScratchView fixture;
    CPELView& view = fixture.View();
    for (int i = 0; i < kSampleCapacity; ++i)
        view.m_dSamples.All()[i] = std::sin(i * 0.37) * 100.0;
    platform::SetWorkThreads(1);
    for (auto _ : state) {
        view.RecomputeSpectrogram(kSampleCapacity, 1.0);
        benchmark::DoNotOptimize(view.m_dSpectrogram);
        benchmark::ClobberMemory();
    }
    platform::SetWorkThreads(0);
}
BENCHMARK(BM_Recompute_OneThread)->Unit(benchmark::kMillisecond);

void BM_LoadRecord(benchmark::State& state)
{
    bench::ScratchView fixture;
    const std::filesystem::path folder = std::filesystem::current_path();
    WriteRecord(folder, "REC1#1");
    PointAtRecord(fixture.View(), folder);
    for (auto _ : state) {
        fixture.View().OnLoadRecord();
        benchmark::DoNotOptimize(fixture.View().m_dSpectrogram);
    }
    if (fixture.View().m_nDataState != DATA_READY)
        state.SkipWithError("the record did not load");
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond);

// Each save makes a new record (the old one is removed untimed, so that no
// question is asked); the files are flushed to the disk.
void BM_SaveRecord(benchmark::State& state)
{
    bench::ScratchView fixture;
    const std::filesystem::path folder = std::filesystem::current_path() / "data";
    PointAtRecord(fixture.View(), folder);
    for (int i = 0; i < kSampleCapacity; ++i)
        fixture.View().m_dSamples.All()[i] = std::sin(i * 0.37) * 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        fixture.View().OnSaveRecord();
    }
    if (!std::filesystem::exists(folder / "REC1#1.tsp"))
        state.SkipWithError("the record was not saved");
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond);

// The whole render command in this process; the time is reported per
// record, to compare one record alone with one of many.
void RenderRecords(benchmark::State& state, int records)
{
    bench::ScratchView fixture;   // a scratch current directory
    std::vector<std::string> args;
    for (int n = 1; n <= records; ++n) {
        WriteRecord(".", "REC" + std::to_string(n) + "#1");
        args.push_back("REC" + std::to_string(n) + "#1.tsp");
    }
    args.insert(args.end(), {"-o", "out"});
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto begin = std::chrono::steady_clock::now();
        if (RunRender(args, out, err) != 0)
            state.SkipWithError(err.str().c_str());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(elapsed.count() / records);
    }
}

void BM_RenderOneRecord(benchmark::State& state) { RenderRecords(state, 1); }
BENCHMARK(BM_RenderOneRecord)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RenderHundredRecords(benchmark::State& state) { RenderRecords(state, kRecords); }
BENCHMARK(BM_RenderHundredRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
