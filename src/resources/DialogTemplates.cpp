// The parameter dialog "输入参数" in dialog units, in template order, which
// is also the tab order.

#include "resources/ModuleResources.h"
#include "resources/ParameterDialogIds.h"

namespace resources {

namespace {

using Kind = platform::DialogItem::Kind;

// x, y, width, height as the template gives them.
platform::Rect Box(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }

// Fills the fields that the kinds have in common. Visibility, group start and icon id keep the
// defaults of DialogItem, so a caller that needs another value sets it on the returned item. An id
// of -1 marks labels, the group box and the icon, which have no name in ctl.
platform::DialogItem Control(Kind kind, int id, const char* text, platform::Rect box,
                             std::vector<std::string> items = {})
{
    platform::DialogItem item;
    item.kind = kind;
    item.id = id;
    item.text = text;
    item.box = box;
    item.items = std::move(items);
    // Every edit, list, check box and push button is a tab stop; radio buttons are not.
    item.tabStop = kind == Kind::Edit || kind == Kind::DropDownList || kind == Kind::DropDownCombo
        || kind == Kind::CheckBox || kind == Kind::PushButton;
    return item;
}

// Works on its own copy and returns it, so it can wrap a Control call inside the item list. The
// hidden control keeps its id and its place in the order.
platform::DialogItem Hidden(platform::DialogItem item)
{
    item.visible = false;
    return item;
}

// Both ends are included: Numbers(1, 32) gives "1" to "32", so the entry at index 0 reads "1".
// With from above to the list is empty.
std::vector<std::string> Numbers(int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::to_string(i));
    return out;
}

} // namespace

platform::DialogTemplate ParameterDialogTemplate()
{
    platform::DialogTemplate t;
    t.caption = "输入参数";
    t.fontName = "Tahoma";
    t.pointSize = 9;
    t.box = Box(0, 0, 235, 183);

    // The icon and the DC button are built ahead of the list because each needs a field that
    // Control has no argument for. Box turns the icon's size into corners: 211, 156, 20, 20
    // becomes 211, 156, 231, 176, inside the 235 by 183 dialog.
    platform::DialogItem icon = Control(Kind::Icon, -1, "", Box(211, 156, 20, 20));
    icon.iconId = kParameterIcon;
    platform::DialogItem dc =
        Hidden(Control(Kind::RadioButton, ctl::kDc, "DC", Box(24, 99, 24, 10)));
    // The AC button follows directly in the list without a group start of its own, which puts both
    // in one group. Keep the two next to each other.
    dc.groupStart = true;

    // Moving an entry changes the tab order. The height of a drop-down list includes its opened
    // part, which is why the gain list, at y 88 with height 186, ends at 274, far below the
    // dialog's own 183.
    t.items = {
        Control(Kind::PushButton, ctl::kFinish, "完成", Box(31, 160, 50, 14)),
        Control(Kind::PushButton, ctl::kUndo, "撤消", Box(109, 160, 50, 14)),
        Control(Kind::Label, -1, "从(dB)", Box(133, 70, 27, 14)),
        Control(Kind::Label, -1, "到(dB)", Box(133, 92, 26, 14)),
        Control(Kind::Label, -1, "采样通道", Box(19, 73, 36, 12)),
        Control(Kind::Label, -1, "标定值(mv/μPa)", Box(19, 123, 60, 10)),
        Control(Kind::Label, -1, "程控倍数", Box(19, 88, 36, 10)),
        Control(Kind::GroupBox, -1, "显示范围", Box(121, 55, 98, 55)),
        Control(Kind::CheckBox, ctl::kShowTime, "显示时域", Box(167, 111, 47, 12)),
        Control(Kind::DropDownList, ctl::kGain, "", Box(74, 88, 29, 186), {"1", "2", "4", "8", "16"}),
        Control(Kind::DropDownList, ctl::kChannel, "", Box(74, 72, 29, 196), Numbers(1, 32)),
        Control(Kind::DropDownList, ctl::kRate, "", Box(74, 56, 36, 180),
                {"50000", "40000", "25000", "20000", "10000"}),
        Control(Kind::Label, -1, "采样频率(Hz)", Box(19, 58, 51, 12)),
        Control(Kind::Edit, ctl::kCalibration, "", Box(82, 122, 61, 13)),
        Control(Kind::Edit, ctl::kRangeFrom, "", Box(165, 68, 42, 14)),
        Control(Kind::Edit, ctl::kRangeTo, "", Box(164, 91, 43, 13)),
        icon,
        Control(Kind::Label, -1, "选择显示方式", Box(19, 139, 53, 10)),
        Control(Kind::DropDownList, ctl::kColourMode, "", Box(82, 139, 76, 149),
                {"黑白(灰度)", "白_青_蓝_黑", "白_青_绿_黑", "白_粉红_蓝_黑", "白_粉红_红_黑",
                 "白_黄_红_黑", "白_黄_绿_黑"}),
        Control(Kind::Edit, ctl::kDataPath, "", Box(58, 35, 79, 13)),
        Control(Kind::Label, -1, "数据路径", Box(20, 37, 35, 11)),
        Control(Kind::Edit, ctl::kTestName, "", Box(58, 14, 47, 13)),
        Control(Kind::Edit, ctl::kPointNo, "", Box(176, 36, 42, 14)),
        Control(Kind::Label, -1, "文件名", Box(20, 15, 35, 12)),
        Control(Kind::Label, -1, "试验号", Box(145, 16, 25, 12)),
        Control(Kind::Edit, ctl::kTestNo, "", Box(176, 13, 41, 14)),
        Control(Kind::Label, -1, "测点号", Box(145, 37, 25, 11)),
        dc,
        Hidden(Control(Kind::RadioButton, ctl::kAc, "AC", Box(24, 111, 24, 9))),
        Hidden(Control(Kind::Label, ctl::kInputTypeLabel, "类型", Box(55, 108, 17, 9))),
        Hidden(Control(Kind::DropDownCombo, ctl::kInputType, "", Box(74, 105, 29, 101))),
        Control(Kind::CheckBox, ctl::kPlayback, "声音回放", Box(167, 122, 52, 12)),
        Hidden(Control(Kind::Label, ctl::kPlayLengthLabel, "回放长度(秒)", Box(168, 137, 47, 10))),
        Hidden(Control(Kind::DropDownList, ctl::kPlayLength, "", Box(166, 149, 44, 222),
                       Numbers(1, 20))),
    };
    return t;
}

} // namespace resources
