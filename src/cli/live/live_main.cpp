// pel-live: a live run as text. It runs "进行分析" of one analysis window,
// through the same run loop as the desktop, and at every pump (every five
// blocks of 1024 samples) prints the newest column's strongest spectral
// line and its level, until the time asked for has passed; then it stops
// the run as a click would. It loads the analysis module as the desktop
// does; the newest column comes with each report of the run's progress.

#include "cli/headless/HeadlessUi.h"
#include "cli/headless/HeadlessWindow.h"
#include "cli/live/StrongestLine.h"
#include "host/CommandIds.h"
#include "host/HostApp.h"
#include "host/HostOptions.h"
#include "host/InfoText.h"
#include "host/ModuleLoader.h"
#include "host/OwnTexts.h"
#include "host/Version.h"
#include "platform/text/NumberText.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"
#include "state/PictureShape.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

// What --help prints, and a bad command line after its problem.
std::string UsageText()
{
    return host::UsageLines("pel-live", {}, {"[--seconds N]"})
        + "       pel-live --help | --version\n"
          "Shows a live run of the device (default: the signal generator) as text.\n";
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "pel-live: %s\n%s", problem.c_str(), UsageText().c_str());
    return kExitBadUsage;
}

// The reason standard output was lost, from the first write that failed;
// 0 while it takes what is written.
int g_outputLost = 0;

// Sends what is printed on at once; false once it cannot be.
bool FlushOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0 && g_outputLost == 0)
        g_outputLost = errno != 0 ? errno : EIO;
    return g_outputLost == 0;
}

// The newest column's strongest line.
void PrintNewestColumn(const platform::RunProgress& run)
{
    const int peak = StrongestLine(run.newestColumn.data(), static_cast<int>(run.newestColumn.size()));
    std::printf("t=%7.3fs  peak line %3d  %8.2f Hz  %6.2f dB\n",
                static_cast<double>(run.blocks) * kFrame / run.sampleRate, peak, peak * run.sampleRate / kFrame,
                run.newestColumn[peak]);
}

} // namespace

int main(int argc, char** argv)
{
    std::string hostConfig;
    std::vector<std::pair<std::string, std::string>> flags;
    int seconds = 10;
    const int language = host::LanguageAsked(std::vector<std::string>(argv + 1, argv + argc));
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--help" || option == "--version")
            return host::PrintInfoText(std::cout, std::cerr, "pel-live",
                                       option == "--help" ? UsageText() : host::VersionLine("pel-live"));
        if (option != "--seconds" && option != "--host" && !host::IsHostFlag(option))
            return Usage(host::Said(host::OwnText::UnknownOption, language, {option}));
        if (i + 1 >= argc)
            return Usage(host::Said(host::OwnText::ValueMissing, language, {option}));
        const char* value = argv[i + 1];
        if (option == "--seconds") {
            seconds = platform::ParseInt(value).value_or(-1);
            if (seconds < 0)
                return Usage(host::Said(host::OwnText::SecondsExpected, language, {value}));
        } else if (option == "--host") {
            hostConfig = value;
        } else {
            flags.emplace_back(option, value);
        }
    }

    host::ModuleLoader module;   // outlives the host, which owns the module's template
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
    const auto Said = [language = hostApp.InterfaceLanguage()](host::OwnText id) {
        return host::Text(id, language).data();   // the table's texts end in a zero byte
    };
    platform::SetCurrentApp(&hostApp);

    std::string error;
    if (!module.Load(host::ModuleLoader::DefaultModulePath(), hostApp.InterfaceLanguage(), &error)) {
        std::fprintf(stderr, "pel-live: %s\n", error.c_str());
        return kExitFailure;
    }
    if (hostApp.DocTemplates().empty()) {
        std::fprintf(stderr, "pel-live: %s\n", Said(host::OwnText::NoWindow));
        return kExitFailure;
    }
    cli::HeadlessWindow window(*hostApp.DocTemplates().front(), 620, 507);
    if (!window.IsOpen()) {
        std::fprintf(stderr, "pel-live: %s\n", Said(host::OwnText::WindowNotOpened));
        return kExitFailure;
    }
    platform::View& view = window.View();

    bool started = false;
    ui.SetPump([&] {
        while (window.Window().NeedsPaint())
            view.OnPaint();
        const platform::RunProgress& run = ui.LastRunProgress();
        if (run.newestColumn.empty())
            return;
        if (!started) {
            std::printf("device %d, %.0f Hz, %d s\n", run.deviceCode, run.sampleRate, seconds);
            started = true;
        }
        PrintNewestColumn(run);
        // Stopped as a click on the picture would: when the time is up, or
        // when the text, all the run is for, can no longer be shown.
        if (!FlushOutput() || static_cast<double>(run.blocks) * kFrame >= seconds * run.sampleRate)
            view.OnLButtonDown(platform::kLeftButton, {0, 0});
    });
    view.OnCommand(cmd::kAnalysis);
    if (!started && ui.Messages().empty())
        std::printf("%s\n", host::Said(host::OwnText::NothingToAcquire, hostApp.InterfaceLanguage(),
                                        {std::to_string(ui.LastRunProgress().deviceCode)}).c_str());
    window.Close();   // closing the window writes the settings back

    for (const auto& shown : ui.Messages())
        std::fprintf(stderr, "pel-live: %s\n", shown.text.c_str());
    if (!FlushOutput()) {
        std::fprintf(stderr, "pel-live: %s%s\n", Said(host::OwnText::OutputLost), std::strerror(g_outputLost));
        return kExitFailure;
    }
    return ui.Messages().empty() ? 0 : kExitFailure;
}
