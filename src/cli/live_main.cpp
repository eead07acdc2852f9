// pel-live: a live run as text. It runs "进行分析" of one analysis window,
// through the same run loop as the desktop, and at every pump (every five
// blocks of 1024 samples) prints the newest column's strongest spectral
// line and its level, until the time asked for has passed; then it stops
// the run as a click would. The module is linked in, so that the text can
// be read from the view's spectrogram.

#include "cli/HeadlessUi.h"
#include "host/HostApp.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "state/PELView.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

int Usage()
{
    std::fprintf(stderr,
                 "usage: pel-live [--device CODE] [--seconds N] [--host FILE] [--sound-source NAME]\n"
                 "Shows a live run of the device (default: the signal generator) as text.\n");
    return kExitBadUsage;
}

bool ParseInt(const char* text, int* value)
{
    const char* end = text + std::strlen(text);
    auto [p, err] = std::from_chars(text, end, *value);
    return err == std::errc() && p == end;
}

// The newest column's strongest line (bin 0, the mean, left out).
void PrintNewestColumn(const CPELView& v, std::int64_t blocks)
{
    const double* column = v.m_dSpectrogram + (kColumns - 1) * kLines;
    int peak = 1;
    for (int j = 1; j < kLines; ++j)
        if (column[j] > column[peak])
            peak = j;
    std::printf("t=%7.3fs  peak line %3d  %8.2f Hz  %6.2f dB\n",
                static_cast<double>(blocks) * kFrame / v.m_dRunRate, peak, peak * v.m_dRunRate / kFrame,
                column[peak]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::string hostConfig;
    std::vector<std::pair<std::string, std::string>> flags;
    int seconds = 10;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string option = argv[i];
        if (option == "--seconds") {
            if (!ParseInt(argv[i + 1], &seconds) || seconds < 0)
                return Usage();
        } else if (option == "--host") {
            hostConfig = argv[i + 1];
        } else if (option == "--device" || option == "--sound-source") {
            flags.emplace_back(option, argv[i + 1]);
        } else {
            return Usage();
        }
    }

    host::HostApp hostApp(hostConfig);
    for (const auto& [flag, value] : flags) {
        std::string error;
        if (!hostApp.ApplyFlag(flag, value, &error)) {
            std::fprintf(stderr, "pel-live: %s\n", error.c_str());
            return kExitBadUsage;
        }
    }
    cli::HeadlessUi ui;
    hostApp.SetUi(&ui);
    platform::SetCurrentApp(&hostApp);

    platform::Window window(620, 507);
    auto view = std::make_unique<CPELView>(hostApp);
    CPELView& v = *view;
    v.AttachWindow(&window);
    v.OnInitialUpdate();

    bool started = false;
    ui.SetPump([&] {
        while (window.NeedsPaint())
            v.OnPaint();
        const platform::RunProgress& run = ui.LastRunProgress();
        if (!started) {
            std::printf("device %d, %.0f Hz, %d s\n", run.deviceCode, run.sampleRate, seconds);
            started = true;
        }
        PrintNewestColumn(v, run.blocks);
        if (static_cast<double>(run.blocks) * kFrame >= seconds * run.sampleRate)
            g_bRunning = 0;   // as a click on the picture would
    });
    v.OnCommand(cmd::kAnalysis);
    if (!started && ui.Messages().empty())
        std::printf("device %d: nothing to acquire\n", v.m_nCardType);

    for (const auto& shown : ui.Messages())
        std::fprintf(stderr, "pel-live: %s\n", shown.text.c_str());
    return ui.Messages().empty() ? 0 : kExitFailure;
}
