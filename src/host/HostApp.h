#pragma once

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/IniFile.h"

#include <map>
#include <string>
#include <vector>

namespace platform { class Ui; }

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

// The host application: its context, its profile (section "settings" holds
// the view colours), the utility library's answers and the main window's
// status bar through the front end's Ui.
//
// The host configuration is one INI file: section [host] gives the context
// (access_mode, device_code, card_status, host_dir, language and the six
// colours clrBk, clrWaveBk, clrWaveLine, clrGrid, clrText, clrCursor) and
// section [settings] is the profile.
class HostApp {
public:
    // Defaults, no configuration file: host folder = the user's home.
    HostApp();
    // Reads the file if it exists; a missing file gives the defaults.
    explicit HostApp(const std::string& configPath);

    HostAppContext& Context() { return m_context; }
    const HostAppContext& Context() const { return m_context; }

    // The configuration file ("" when none) and the folder the stand-in card
    // driver keeps its channel table in: beside the file, or the current
    // directory when there is no file.
    const std::string& ConfigPath() const { return m_configPath; }
    std::string ConfigDirectory() const;

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const;
    void WriteProfileInt(const std::string& section, const std::string& key, int value);
    bool SaveProfile() const;   // writes the configuration file back

    // Utility library, ordinal 150: nonzero selects the English interface.
    int InterfaceLanguage() const { return m_language; }
    void SetInterfaceLanguage(int language) { m_language = language; }

    // Icons of the host's resources, by number; null when the host has none.
    const platform::Bitmap* Icon(int id) const
    {
        auto it = m_icons.find(id);
        return it == m_icons.end() ? nullptr : &it->second;
    }
    void SetIcon(int id, platform::Bitmap icon) { m_icons[id] = std::move(icon); }

    // The main window, through the front end.
    void SetUi(platform::Ui* ui) { m_ui = ui; }
    platform::Ui* Ui() const { return m_ui; }
    void SetStatusPaneText(int pane, const std::string& text);

    // Applies "--device CODE" and the like from a command line; unknown
    // arguments are left for the caller. Returns false with a message on a bad value.
    bool ApplyFlag(const std::string& name, const std::string& value, std::string* error);

private:
    void ReadContext();

    HostAppContext m_context;
    platform::IniFile m_ini;
    std::string m_configPath;
    int m_language = 0;
    platform::Ui* m_ui = nullptr;
    std::map<int, platform::Bitmap> m_icons;
};

} // namespace host
