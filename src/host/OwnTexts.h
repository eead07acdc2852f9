#pragma once

#include <string_view>

// The texts of this system's own that the module and the command-line
// programs show, each in the two interface languages (0 Chinese, 1
// English), in one table by id. The desktop's own texts are in
// desktop/HostTexts.cpp; the module's resources keep their own two.
namespace host {

enum class OwnText {
    SpectrumHeader,       // the first line of "复制频谱数据": frequency, tab, level
    NoWindow,             // the module offers no analysis window
    WindowNotOpened,      // the analysis window could not be opened
    ScriptOutputLost,     // pel-cli: standard output failed, what the script showed is lost
    OutputLost,           // pel-live: standard output failed; the system's reason follows
};

struct OwnTextRow {
    OwnText id;
    std::string_view chinese;
    std::string_view english;
};

inline constexpr OwnTextRow kOwnTexts[] = {
    {OwnText::SpectrumHeader, "频率 (Hz)\t电平 (dB)", "frequency (Hz)\tlevel (dB)"},
    {OwnText::NoWindow, "分析模块没有提供分析窗口", "the analysis module offers no window"},
    {OwnText::WindowNotOpened, "分析窗口未能打开", "the analysis window could not be opened"},
    {OwnText::ScriptOutputLost, "标准输出写不进去：脚本显示的内容丢失了",
     "cannot write the standard output: what the script showed is lost"},
    {OwnText::OutputLost, "标准输出写不进去：", "cannot write the standard output: "},
};

// The languages there are; any other is refused where it is given.
inline constexpr int kChinese = 0;
inline constexpr int kEnglish = 1;
inline constexpr bool IsInterfaceLanguage(int language) { return language == kChinese || language == kEnglish; }

// The text in the language (English for any but Chinese).
constexpr std::string_view Text(OwnText id, int language)
{
    for (const OwnTextRow& row : kOwnTexts)
        if (row.id == id)
            return language == kChinese ? row.chinese : row.english;
    return {};
}

} // namespace host
