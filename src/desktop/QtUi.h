#pragma once

#include "platform/Ui.h"

namespace desktop {

class MainWindow;

// The module's services as Qt shows them: message boxes, file dialogs and
// template dialogs modal over the main window (or over the dialog that is
// open), its status bar, and a message pump that also paints and presents
// the analysis windows.
class QtUi : public platform::Ui {
public:
    explicit QtUi(MainWindow& mainWindow) : m_main(mainWindow) {}

    platform::MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                                       platform::MessageButtons buttons) override;
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;
    void PumpMessages() override;
    void SetStatusPaneText(int pane, std::string_view text) override;
    int RunModalDialog(platform::Dialog& dialog,
                       const platform::DialogTemplate& dialogTemplate) override;

private:
    MainWindow& m_main;
};

} // namespace desktop
