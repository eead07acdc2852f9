#pragma once

#include "platform/window/Ui.h"

#include <QString>

namespace desktop {

class MainWindow;

// The module's services as Qt shows them: message boxes, file dialogs,
// template dialogs and the colour settings modal over the main window (or
// over the dialog that is open), its status bar, the system clipboard,
// printing and print preview through the page set up in the main window,
// a message pump that also paints and presents the analysis windows, and
// the main window's locking while a run holds the user-interface thread.
class QtUi : public platform::Ui {
public:
    explicit QtUi(MainWindow& mainWindow) : m_main(mainWindow) {}

    platform::MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                                       platform::MessageButtons buttons) override;
    platform::MessageAnswer MessageBoxWithIcon(std::string_view text, std::string_view caption,
                                               platform::MessageButtons buttons,
                                               platform::MessageIcon icon) override;
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;
    void PumpMessages() override;
    void SetStatusPaneText(int pane, std::string_view text) override;
    int RunModalDialog(platform::Dialog& dialog,
                       const platform::DialogTemplate& dialogTemplate) override;
    bool EditColours(std::vector<platform::ColourSetting>& settings) override;
    void SetClipboardImage(const platform::Bitmap& picture) override;
    bool RunPrintJob(platform::PrintJob& job, bool preview, bool direct) override;

    void EnableMainWindowClose(bool enable) override;
    void EnableSubWindowClose(const platform::Window& window, bool enable) override;
    bool IsSubWindowMaximized(const platform::Window& window) const override;
    void EnableMenuBarItem(int position, bool enable) override;
    void DrawMenuBar() override;
    void EnableControlBar(bool enable) override;
    void ShowRunProgress(const platform::RunProgress& progress) override;

    // "存位图" in the desktop also offers PNG: the next save dialog for a
    // bitmap lists "PNG Files (*.png)" after the module's BMP type. When the
    // user picks PNG, the module writes its bitmap to a file beside the
    // chosen one, and FinishPngExport, after the command, turns it into the
    // PNG file with Qt's image writer (and ends the offer either way).
    void OfferPngForNextBitmap() { m_offerPng = true; }
    void FinishPngExport();

private:
    void Tell(const QString& text);

    MainWindow& m_main;
    bool m_offerPng = false;
    QString m_pngTarget;   // the PNG file chosen; empty when none is due
};

} // namespace desktop
