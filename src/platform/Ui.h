#pragma once

#include "platform/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bitmap;
class Dialog;
struct DialogTemplate;
class PrintJob;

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

// One colour of the colour-settings dialog.
struct ColourSetting {
    std::string key;        // the profile key, e.g. "clrBk"
    std::string label;      // what the dialog shows beside the swatch
    ColorRef colour = 0;    // 0x00BBGGRR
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

    // The colour-settings dialog: one swatch per setting, in the order
    // given, each opening a colour chooser; OK and Cancel. On OK the
    // settings hold the chosen colours and the result is true; on Cancel
    // they are left as they came and the result is false.
    virtual bool EditColours(std::vector<ColourSetting>& settings) = 0;

    // Puts the picture on the system clipboard as an image, replacing what
    // was there. Nothing is reported when the clipboard cannot be had.
    virtual void SetClipboardImage(const Bitmap& picture) = 0;

    // Runs a print job. Unless `direct`, the print dialog comes first (the
    // user picks the printer, or a PDF file, and may cancel); with `preview`
    // the pages are shown in a print preview instead, from which the user may
    // print. Each page is drawn with RenderPrintPage (platform/Print.h) at
    // the printable size and resolution of the chosen printer, and that
    // raster covers the printable area. False when the user cancelled or the
    // pages could not be delivered.
    virtual bool RunPrintJob(PrintJob& job, bool preview, bool direct) = 0;
};

} // namespace platform
