// The resources the loaded module brings: the menu bars of both languages,
// the accelerators, the status-bar prompts, the icons and the dialog.

#include "LoadedModule.h"

#include "platform/window/Resources.h"

#include <string>
#include <vector>

namespace {

using Kind = platform::MenuItem::Kind;

// A popup's items as "id text", separators as "-".
std::vector<std::string> Items(const platform::MenuItem& popup)
{
    std::vector<std::string> out;
    // The text keeps its tab and shortcut hint, so one string such as "57603 保存(&S)\tCtrl+S"
    // checks the id, the label and the hint together.
    for (const platform::MenuItem& item : popup.items)
        out.push_back(item.kind == Kind::Separator ? "-" : std::to_string(item.id) + " " + item.text);
    return out;
}

// Lists the entries of a menu bar. A popup shows its text alone and a direct command has its id in
// front, so an entry that changed from one kind to the other would fail the comparison even with
// the same label.
std::vector<std::string> TopLevel(const platform::Menu& menu)
{
    std::vector<std::string> out;
    for (const platform::MenuItem& item : menu)
        out.push_back(item.kind == Kind::Popup ? item.text : std::to_string(item.id) + " " + item.text);
    return out;
}

// Loads the module anew for each test, since the resources can be found only while it is loaded.
class Resources : public LoadedModule {
protected:
    void SetUp() override { Load(); }
};

TEST_F(Resources, ChineseMenuBar)
{
    const platform::Menu* menu = platform::FindMenu(903);
    // Asserted rather than expected, because the pointer is dereferenced right after and the test
    // has to stop on null.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TopLevel(*menu), (std::vector<std::string>{"文件(&F)", "选择(&C)", "查看(&V)", "窗口(&W)",
                                                         "32774 设参数(&P)", "32775 进行分析(&O)",
                                                         "帮助(&H)"}));
    EXPECT_EQ(Items((*menu)[0]),
              (std::vector<std::string>{"57601 调入(&O)...\tCtrl+O", "57603 保存(&S)\tCtrl+S", "-",
                                        "57607 打印(&P)...\tCtrl+P", "57609 打印预览(&V)",
                                        "57606 打印设置(&R)...", "-", "32793 存位图(&B)\tCtrl+B",
                                        "32794 图形复制(&D)\tCtrl+C", "-",
                                        "32803 调入主菜单(&L)\tCtrl+L", "32804 返回主菜单(&M)\tCtrl+M",
                                        "57665 退出(&X)"}));
    EXPECT_EQ(Items((*menu)[1]), (std::vector<std::string>{"32771 语图分析(&Y)", "32772 测混响时间(&R)"}));
    EXPECT_EQ(Items((*menu)[2]),
              (std::vector<std::string>{"59392 工具栏(&T)", "59393 状态栏(&S)", "32777 颜色设置(&C)"}));
    EXPECT_EQ(Items((*menu)[3]), (std::vector<std::string>{"57648 新建窗口(&N)", "57650 层叠(&C)",
                                                          "57651 平铺(&T)", "57649 排列图标(&A)"}));
    // Entries 4 and 5 of the bar are direct commands without items, so the next popup after 3 is
    // 6.
    EXPECT_EQ(Items((*menu)[6]),
              (std::vector<std::string>{"57667 帮助主题(&H)", "-", "57664 关于语图分析(&A)..."}));
}

TEST_F(Resources, EnglishMenuBar)
{
    // The English bar is found although the fixture loads with kChinese: both menus are registered
    // whatever the language.
    const platform::Menu* menu = platform::FindMenu(904);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TopLevel(*menu), (std::vector<std::string>{"File(&F)", "Choose(&C)", "View(&V)", "Window(&W)",
                                                         "32774 Set parameter(&P)", "32775 Analysis(&O)",
                                                         "Help(&H)"}));
    // The ids and their order are the same as in the Chinese bar and just the texts differ, so one
    // set of command handlers can serve both. An item added to one bar belongs in the other too.
    EXPECT_EQ(Items((*menu)[0]),
              (std::vector<std::string>{"57601 Load(&O)...\tCtrl+O", "57603 Save(&S)\tCtrl+S", "-",
                                        "57607 Print(&P)...\tCtrl+P", "57609 Print preview(&V)",
                                        "57606 Print set(&R)...", "-", "32793 Save bitmap(&B)\tCtrl+B",
                                        "32794 Copy graph(&D)\tCtrl+C", "-",
                                        "32803 Load main menu(&L)\tCtrl+L",
                                        "32804 Exit to main menu(&M)\tCtrl+M", "57665 Exit(&X)"}));
    EXPECT_EQ(Items((*menu)[1]), (std::vector<std::string>{"32771 Sound bitmap analysis(&Y)",
                                                          "32772 Measure reverberating time(&R)"}));
    EXPECT_EQ(Items((*menu)[2]),
              (std::vector<std::string>{"59392 Toolbar(&T)", "59393 Statusbar(&S)", "32777 Color Set(&C)"}));
    EXPECT_EQ(Items((*menu)[3]), (std::vector<std::string>{"57648 Create new window(&N)", "57650 Cascade(&C)",
                                                          "57651 Tile(&T)", "57649 Arrange icon(&A)"}));
    EXPECT_EQ(Items((*menu)[6]),
              (std::vector<std::string>{"57667 Help topic(&H)", "-", "57664 About sound(&A)..."}));
}

TEST_F(Resources, OnlyTheChineseInterfaceHasAccelerators)
{
    const std::vector<platform::Accelerator>* chinese = platform::FindAccelerators(903);
    ASSERT_NE(chinese, nullptr);
    std::vector<std::string> keys;
    // Anything but exactly Ctrl is written as "?+", so an added Shift or a missing modifier shows
    // up in the comparison. The key code is printed as a character, which suits the letters used
    // here.
    for (const platform::Accelerator& a : *chinese)
        keys.push_back(std::string(a.modifiers == platform::kModControl ? "Ctrl+" : "?+")
                       + static_cast<char>(a.key) + " " + std::to_string(a.command));
    // The command ids are those of the File menu items showing the same keys, for example 32793
    // with Ctrl+B.
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+B 32793", "Ctrl+C 32794", "Ctrl+L 32803",
                                              "Ctrl+M 32804"}));
    // A missing table is reported as null, not as an empty list, so callers have to test the
    // pointer.
    EXPECT_EQ(platform::FindAccelerators(904), nullptr);
}

TEST_F(Resources, StatusPromptsKeepTheirSlashN)
{
    ASSERT_NE(platform::FindString(32771), nullptr);
    // Here the slash and the n are two ordinary characters, while the prompt for 57664 below holds
    // a real line break. Each must come through unchanged, so neither form may be converted to the
    // other.
    EXPECT_EQ(*platform::FindString(32771), "语图分析/n语图分析");
    ASSERT_NE(platform::FindString(57664), nullptr);
    EXPECT_EQ(*platform::FindString(57664), "Disply program information, version and copyright\nAbout");
    // A command can be in the menu without having a prompt: 57601 is the first File item, yet its
    // lookup gives null.
    EXPECT_EQ(platform::FindString(57601), nullptr);
}

TEST_F(Resources, IconsAndTheParameterDialog)
{
    // 903 and 904 are also the ids of the two document templates. The id is streamed into each
    // check, so a failure tells which icon is at fault.
    for (int id : {903, 904, 143}) {
        const platform::Bitmap* icon = platform::FindIcon(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->Width(), 32) << id;
    }
    const platform::DialogTemplate* dialog = platform::FindDialog(25001);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "输入参数");
    // The box starts at 0,0, so 235 and 183 are also its width and height.
    EXPECT_EQ(dialog->box, (platform::Rect{0, 0, 235, 183}));
    ASSERT_NE(dialog->Find(712), nullptr);
    // The control is hidden but still starts a group, so both flags must survive loading
    // independently.
    EXPECT_FALSE(dialog->Find(712)->visible);
    EXPECT_TRUE(dialog->Find(712)->groupStart);
}

// Uses its own loader instead of the fixture, whose loader lives until the test is over. Here the
// module has to be unloaded midway so that the lookup can be repeated afterwards.
TEST(ResourcesAfterUnload, AreGoneWithTheModule)
{
    {
        TempCurrentDir dir;
        host::ModuleLoader loader;
        host::HostApp host;
        platform::SetCurrentApp(&host);
        std::string error;
        ASSERT_TRUE(loader.Load(PEL_MODULE_PATH, host::kChinese, &error)) << error;
        // Finding the menu first proves that the null below comes from unloading and not from a
        // menu that was never registered.
        EXPECT_NE(platform::FindMenu(903), nullptr);
    }
    // The loader was destroyed at the end of the block, after the host, and took the menu out of
    // the lookup. Code that looks up a resource after that must be ready for null.
    EXPECT_EQ(platform::FindMenu(903), nullptr);
}

} // namespace
