#pragma once

#include "platform/gfx/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bitmap;
class Dialog;
struct DialogTemplate;
class PrintJob;
class Window;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };
enum class MessageIcon { None, Exclamation };

// The level of a block of samples relative to the converter's full scale:
// its highest magnitude and its root mean square, in dB (-infinity for
// silence), and whether a sample reached full scale.
struct InputLevel {
    double peakDbfs = 0.0;
    double rmsDbfs = 0.0;
    bool clipped = false;
};

// What a live acquisition run is doing, as the front end's status bar shows it.
struct RunProgress {
    bool running = false;
    int deviceCode = 0;          // the device acquired from
    std::int64_t blocks = 0;     // blocks of 1024 samples processed since the start
    double sampleRate = 0.0;     // Hz
    std::int64_t lostBlocks = 0; // blocks of samples the device could not keep (the run was held up)
    // The newest column's levels in dB, line 0 up, while a run reports its
    // blocks; they hold until the run goes on.
    std::span<const double> newestColumn;
    // The newest block's input level, on a device that reports it (the
    // sound card).
    std::optional<InputLevel> inputLevel;
};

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
    // The same with an icon beside the text; a front end without icons
    // shows the plain box.
    virtual MessageAnswer MessageBoxWithIcon(std::string_view text, std::string_view caption,
                                             MessageButtons buttons, MessageIcon icon)
    {
        (void)icon;
        return MessageBox(text, caption, buttons);
    }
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
    // print. Each page is drawn with RenderPrintPage (platform/window/Print.h) at
    // the printable size and resolution of the chosen printer, and that
    // raster covers the printable area. False when the user cancelled or the
    // pages could not be delivered.
    virtual bool RunPrintJob(PrintJob& job, bool preview, bool direct) = 0;

    // --- The main window while a command holds the user-interface thread ---
    // A live run locks the window with these and unlocks it when it ends;
    // the front end keeps each state until it is changed again.

    // The close command of the main window's system menu. While it is
    // greyed the front end refuses every way of closing the main window
    // (title-bar button, keyboard, window manager).
    virtual void EnableMainWindowClose(bool enable) = 0;
    // The same for the sub-window (the document's child frame) that shows
    // window.
    virtual void EnableSubWindowClose(const Window& window, bool enable) = 0;
    // Whether the sub-window that shows window is maximised in the main window.
    virtual bool IsSubWindowMaximized(const Window& window) const = 0;
    // A top-level item of the main window's menu bar, by its position as the
    // bar shows it: with a maximised sub-window, position 0 is that
    // sub-window's system-menu icon, the menus follow from 1, and after the
    // last menu come its minimise, restore and close buttons (the close
    // button is position 10 with the module's seven menus). A greyed item
    // cannot be opened or pressed; positions the bar does not have are ignored.
    virtual void EnableMenuBarItem(int position, bool enable) = 0;
    // Shows the changes made to the menu bar.
    virtual void DrawMenuBar() = 0;
    // The main window's control bar (the tool bar): usable or greyed.
    virtual void EnableControlBar(bool enable) = 0;
    // Told when a live run starts, at each of its pumps and when it ends.
    virtual void ShowRunProgress(const RunProgress& progress) = 0;
};

} // namespace platform
