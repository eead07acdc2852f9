#pragma once

#include "cli/headless/HeadlessDialog.h"
#include "cli/headless/HeadlessUi.h"
#include "host/HostApp.h"
#include "resources/ModuleResources.h"
#include "resources/ParameterDialogIds.h"
#include "support/TempDir.h"
#include "view/params/InputParamDlg.h"

#include <memory>

// The parameter dialog on its own, shown headless from its template in a
// temporary current directory, with a host whose Ui records message boxes.
// Set the dialog's members, then Open().
struct DialogFixture {
    TempCurrentDir dir;
    cli::HeadlessUi ui;
    host::HostApp host;
    platform::DialogTemplate dialogTemplate = resources::ParameterDialogTemplate();
    CInputParamDlg dialog;
    std::unique_ptr<cli::HeadlessDialog> controls;

    DialogFixture()
    {
        host.SetUi(&ui);
        platform::SetCurrentApp(&host);
    }

    cli::HeadlessDialog& Open()
    {
        controls = std::make_unique<cli::HeadlessDialog>(dialog, dialogTemplate);
        controls->Open();
        return *controls;
    }
};
