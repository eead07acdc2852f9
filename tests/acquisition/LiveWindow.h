#pragma once

#include "cli/headless/HeadlessUi.h"
#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "host/CommandIds.h"
#include "platform/window/Window.h"
#include "support/HostedView.h"
#include "view/acquisition/CardInterrupt.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An analysis window on the simulated devices, as a front end holds it:
// the view in a 620 x 507 window with a headless Ui, in a temporary current
// directory. Its pump paints what is invalid, then runs the test's own
// step; StopAfter ends the run at a pump as a click on the view does, by
// clearing g_bRunning.
struct LiveWindow : HostedView<drivers::SimulatedCard, drivers::SimulatedKit> {
    explicit LiveWindow(drivers::SimulatedCard::Loudspeaker loudspeaker = drivers::SimulatedCard::Loudspeaker::RecordOnly)
        : HostedView("", loudspeaker)   // no host configuration file
    {
    }

    cli::HeadlessUi ui;
    platform::Window window{620, 507};
    std::unique_ptr<CPELView> view;
    std::function<void()> onPump;
    int pumps = 0;

    CPELView& Open(int device, int accessMode = 1)
    {
        host.Context().deviceCode = device;
        host.Context().accessMode = accessMode;
        host.SetUi(&ui);
        view = OpenView(window);
        ui.SetPump([this] { Pump(); });
        Pump();
        pumps = 0;
        return *view;
    }

    void Pump()
    {
        while (window.NeedsPaint())
            view->OnPaint();
        ++pumps;
        if (onPump)
            onPump();
    }

    // The run stops at the first pump after this many blocks.
    void StopAfter(std::int64_t blocks)
    {
        onPump = [this, blocks] {
            if (ui.LastRunProgress().blocks >= blocks)
                g_bRunning = 0;
        };
    }

    // The A/D card waits while the run has not taken and copied the last
    // half: a direct run that must not overrun, however slow the build.
    void CardWaitsForTheRun()
    {
        kit.HoldConversionsWhile([] { return g_bBlockReady.load() != 0 || g_bTakingHalf.load() != 0; });
    }

    void Run() { view->OnCommand(cmd::kAnalysis); }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : ui.Messages())
            texts.push_back(shown.text);
        return texts;
    }

    // Nothing of the window is locked any more.
    bool Unlocked() const
    {
        return ui.GreyedMenuBarItemsDrawn().empty() && ui.MainWindowCloseEnabled()
            && ui.SubWindowCloseEnabled(window) && g_bRunning.load() == 0;
    }
};
