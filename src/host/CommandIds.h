#pragma once

// Command ids of the analysis window's menus and accelerators. The view
// handles some; the others go on to the host.
namespace cmd {

// "文件"
inline constexpr int kLoadRecord = 57601;      // "调入"
inline constexpr int kSaveRecord = 57603;      // "保存"
inline constexpr int kPrint = 57607;           // "打印"
inline constexpr int kPrintDirect = 57608;     // printing without the dialog; no menu item
inline constexpr int kPrintPreview = 57609;    // "打印预览"
inline constexpr int kPrintSetup = 57606;      // "打印设置"
inline constexpr int kSaveBitmap = 32793;      // "存位图"
inline constexpr int kCopyPicture = 32794;     // "图形复制"
inline constexpr int kLoadMainMenu = 32803;    // "调入主菜单"
inline constexpr int kExitToMainMenu = 32804;  // "返回主菜单"
inline constexpr int kExit = 57665;            // "退出"
// "选择"
inline constexpr int kSpectrogram = 32771;     // "语图分析"
inline constexpr int kReverbTime = 32772;      // "测混响时间"
// "查看"
inline constexpr int kToolbar = 59392;         // "工具栏"
inline constexpr int kStatusBar = 59393;       // "状态栏"
inline constexpr int kColourSet = 32777;       // "颜色设置"
// "窗口"
inline constexpr int kNewWindow = 57648;       // "新建窗口"
inline constexpr int kCascade = 57650;         // "层叠"
inline constexpr int kTile = 57651;            // "平铺"
inline constexpr int kArrangeIcons = 57649;    // "排列图标"
// top level
inline constexpr int kSetParameters = 32774;   // "设参数"
inline constexpr int kAnalysis = 32775;        // "进行分析"
// "帮助"
inline constexpr int kHelpTopics = 57667;      // "帮助主题"
inline constexpr int kAbout = 57664;           // "关于语图分析"

} // namespace cmd
