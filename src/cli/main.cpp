// pel-cli: the headless host. It loads the analysis module as the desktop
// does, opens one analysis window in the current directory and runs a
// script of commands against it, printing every message box it meets. See
// ScriptRunner for the commands. "pel-cli render" instead makes pictures of
// records (Render.h), "pel-cli convert" records of audio files and back
// (Convert.h).

#include "cli/convert/Convert.h"
#include "cli/headless/HeadlessUi.h"
#include "cli/headless/HeadlessWindow.h"
#include "cli/headless/SpeakerReport.h"
#include "cli/render/ProgressLine.h"
#include "cli/render/Render.h"
#include "cli/script/Options.h"
#include "cli/script/ScriptRunner.h"

#include "host/HostApp.h"
#include "host/HostOptions.h"
#include "host/InfoText.h"
#include "host/ModuleLoader.h"
#include "host/OwnTexts.h"
#include "host/Version.h"
#include "platform/system/QuickExit.h"
#include "platform/window/Resources.h"

#include <fstream>
#include <iostream>

#include <unistd.h>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "render") {
        const int status = RunRender(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                     std::cerr, IsTerminal(STDERR_FILENO));
        std::cout.flush();
        platform::ExitQuickly(std::cout ? status : kExitFailure);
    }

    if (argc > 1 && std::string_view(argv[1]) == "convert") {
        const int status = RunConvert(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
        std::cout.flush();
        platform::ExitQuickly(std::cout ? status : kExitFailure);
    }

    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<CliOptions> options = ParseCliOptions(args, &error);
    if (!options) {
        std::cerr << "pel-cli: " << error << '\n' << kCliUsage;
        return kExitBadUsage;
    }
    if (options->help || options->version)
        return host::PrintInfoText(std::cout, std::cerr, "pel-cli",
                                   options->help ? kCliUsage : host::VersionLine("pel-cli"));

    std::ifstream scriptFile;
    if (!options->script.empty()) {
        scriptFile.open(options->script);
        if (!scriptFile) {
            std::cerr << "pel-cli: " << host::Said(host::OwnText::ScriptUnreadable, host::LanguageAsked(args), {options->script}) << '\n';
            return kExitBadUsage;
        }
    }
    std::istream& script = options->script.empty() ? std::cin : scriptFile;

    host::ModuleLoader module;   // outlives the host, which owns the module's template
    host::HostApp hostApp(options->hostConfig);
    for (const auto& [flag, value] : options->hostFlags) {
        if (!hostApp.ApplyFlag(flag, value, &error)) {
            std::cerr << "pel-cli: " << error << '\n';
            return kExitBadUsage;
        }
    }
    cli::HeadlessUi ui(&std::cout);
    ui.SetClipboardFile(options->clipboardFile);
    hostApp.SetUi(&ui);
    const int language = hostApp.InterfaceLanguage();
    // Every loudspeaker call of a click is reported.
    cli::SpeakerReport speaker(hostApp.CardDriver(), std::cout);
    hostApp.SetDevices(&speaker, &hostApp.HardwareKit());
    platform::SetCurrentApp(&hostApp);

    const std::string modulePath =
        options->modulePath.empty() ? host::ModuleLoader::DefaultModulePath() : options->modulePath;
    if (!module.Load(modulePath, language, &error)) {
        std::cerr << "pel-cli: " << error << '\n';
        return kExitFailure;
    }
    if (hostApp.DocTemplates().empty()) {
        std::cerr << "pel-cli: " << modulePath << ": " << host::Text(host::OwnText::NoWindow, language) << '\n';
        return kExitFailure;
    }
    platform::DocTemplate& docTemplate = *hostApp.DocTemplates().front();
    // The menu bar the headless Ui keeps is the module's.
    if (const platform::Menu* menu = platform::FindMenu(docTemplate.ResourceId()))
        ui.SetMenuCount(static_cast<int>(menu->size()));
    cli::HeadlessWindow window(docTemplate, options->width, options->height);
    if (!window.IsOpen()) {
        std::cerr << "pel-cli: " << host::Text(host::OwnText::WindowNotOpened, language) << '\n';
        return kExitFailure;
    }

    ScriptRunner runner(window.View(), window.Window(), ui, std::cout, language);
    ui.SetPump([&runner] { runner.Pump(); });
    runner.Pump();

    int status = 0;
    std::string line;
    while (std::getline(script, line)) {
        const ScriptRunner::Result result = runner.Run(line, &error);
        if (result == ScriptRunner::Result::Quit)
            break;
        if (result == ScriptRunner::Result::Error) {
            std::cerr << "pel-cli: " << error << '\n';
            status = kExitBadUsage;
            break;
        }
    }
    window.Close();   // closing the window writes the settings back
    // What the script showed is the run's result: lost, the run failed.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "pel-cli: " << host::Text(host::OwnText::ScriptOutputLost, language) << '\n';
        return status == 0 ? kExitFailure : status;
    }
    return status;
}
