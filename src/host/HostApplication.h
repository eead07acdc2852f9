#pragma once

#include "drivers/CardDriver.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/window/App.h"

#include <string>

namespace host {

// The fields of the host application object that the module reads.
struct HostAppContext {
    int accessMode = 1;              // 0: device 653 driven through the hardware-access kit
    void* docTemplate = nullptr;     // slot for the module's document template
    // Initial colours: background, panel background, trace, grid, text, cursor.
    platform::ColorRef colors[6] = {0x000000, 0x000000, 0x00FF00, 0x808080, 0xFFFFFF, 0x0000FF};
    int deviceCode = 123;            // 800 sound card, 653 A/D card, 616 none, 123 generator
    std::string hostDir;             // folder of the default bitmap file name
    int cardStatus = 1;              // 0: the card does not work
};

// The host application as the module sees it: the framework's application
// object with the host's own fields, its main window's status bar, the
// utility library's answers, and the card driver library and
// hardware-access kit the host has loaded. The front ends implement it; the
// module never knows which host it runs in.
class HostApplication : public platform::WinApp {
public:
    virtual HostAppContext& Context() = 0;

    // The main window's status bar.
    virtual void SetStatusPaneText(int pane, const std::string& text) = 0;
    // Icons of the host's resources, by number; null when the host has none.
    virtual const platform::Bitmap* Icon(int id) const = 0;

    // Utility library, ordinal 150: nonzero selects the English interface.
    virtual int InterfaceLanguage() const = 0;
    // Utility library, ordinal 128: the colour-settings dialog. Returns when
    // the user has closed it; what was accepted is then in the colour keys
    // of profile section "settings" (host/ColorKeys.h).
    virtual void RunColourSettings() = 0;

    virtual drivers::CardDriver& CardDriver() = 0;
    virtual drivers::HardwareKit& HardwareKit() = 0;
};

// The host the module runs in: the current application, which every host
// of this module is.
inline HostApplication* CurrentHost()
{
    return static_cast<HostApplication*>(platform::CurrentApp());
}

} // namespace host
