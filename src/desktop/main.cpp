// pel: the desktop host. It loads the analysis module, shows the main
// window with the module's menus and opens one analysis window in the
// current directory, where the window reads and writes its settings file.

#include "desktop/MainWindow.h"
#include "desktop/Options.h"

#include "host/HostApp.h"
#include "host/ModuleLoader.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<desktop::DesktopOptions> options =
        desktop::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "pel: " << error << '\n' << desktop::kDesktopUsage;
        return kExitBadUsage;
    }
    if (options->help) {
        std::cout << desktop::kDesktopUsage;
        return 0;
    }

    host::ModuleLoader module;   // outlives the host, which owns the module's template
    host::HostApp hostApp(options->hostConfig);
    for (const auto& [flag, value] : options->hostFlags) {
        if (!hostApp.ApplyFlag(flag, value, &error)) {
            std::cerr << "pel: " << error << '\n' << desktop::kDesktopUsage;
            return kExitBadUsage;
        }
    }

    // Qt would abort without a display; say what to use instead.
    if (!desktop::HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                             std::getenv("QT_QPA_PLATFORM"))) {
        std::cerr << desktop::NoDisplayMessage(argv[0]) << '\n';
        return kExitFailure;
    }

    platform::SetCurrentApp(&hostApp);
    const std::string modulePath =
        options->modulePath.empty() ? host::ModuleLoader::DefaultModulePath() : options->modulePath;
    if (!module.Load(modulePath, &error)) {
        std::cerr << "pel: " << error << '\n';
        return kExitFailure;
    }
    if (hostApp.DocTemplates().empty()) {
        std::cerr << "pel: the analysis module " << modulePath << " offers no window\n";
        return kExitFailure;
    }

    QApplication app(argc, argv);
    // Qt takes the user's locale; the view's number formats need the C one.
    std::setlocale(LC_NUMERIC, "C");

    desktop::MainWindow mainWindow(hostApp, *hostApp.DocTemplates().front());
    mainWindow.show();
    if (!mainWindow.OpenAnalysisWindow())
        return kExitFailure;
    // The run starts once the event loop is going, so that it runs inside it.
    if (options->start)
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.DispatchCommand(cmd::kAnalysis); });
    return QApplication::exec();
}
