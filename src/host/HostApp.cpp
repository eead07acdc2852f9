/*
 * Keeps one host run's settings, devices and front-end link. The constructor loads the INI file
 * into m_ini, and ReadContext copies section [host] into the context and members; ApplyFlag can
 * then override some of those from the command line. Section [settings] stays in m_ini, where
 * GetProfileInt finds it, so colours accepted in RunColourSettings are readable at once and reach
 * the file through SaveProfile. m_ui may be null, and the card and kit are made on first request.
 */
#include "host/HostApp.h"
#include "host/OwnTexts.h"

#include "host/ColorKeys.h"
#include "host/HostIcon.h"

#include "drivers/SimulatedCard.h"
#include "drivers/SimulatedKit.h"
#include "platform/audio/SoundDevices.h"
#include "platform/files/Files.h"
#include "platform/text/NumberText.h"
#include "platform/window/ModuleMessage.h"
#include "platform/window/Ui.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr const char* kHostSection = "host";

// Profile keys of the six initial colours, in the order of HostAppContext::colors.
constexpr const char* kColorKeys[6] = {"clrBk",   "clrWaveBk", "clrWaveLine",
                                       "clrGrid", "clrText",   "clrCursor"};

} // namespace

HostApp::HostApp()
{
    m_context.hostDir = platform::HomeDirectory();
    SetIcon(kApplicationIconId, MakeApplicationIcon());
}

HostApp::HostApp(const std::string& configPath)
    : HostApp()
{
    if (configPath.empty())
        return;
    // Absolute, so that the module changing the current directory does not
    // move the file or the channel table kept beside it.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(configPath, ec);
    m_configPath = ec ? configPath : absolute.lexically_normal().string();
    // A missing file passes silently with the defaults. An unreadable one leaves a notice, which
    // has to wait for SetUi because no front end is attached during construction.
    if (m_ini.Load(m_configPath))
        ReadContext();
    else if (m_ini.LoadedFile().state == platform::KeptState::Unreadable)
        m_configNotice = "主机配置文件 " + m_configPath + " 不能读取（" + m_ini.LoadedFile().reason
            + "），用缺省设置，该文件保持原样。";
}

// Members are destroyed in reverse order of declaration, which would free m_ownKit and m_ownDriver
// before m_templates; clearing the templates here keeps the devices alive until they are gone.
HostApp::~HostApp()
{
    if (platform::CurrentApp() == this)
        platform::SetCurrentApp(nullptr);
    // The templates' windows are closed by now; the devices go last.
    m_templates.clear();
}

// Each read passes the present value as its default, so a missing key leaves the field as it was:
// without host_dir, the home folder set by the default constructor stays.
void HostApp::ReadContext()
{
    m_context.accessMode = m_ini.GetInt(kHostSection, "access_mode", m_context.accessMode);
    m_context.deviceCode = m_ini.GetInt(kHostSection, "device_code", m_context.deviceCode);
    m_context.cardStatus = m_ini.GetInt(kHostSection, "card_status", m_context.cardStatus);
    if (auto dir = m_ini.Get(kHostSection, "host_dir"))
        m_context.hostDir = *dir;
    m_language = m_ini.GetInt(kHostSection, "language", m_language);
    m_soundSource = m_ini.Get(kHostSection, "sound_source").value_or(m_soundSource);
    m_soundSink = m_ini.Get(kHostSection, "sound_sink").value_or(m_soundSink);
    platform::audio::SetSoundDevices(m_soundSource, m_soundSink);
    // These are the initial colours from [host]. RunColourSettings works on [settings], so the
    // same key name can hold different values in the two sections.
    for (int i = 0; i < 6; ++i) {
        const int defaultColor = static_cast<int>(m_context.colors[i]);
        m_context.colors[i] =
            static_cast<platform::ColorRef>(m_ini.GetInt(kHostSection, kColorKeys[i], defaultColor));
    }
}

// For /home/u/pel.ini this gives /home/u. An empty path or a bare file name has no parent, hence
// the fallback.
std::string HostApp::ConfigDirectory() const
{
    const std::string dir = std::filesystem::path(m_configPath).parent_path().string();
    return dir.empty() ? platform::CurrentDirectory() : dir;
}

int HostApp::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    return m_ini.GetInt(section, key, defaultValue);
}

// Changes m_ini and leaves writing the file to SaveProfile.
void HostApp::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_ini.SetInt(section, key, value);
}

platform::Rewritten HostApp::SaveProfile() const
{
    using Outcome = platform::Rewritten::Outcome;
    if (m_configPath.empty())
        return {Outcome::Failed, "没有配置文件"};
    // What was not read cannot be written back.
    if (m_ini.LoadedFile().state == platform::KeptState::Unreadable)
        return {Outcome::KeptUnreadable, m_ini.LoadedFile().reason};
    return m_ini.Save(m_configPath);
}

void HostApp::RunColourSettings()
{
    if (!m_ui)
        return;
    std::vector<platform::ColourSetting> settings;
    for (const ColourKey& k : kColourKeys) {
        const int stored = GetProfileInt(kSettingsSection, k.key, static_cast<int>(k.fallback));
        settings.push_back({k.key, m_language ? k.englishLabel : k.chineseLabel,
                            static_cast<platform::ColorRef>(stored)});
    }
    // EditColours works on settings itself, so this copy is what tells edited colours from
    // untouched ones.
    const std::vector<platform::ColourSetting> shown = settings;
    if (!m_ui->EditColours(settings))
        return;

    bool changed = false;
    for (std::size_t i = 0; i < settings.size() && i < shown.size(); ++i) {
        // Drops the top byte, keeping the stored value within the six digits printed below.
        const platform::ColorRef colour = settings[i].colour & 0xFFFFFF;
        if (colour == shown[i].colour)
            continue;
        // Hexadecimal, as 0x00BBGGRR reads best in the file.
        char text[16];
        // Pure green, 0x00FF00, is written as 0x00FF00 with its leading zeros; eight characters
        // and the terminator fit the buffer.
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
        m_ini.Set(kSettingsSection, shown[i].key, text);
        changed = true;
    }
    // Without a configuration file the new colours are already in m_ini and there is nothing to
    // save.
    if (!changed || m_configPath.empty())
        return;
    // A file pinned read-only keeps its colours without a word; the new
    // ones last while the program runs.
    const platform::Rewritten saved = SaveProfile();
    if (!saved && saved.outcome != platform::Rewritten::Outcome::KeptReadOnly)
        platform::ShowMessage(m_ui, "颜色设置未能写入 " + m_configPath + "（" + saved.reason + "）");
}

// The exchange empties the notice as it is shown, so a later Ui does not repeat it; a null ui
// leaves it waiting.
void HostApp::SetUi(platform::Ui* ui)
{
    m_ui = ui;
    if (m_ui && !m_configNotice.empty())
        platform::ShowMessage(m_ui, std::exchange(m_configNotice, std::string()));
}

void HostApp::SetStatusPaneText(int pane, const std::string& text)
{
    if (m_ui)
        m_ui->SetStatusPaneText(pane, text);
}

drivers::CardDriver& HostApp::CardDriver()
{
    if (!m_driver) {
        auto card = std::make_unique<drivers::SimulatedCard>(ConfigDirectory(),
                                                             drivers::SimulatedCard::Loudspeaker::Play);
        card->SetCallLogging(false);
        // The handler reads m_ui when a notice arrives, so it reaches the front end attached at
        // that moment, not the one present when the card was made.
        card->SetNoticeHandler([this](const std::string& text) {
            platform::ShowMessage(m_ui, text);
        });
        // The plain pointer must be taken before the move, which leaves card empty.
        m_driver = card.get();
        m_ownDriver = std::move(card);
    }
    return *m_driver;
}

drivers::HardwareKit& HostApp::HardwareKit()
{
    if (!m_kit) {
        m_ownKit = std::make_unique<drivers::SimulatedKit>();
        m_kit = m_ownKit.get();
    }
    return *m_kit;
}

void HostApp::AddDocTemplate(platform::DocTemplate* docTemplate)
{
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

// A refused value changes nothing, since the target is written only after every check. error may
// be null when the caller wants just the result.
bool HostApp::ApplyFlag(const std::string& name, const std::string& value, std::string* error)
{
    auto fail = [&](const std::string& message) {
        if (error)
            *error = name + ": " + message;
        return false;
    };
    if (name == "--host-dir") {
        m_context.hostDir = value;
        return true;
    }
    // Both names are handed over together, so setting one keeps the other as the file or an
    // earlier flag left it.
    if (name == "--sound-source" || name == "--sound-sink") {
        (name == "--sound-source" ? m_soundSource : m_soundSink) = value;
        platform::audio::SetSoundDevices(m_soundSource, m_soundSink);
        return true;
    }
    int* target = nullptr;
    if (name == "--device")
        target = &m_context.deviceCode;
    else if (name == "--card-status")
        target = &m_context.cardStatus;
    else if (name == "--access-mode")
        target = &m_context.accessMode;
    else if (name == "--language")
        target = &m_language;
    else
        return fail(Said(OwnText::NotHostOption, m_language));
    const std::optional<int> parsed = platform::ParseInt(value, platform::kFlagInteger);
    if (!parsed)
        return fail(Said(OwnText::NotInteger, m_language, {value}));
    // Only the language has a restricted range here; the other three targets accept whatever
    // integer ParseInt does.
    if (target == &m_language && !IsInterfaceLanguage(*parsed))
        return fail(Said(OwnText::LanguageRefused, m_language, {value}));
    *target = *parsed;
    return true;
}

} // namespace host
