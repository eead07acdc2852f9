// pel: the desktop host. It loads the analysis module, shows the main
// window with the module's menus and opens one analysis window in the
// current directory, where the window reads and writes its settings file;
// records and audio files named on the command line load into windows.

#include "desktop/DesktopTexts.h"
#include "desktop/HostConfig.h"
#include "desktop/MainWindow.h"
#include "desktop/Options.h"
#include "desktop/PlatformCheck.h"
#include "desktop/QtTranslation.h"
#include "desktop/QuitSignals.h"

#include "host/InfoText.h"
#include "host/HostOptions.h"
#include "host/HostApp.h"
#include "host/ModuleLoader.h"
#include "host/CommandIds.h"
#include "host/Version.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

// The host configuration named on the command line, else the user's own.
std::string HostConfigPath(const desktop::DesktopOptions& options)
{
    if (!options.hostConfig.empty())
        return options.hostConfig;
    return desktop::DefaultHostConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    // First, so that a signal at any later moment ends the desktop cleanly.
    if (!desktop::InstallQuitSignalHandlers(host::LanguageAsked({argv + 1, argv + argc}), &error))
        std::cerr << "pel: " << error << '\n';
    const std::optional<desktop::DesktopOptions> options =
        desktop::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "pel: " << error << '\n' << desktop::kDesktopUsage;
        return kExitBadUsage;
    }
    if (options->help || options->version)
        return host::PrintInfoText(std::cout, std::cerr, "pel",
                                   options->help ? desktop::kDesktopUsage : host::VersionLine("pel"));

    host::ModuleLoader module;   // outlives the host, which owns the module's template
    host::HostApp hostApp(HostConfigPath(*options));
    for (const auto& [flag, value] : options->hostFlags) {
        if (!hostApp.ApplyFlag(flag, value, &error)) {
            std::cerr << "pel: " << error << '\n' << desktop::kDesktopUsage;
            return kExitBadUsage;
        }
    }

    // Qt would abort without a display; say what to use instead.
    if (!desktop::HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                             std::getenv("QT_QPA_PLATFORM"))) {
        std::cerr << desktop::NoDisplayMessage(argv[0], hostApp.InterfaceLanguage()) << '\n';
        return kExitFailure;
    }

    // The user's own configuration is made at the first start; a desktop
    // that cannot make it still runs, on the defaults.
    if (options->hostConfig.empty() && !hostApp.ConfigPath().empty()
        && !desktop::MakeHostConfig(hostApp.ConfigPath(), hostApp.InterfaceLanguage(), &error))
        std::cerr << "pel: " << Said(DesktopText::SettingsNotKept, hostApp.InterfaceLanguage(), {error}) << '\n';

    platform::SetCurrentApp(&hostApp);
    const std::string modulePath =
        options->modulePath.empty() ? host::ModuleLoader::DefaultModulePath() : options->modulePath;
    if (!module.Load(modulePath, hostApp.InterfaceLanguage(), &error)) {
        std::cerr << "pel: " << error << '\n';
        return kExitFailure;
    }
    if (hostApp.DocTemplates().empty()) {
        std::cerr << "pel: " << Said(DesktopText::ModuleWithoutWindow, hostApp.InterfaceLanguage(), {modulePath}) << '\n';
        return kExitFailure;
    }

    std::optional<desktop::PlatformCheck> platformCheck(std::in_place, hostApp.InterfaceLanguage());
    QApplication app(argc, argv);
    platformCheck.reset();
    // Qt takes the user's locale; the view's number formats need the C one.
    std::setlocale(LC_NUMERIC, "C");
    const desktop::QtTranslation qtTexts(hostApp.InterfaceLanguage());

    desktop::MainWindow mainWindow(hostApp, *hostApp.DocTemplates().front());
    const desktop::QuitSignalWatcher quitSignals([&mainWindow] { mainWindow.RequestQuit(); });
    mainWindow.RestoreLayout();
    mainWindow.show();
    if (!mainWindow.OpenAnalysisWindow())
        return kExitFailure;
    // The files load and the run starts once the event loop is going, so
    // that their messages and the run go inside it.
    QTimer::singleShot(0, &mainWindow, [&mainWindow, &options] {
        if (!mainWindow.QuitRequested())
            mainWindow.OpenFiles(options->files);
        if (options->start && !mainWindow.QuitRequested())
            mainWindow.DispatchCommand(cmd::kAnalysis);
    });
    return QApplication::exec();
}
