/*
 * Runs the desktop over recording views instead of the module's, keeping the log in the fixture so
 * it can be read after the views are gone.
 */
#pragma once

#include "DesktopFixture.h"
#include "RecordingView.h"

#include <functional>
#include <memory>
#include <set>

// Views of our own that record what reaches them.
class RoutedDesktop : public Desktop {
protected:
    void StartRecording(std::set<int> handled = {}, std::function<void(int)> duringCommand = {})
    {
        Start();   // the module's resources: menus 903
        main.reset();
        recording = RecordingTemplate(log, std::move(handled), std::move(duringCommand));
        StartWith(*recording);
    }
    void TearDown() override
    {
        // The main window was given the template by reference, so it goes first.
        main.reset();
        recording.reset();
    }

    std::shared_ptr<ViewLog> log = std::make_shared<ViewLog>();
    std::unique_ptr<platform::MultiDocTemplate> recording;
};
