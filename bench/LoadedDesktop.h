/*
 * Puts a benchmark in a scratch current directory, makes its host the current app and loads the
 * module into it. Construct it first, then call Show with one of the host's templates or a
 * caller's own. A failed load or a window never exposed aborts the program.
 */
#pragma once

#include "ScratchDirectory.h"

#include "desktop/MainWindow.h"
#include "host/HostApp.h"
#include "host/ModuleLoader.h"

#include <QTest>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace bench {

// The main window shown, with the module loaded as build/pel loads it.
struct LoadedDesktop {
    LoadedDesktop()
    {
        platform::SetCurrentApp(&host);
        std::string error;
        if (!loader.Load(PEL_MODULE_PATH, host.InterfaceLanguage(), &error) || host.DocTemplates().empty()) {
            std::cerr << error << '\n';
            std::abort();
        }
    }
    void Show(platform::DocTemplate& docTemplate)
    {
        main = std::make_unique<desktop::MainWindow>(host, docTemplate);
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            std::abort();
    }
    ~LoadedDesktop() { main.reset(); }

    // Destroyed in reverse order, so this directory outlasts the window, the host and the loader.
    bench::ScratchDirectory directory;
    host::ModuleLoader loader;
    host::HostApp host;
    std::unique_ptr<desktop::MainWindow> main;
};

} // namespace bench
