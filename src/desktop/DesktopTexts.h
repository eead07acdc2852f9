#pragma once

#include "host/OwnTexts.h"

// What the desktop writes to standard error before and beside its windows,
// in both interface languages ("{}": a value, host::Filled). The texts in
// its windows are in desktop/HostTexts.cpp.
enum class DesktopText {
    ConfigFolderNotMade,  // {} the folder, {} the system's reason
    ConfigNotWritten,     // {} the file, {} the system's reason
    SettingsNotKept,      // {} why
    ModuleWithoutWindow,  // {} the module's path
    NoPlatformPlugin,     // {} what QT_QPA_PLATFORM holds
    PlatformUnset,        // QT_QPA_PLATFORM not set
    SignalPipe,           // {} the system's reason
    SignalNotHandled,     // {} the signal, {} the system's reason
};

inline constexpr host::TextRow<DesktopText> kDesktopTexts[] = {
    {DesktopText::ConfigFolderNotMade, "不能建立文件夹 {}：{}", "cannot make the folder {}: {}"},
    {DesktopText::ConfigNotWritten, "不能写入 {}：{}", "cannot write {}: {}"},
    {DesktopText::SettingsNotKept, "{}；设置不会保存", "{}; settings are not kept"},
    {DesktopText::ModuleWithoutWindow, "分析模块 {} 没有提供分析窗口", "the analysis module {} offers no window"},
    {DesktopText::NoPlatformPlugin,
     "Qt 不能为显示启动平台插件（QT_QPA_PLATFORM={}）；在 Wayland 桌面上请安装 qt6-wayland，"
     "或把 QT_QPA_PLATFORM 设为上面列出的插件之一",
     "Qt could not start a platform plugin for the display (QT_QPA_PLATFORM={}); on a Wayland desktop install "
     "qt6-wayland, or set QT_QPA_PLATFORM to one of the plugins above"},
    {DesktopText::PlatformUnset, "未设置", "unset"},
    {DesktopText::SignalPipe, "不能建立信号管道：{}", "cannot make the signal pipe: {}"},
    {DesktopText::SignalNotHandled, "不能处理信号 {}：{}", "cannot handle {}: {}"},
};

inline std::string Said(DesktopText id, int language, std::initializer_list<std::string_view> values = {})
{
    return host::Filled(host::TextIn(kDesktopTexts, id, language), values);
}
