#pragma once

#include "platform/Dialog.h"
#include "platform/Ui.h"

#include <string>
#include <vector>

// The Ui of a view that nobody watches: message boxes are kept to be
// printed later and answer with their first button; dialogs and print jobs
// are cancelled, the clipboard is not touched; there is no main window to
// lock and no run to show.
class CollectingUi : public platform::Ui {
public:
    platform::MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                                       platform::MessageButtons buttons) override;
    std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    void PumpMessages() override {}
    void SetStatusPaneText(int, std::string_view) override {}
    int RunModalDialog(platform::Dialog&, const platform::DialogTemplate&) override { return platform::kIdCancel; }
    bool EditColours(std::vector<platform::ColourSetting>&) override { return false; }
    void SetClipboardImage(const platform::Bitmap&) override {}
    bool RunPrintJob(platform::PrintJob&, bool, bool) override { return false; }
    void EnableMainWindowClose(bool) override {}
    void EnableSubWindowClose(const platform::Window&, bool) override {}
    bool IsSubWindowMaximized(const platform::Window&) const override { return false; }
    void EnableMenuBarItem(int, bool) override {}
    void DrawMenuBar() override {}
    void EnableControlBar(bool) override {}
    void ShowRunProgress(const platform::RunProgress&) override {}

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};
