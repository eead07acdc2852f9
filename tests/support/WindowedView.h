#pragma once

#include "cli/headless/HeadlessUi.h"
#include "platform/window/Window.h"
#include "support/HostedView.h"

#include <functional>
#include <memory>

// An analysis window as a front end holds it: the view on a fake card, in a
// 620 x 507 window, with a headless Ui, in a temporary current directory
// where its settings file lands.
struct WindowedView : HostedView<> {
    cli::HeadlessUi ui;
    platform::Window window{620, 507};
    std::unique_ptr<CPELView> view;

    // Makes the view and gives it its initial update; what was set on the
    // host before applies to it.
    CPELView& Open()
    {
        host.SetUi(&ui);
        view = OpenView(window);
        return *view;
    }

    // A picture to draw: every cell's level from db(column, line).
    void Fill(const std::function<double(int, int)>& db)
    {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kLines; ++r)
                view->m_dSpectrogram.At(c, r) = db(c, r);
        view->m_nDataState = DATA_READY;
        window.Invalidate();
    }
};
