#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Dialog;
struct DialogTemplate;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    bool save = true;              // save dialog; false for an open dialog
    std::string defaultExtension;  // without the dot, e.g. "bmp"
    std::string defaultName;       // proposed file name or path
    std::string filter;            // "BMP Files (*.bmp)|*.bmp||"
    bool hideReadOnly = false;
    bool overwritePrompt = false;
};

// The services a front end provides to the module. The desktop shows real
// dialogs; the headless host answers from a script and records what it saw.
class Ui {
public:
    virtual ~Ui() = default;

    virtual MessageAnswer MessageBox(std::string_view text, std::string_view caption,
                                     MessageButtons buttons) = 0;
    // The full path chosen, or nothing when the user cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    // Dispatches pending messages and paints invalid windows, as a message
    // loop would between two steps of a long command.
    virtual void PumpMessages() = 0;
    virtual void SetStatusPaneText(int pane, std::string_view text) = 0;
    // Shows the template, attaches the dialog to its controls, runs it until
    // it ends and returns its result (kIdOk, kIdCancel).
    virtual int RunModalDialog(Dialog& dialog, const DialogTemplate& dialogTemplate) = 0;
};

} // namespace platform
