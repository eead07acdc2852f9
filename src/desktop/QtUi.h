#pragma once

#include "platform/Ui.h"

#include <QString>

namespace desktop {

class MainWindow;

// The module's services as Qt shows them: message boxes, file dialogs,
// template dialogs and the colour settings modal over the main window (or
// over the dialog that is open), its status bar, the system clipboard,
// printing and print preview through the page set up in the main window,
// and a message pump that also paints and presents the analysis windows.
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
    bool EditColours(std::vector<platform::ColourSetting>& settings) override;
    void SetClipboardImage(const platform::Bitmap& picture) override;
    bool RunPrintJob(platform::PrintJob& job, bool preview, bool direct) override;

private:
    void Tell(const QString& text);

    MainWindow& m_main;
};

} // namespace desktop
