#pragma once

#include "platform/text/LanguageText.h"

// The texts of this system's own that the module and the command-line
// programs show, each in the two interface languages (0 Chinese, 1
// English), in tables by id: this one for what every program says, and one
// per front end for the rest (cli/render/RenderTexts.h, ...). The desktop's
// own texts are in desktop/HostTexts.cpp; the module's resources keep their
// own two, and the module's messages are Chinese in both languages, as the
// texts it is given are. The rows and their "{}" places: platform/text/LanguageText.h.
namespace host {

using platform::Filled;
using platform::IsInterfaceLanguage;
using platform::kChinese;
using platform::kEnglish;
using platform::TextIn;
using platform::TextRow;

enum class OwnText {
    SpectrumHeader,       // the first line of "复制频谱数据": frequency, tab, level
    NoWindow,             // the module offers no analysis window
    WindowNotOpened,      // the analysis window could not be opened
    ScriptOutputLost,     // pel-cli: standard output failed, what the script showed is lost
    OutputLost,           // pel-live: standard output failed; the system's reason follows
    UnknownOption,        // {} the option
    ValueMissing,         // {} the option
    SizeExpected,         // --size: {} the value
    NotHostOption,        // a flag HostApp does not take
    NotInteger,           // {} the value
    LanguageRefused,      // {} the value; said in both languages, as the one asked for is not there
    ScriptNotLast,        // pel-cli: {} the argument after which more follow
    ScriptUnreadable,     // pel-cli: {} the script's name
    SecondsExpected,      // pel-live --seconds: {} the value
    NoDisplay,            // pel: {} pel-cli's path, {} pel-live's
    NothingToAcquire,     // pel-live: {} the device code
    ModuleUnplaced,       // {} the module's file
    ModuleNotThere,       // {} the module's file, {} the installed folder
    ModuleNotLoaded,      // {} the module's path, {} the loader's reason
    ModuleWithoutInit,    // {} the module's path, {} the export, {} the loader's reason
};

using OwnTextRow = TextRow<OwnText>;

inline constexpr OwnTextRow kOwnTexts[] = {
    {OwnText::SpectrumHeader, "频率 (Hz)\t电平 (dB)", "frequency (Hz)\tlevel (dB)"},
    {OwnText::NoWindow, "分析模块没有提供分析窗口", "the analysis module offers no window"},
    {OwnText::WindowNotOpened, "分析窗口未能打开", "the analysis window could not be opened"},
    {OwnText::ScriptOutputLost, "标准输出写不进去：脚本显示的内容丢失了",
     "cannot write the standard output: what the script showed is lost"},
    {OwnText::OutputLost, "标准输出写不进去：", "cannot write the standard output: "},
    {OwnText::UnknownOption, "未知选项：{}", "unknown option: {}"},
    {OwnText::ValueMissing, "{}：缺少值", "{}: a value is missing"},
    {OwnText::SizeExpected, "--size：应为 宽x高，例如 620x507：{}", "--size: expected WIDTHxHEIGHT, e.g. 620x507: {}"},
    {OwnText::NotHostOption, "不是主机选项", "not a host option"},
    {OwnText::NotInteger, "不是整数：{}", "not an integer: {}"},
    {OwnText::LanguageRefused, "只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): {}",
     "只能是 0（中文）或 1（英文）; expected 0 (Chinese) or 1 (English): {}"},
    {OwnText::ScriptNotLast, "脚本必须是最后一个参数：{}", "the script must be the last argument: {}"},
    {OwnText::ScriptUnreadable, "不能读取脚本 {}", "cannot read the script {}"},
    {OwnText::SecondsExpected, "--seconds：应为整秒数，0 或更多：{}", "--seconds: expected whole seconds, 0 or more: {}"},
    {OwnText::NoDisplay,
     "没有显示（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；无界面使用请运行 {}（脚本和图片）或 {}（以文字显示实时分析）",
     "no display (DISPLAY and WAYLAND_DISPLAY are not set); for headless use run {} (scripts and pictures) or {} "
     "(a live run as text)"},
    {OwnText::NothingToAcquire, "设备 {}：没有可采集的信号", "device {}: nothing to acquire"},
    {OwnText::ModuleUnplaced, "分析模块 {} 没有找到：读不出程序自己所在的位置",
     "the analysis module {} was not found: the program's own place cannot be read"},
    {OwnText::ModuleNotThere, "分析模块 {} 既不在程序旁边，也不在 {} 中",
     "the analysis module {} is neither beside the program nor in {}"},
    {OwnText::ModuleNotLoaded, "不能载入分析模块 {}：{}", "cannot load the analysis module {}: {}"},
    {OwnText::ModuleWithoutInit, "分析模块 {} 没有 {}：{}", "the analysis module {} has no {}: {}"},
};

constexpr std::string_view Text(OwnText id, int language) { return TextIn(kOwnTexts, id, language); }

inline std::string Said(OwnText id, int language, std::initializer_list<std::string_view> values = {})
{
    return Filled(Text(id, language), values);
}

} // namespace host
