#pragma once

#include "cli/headless/HeadlessUi.h"
#include "host/HostApp.h"
#include "host/ModuleLoader.h"
#include "host/OwnTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A host with the module loaded into it, in a temporary current directory
// where the windows' settings files land.
class LoadedModule : public ::testing::Test {
protected:
    // Loads the module after the host's language and device are set.
    void Load()
    {
        host.SetUi(&ui);
        platform::SetCurrentApp(&host);
        std::string error;
        ASSERT_TRUE(loader.Load(PEL_MODULE_PATH, host::kChinese, &error)) << error;
        ASSERT_EQ(host.DocTemplates().size(), 1u);
    }
    platform::DocTemplate& Template() { return *host.DocTemplates().front(); }

    TempCurrentDir dir;
    host::ModuleLoader loader;   // outlives the host and the template it owns
    host::HostApp host;
    cli::HeadlessUi ui;
};
