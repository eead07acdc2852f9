#pragma once

#include "host/HostApplication.h"
#include "platform/files/IniFile.h"
#include "platform/window/DocTemplate.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The host application: its context, its profile (section "settings" holds
// the view colours), the utility library's answers and the main window's
// status bar through the front end's Ui.
//
// The host configuration is one INI file: section [host] gives the context
// (access_mode, device_code, card_status, host_dir, language and the six
// colours clrBk, clrWaveBk, clrWaveLine, clrGrid, clrText, clrCursor), and
// the audio server's source and sink for the sound card and the loudspeaker
// (sound_source, sound_sink; empty or missing: the server's defaults); section
// [settings] is the profile.
class HostApp : public HostApplication {
public:
    // Defaults, no configuration file: host folder = the user's home.
    HostApp();
    // Reads the file if it exists; a missing file gives the defaults.
    explicit HostApp(const std::string& configPath);
    // Stops being the current application.
    ~HostApp() override;

    HostAppContext& Context() override { return m_context; }
    const HostAppContext& Context() const { return m_context; }

    // The configuration file ("" when none) and the folder the stand-in card
    // driver keeps its channel table in: beside the file, or the current
    // directory when there is no file.
    const std::string& ConfigPath() const { return m_configPath; }
    std::string ConfigDirectory() const;

    int GetProfileInt(const std::string& section, const std::string& key,
                      int defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value);
    // Writes the configuration file back, unless it is to be kept as it is
    // (KeptFile.h): read-only, or there but unreadable when it was read.
    platform::Rewritten SaveProfile() const;

    // Utility library, ordinal 150: nonzero selects the English interface.
    int InterfaceLanguage() const override { return m_language; }
    void SetInterfaceLanguage(int language) { m_language = language; }
    // Utility library, ordinal 128: the eight picture colours through the
    // front end's colour dialog, labelled in the interface language. What
    // the user changed is written to the profile and the configuration file.
    void RunColourSettings() override;

    // Icons of the host's resources, by number; null when the host has none.
    const platform::Bitmap* Icon(int id) const override
    {
        auto it = m_icons.find(id);
        return it == m_icons.end() ? nullptr : &it->second;
    }
    void SetIcon(int id, platform::Bitmap icon) { m_icons[id] = std::move(icon); }

    // The main window, through the front end. The first one hears why the
    // configuration file could not be read, if it could not.
    void SetUi(platform::Ui* ui);
    platform::Ui* GetUi() const override { return m_ui; }
    void SetStatusPaneText(int pane, const std::string& text) override;

    // Templates the module added; the host owns them.
    void AddDocTemplate(platform::DocTemplate* docTemplate) override;
    const std::vector<std::unique_ptr<platform::DocTemplate>>& DocTemplates() const
    {
        return m_templates;
    }

    // The devices the module calls: the simulated card with its channel
    // table in ConfigDirectory() and the simulated kit, made when first
    // asked for, unless others were set (tests set fakes).
    void SetDevices(drivers::CardDriver* driver, drivers::HardwareKit* kit)
    {
        m_driver = driver;
        m_kit = kit;
    }
    drivers::CardDriver& CardDriver() override;
    drivers::HardwareKit& HardwareKit() override;

    // Applies "--device CODE", "--sound-source NAME" and the like from a command line; unknown
    // arguments are left for the caller. Returns false with a message on a bad value.
    bool ApplyFlag(const std::string& name, const std::string& value, std::string* error);

private:
    void ReadContext();

    HostAppContext m_context;
    platform::IniFile m_ini;
    std::string m_configPath;
    std::string m_configNotice;   // for the first Ui
    int m_language = 0;
    std::string m_soundSource;
    std::string m_soundSink;
    platform::Ui* m_ui = nullptr;
    std::map<int, platform::Bitmap> m_icons;
    std::vector<std::unique_ptr<platform::DocTemplate>> m_templates;
    drivers::CardDriver* m_driver = nullptr;
    drivers::HardwareKit* m_kit = nullptr;
    std::unique_ptr<drivers::CardDriver> m_ownDriver;
    std::unique_ptr<drivers::HardwareKit> m_ownKit;
};

} // namespace host
