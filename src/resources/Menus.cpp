// The analysis window's menu bar in both languages, and its accelerators.
// Both menus carry the same ids in the same places; one table gives both texts.

#include "host/CommandIds.h"
#include "resources/ModuleResources.h"

#include <vector>

namespace resources {

namespace {

using platform::Menu;
using platform::MenuItem;

// One menu line in both languages. What follows the tab in a text is the shortcut as shown to the
// user; the key itself works through the accelerator table, not through this text.
struct Entry {
    int id;               // 0: separator
    const char* chinese;
    const char* english;
};

// A null chinese title marks a command that stands directly on the bar. BuildMenu tests that
// pointer alone, so both titles must be null or both set.
struct Popup {
    const char* chinese;
    const char* english;
    std::vector<Entry> entries;
};

constexpr Entry kSeparator{0, "", ""};

// A top-level command is a popup with one entry and no title.
const std::vector<Popup>& MenuBar()
{
    // Built on the first call and shared by both languages afterwards, so an entry added here
    // appears in both menus at the same place.
    static const std::vector<Popup> bar = {
        {"文件(&F)", "File(&F)", {
            {cmd::kLoadRecord, "调入(&O)...\tCtrl+O", "Load(&O)...\tCtrl+O"},
            {cmd::kSaveRecord, "保存(&S)\tCtrl+S", "Save(&S)\tCtrl+S"},
            kSeparator,
            {cmd::kPrint, "打印(&P)...\tCtrl+P", "Print(&P)...\tCtrl+P"},
            {cmd::kPrintPreview, "打印预览(&V)", "Print preview(&V)"},
            {cmd::kPrintSetup, "打印设置(&R)...", "Print set(&R)..."},
            kSeparator,
            {cmd::kSaveBitmap, "存位图(&B)\tCtrl+B", "Save bitmap(&B)\tCtrl+B"},
            {cmd::kCopyPicture, "图形复制(&D)\tCtrl+C", "Copy graph(&D)\tCtrl+C"},
            kSeparator,
            {cmd::kLoadMainMenu, "调入主菜单(&L)\tCtrl+L", "Load main menu(&L)\tCtrl+L"},
            {cmd::kExitToMainMenu, "返回主菜单(&M)\tCtrl+M", "Exit to main menu(&M)\tCtrl+M"},
            {cmd::kExit, "退出(&X)", "Exit(&X)"},
        }},
        {"选择(&C)", "Choose(&C)", {
            {cmd::kSpectrogram, "语图分析(&Y)", "Sound bitmap analysis(&Y)"},
            {cmd::kReverbTime, "测混响时间(&R)", "Measure reverberating time(&R)"},
        }},
        {"查看(&V)", "View(&V)", {
            {cmd::kToolbar, "工具栏(&T)", "Toolbar(&T)"},
            {cmd::kStatusBar, "状态栏(&S)", "Statusbar(&S)"},
            {cmd::kColourSet, "颜色设置(&C)", "Color Set(&C)"},
        }},
        {"窗口(&W)", "Window(&W)", {
            {cmd::kNewWindow, "新建窗口(&N)", "Create new window(&N)"},
            {cmd::kCascade, "层叠(&C)", "Cascade(&C)"},
            {cmd::kTile, "平铺(&T)", "Tile(&T)"},
            {cmd::kArrangeIcons, "排列图标(&A)", "Arrange icon(&A)"},
        }},
        {nullptr, nullptr, {{cmd::kSetParameters, "设参数(&P)", "Set parameter(&P)"}}},
        {nullptr, nullptr, {{cmd::kAnalysis, "进行分析(&O)", "Analysis(&O)"}}},
        {"帮助(&H)", "Help(&H)", {
            {cmd::kHelpTopics, "帮助主题(&H)", "Help topic(&H)"},
            kSeparator,
            {cmd::kAbout, "关于语图分析(&A)...", "About sound(&A)..."},
        }},
    };
    return bar;
}

// A separator drops its texts and carries id 0. A command takes the text of the chosen language;
// its list of sub-items stays empty.
MenuItem Item(const Entry& e, bool english)
{
    if (e.id == 0)
        return {MenuItem::Kind::Separator, 0, {}, {}};
    return {MenuItem::Kind::Command, e.id, english ? e.english : e.chinese, {}};
}

// Walks the table once in order, so the bar keeps the table's sequence. Its seven rows become five
// popups and two plain commands, the latter for setting parameters and for the analysis.
Menu BuildMenu(bool english)
{
    Menu menu;
    for (const Popup& popup : MenuBar()) {
        if (!popup.chinese) {
            // Takes the first entry and ignores others. The row must have at least one, since
            // front() on an empty vector is undefined.
            menu.push_back(Item(popup.entries.front(), english));
            continue;
        }
        MenuItem item{MenuItem::Kind::Popup, 0, english ? popup.english : popup.chinese, {}};
        for (const Entry& e : popup.entries)
            item.items.push_back(Item(e, english));
        // The item is not used again in this pass, so its whole list of entries is moved instead
        // of copied.
        menu.push_back(std::move(item));
    }
    return menu;
}

} // namespace

Menu ChineseMenu() { return BuildMenu(false); }
Menu EnglishMenu() { return BuildMenu(true); }

// The English interface has no accelerator table of the module.
std::vector<platform::Accelerator> ChineseAccelerators()
{
    using platform::kModControl;
    // The letters repeat the shortcuts in the menu texts, such as Ctrl+B for saving the bitmap. A
    // changed key has to be changed in both places.
    return {{'B', kModControl, cmd::kSaveBitmap}, {'C', kModControl, cmd::kCopyPicture},
            {'L', kModControl, cmd::kLoadMainMenu}, {'M', kModControl, cmd::kExitToMainMenu}};
}

// "/n" in the first two is a slash and the letter n, as the table has it.
std::map<int, std::string> StatusPrompts()
{
    // Keyed by command id alone, so one set of prompts serves both interfaces. Commands such as
    // kPrint and kExit have no entry here.
    return {
        {cmd::kSpectrogram, "语图分析/n语图分析"},
        {cmd::kReverbTime, "测量混响时间/n测量混响时间"},
        {cmd::kSetParameters, "Set parameter\nSet parameter"},
        {cmd::kAnalysis, "Sound bitmap analysis\nSound bitmap analysis"},
        {cmd::kColourSet, "Set graph color\nSet color"},
        {cmd::kAbout, "Disply program information, version and copyright\nAbout"},
        {cmd::kHelpTopics, "List help topic\nHelp topic"},
        {cmd::kToolbar, "Display or hide toolbar\nDisplay or hide toolbar"},
        {cmd::kStatusBar, "Display or hide statusbar\nDisplay or hide statusbar"},
    };
}

} // namespace resources
