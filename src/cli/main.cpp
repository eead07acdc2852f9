// pel-cli: the headless host. It opens one analysis window in the current
// directory and runs a script of commands against it, printing every
// message box it meets. See ScriptRunner for the commands. "pel-cli render"
// instead makes pictures of records (Render.h).

#include "cli/Options.h"
#include "cli/Render.h"
#include "cli/ScriptRunner.h"

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/HostApp.h"
#include "platform/HeadlessUi.h"
#include "platform/Window.h"
#include "state/PELView.h"

#include <fstream>
#include <iostream>
#include <memory>

namespace {

constexpr int kExitBadUsage = 2;

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "render")
        return RunRender(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);

    std::string error;
    const std::optional<CliOptions> options =
        ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "pel-cli: " << error << '\n' << kCliUsage;
        return kExitBadUsage;
    }

    std::ifstream scriptFile;
    if (!options->script.empty()) {
        scriptFile.open(options->script);
        if (!scriptFile) {
            std::cerr << "pel-cli: cannot read the script " << options->script << '\n';
            return kExitBadUsage;
        }
    }
    std::istream& script = options->script.empty() ? std::cin : scriptFile;

    host::HostApp hostApp = options->hostConfig.empty() ? host::HostApp()
                                                        : host::HostApp(options->hostConfig);
    for (const auto& [flag, value] : options->hostFlags) {
        if (!hostApp.ApplyFlag(flag, value, &error)) {
            std::cerr << "pel-cli: " << error << '\n';
            return kExitBadUsage;
        }
    }
    platform::HeadlessUi ui(&std::cout);
    hostApp.SetUi(&ui);
    drivers::SimulatedCard card(hostApp.ConfigDirectory());
    drivers::SimulatedKit kit;

    platform::Window window(options->width, options->height);
    auto view = std::make_unique<CPELView>(hostApp, card, kit);
    view->AttachWindow(&window);
    ScriptRunner runner(*view, window, ui, std::cout);
    ui.SetPump([&runner] { runner.Pump(); });
    view->OnInitialUpdate();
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
    view.reset();   // closing the window writes the settings back
    return status;
}
