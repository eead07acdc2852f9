#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// Resources a module brings with it: menus, accelerator tables, status-bar
// prompts, icons and dialog templates, each under a numeric id. Texts are
// UTF-8; "\t" in a menu text separates the shortcut shown on the right.

struct MenuItem {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    int id = 0;                    // command id; 0 for popups and separators
    std::string text;
    std::vector<MenuItem> items;   // a popup's items
};
using Menu = std::vector<MenuItem>;   // the items of a menu bar, left to right

// Modifier bits of an accelerator.
inline constexpr int kModControl = 1;
inline constexpr int kModShift = 2;
inline constexpr int kModAlt = 4;

struct Accelerator {
    int key = 0;         // an upper-case letter or a virtual-key code
    int modifiers = 0;   // kModControl, ...
    int command = 0;
};

// One control of a dialog template, in dialog units.
struct DialogItem {
    enum class Kind { PushButton, Label, GroupBox, CheckBox, RadioButton, Edit,
                      DropDownList, DropDownCombo, Icon };
    Kind kind = Kind::Label;
    int id = -1;                      // -1 for controls no code refers to
    std::string text;                 // caption; for an icon, empty
    Rect box;                         // left, top, right, bottom in dialog units
    std::vector<std::string> items;   // the initial entries of a list
    int iconId = 0;                   // for an icon: the icon resource
    bool visible = true;
    bool tabStop = false;
    bool groupStart = false;          // first control of a radio group
};

struct DialogTemplate {
    std::string caption;
    std::string fontName;
    int pointSize = 9;
    Rect box;                         // size in dialog units
    std::vector<DialogItem> items;    // template order, which is the tab order

    const DialogItem* Find(int id) const;
};

// The resources of one module.
struct ResourceModule {
    std::map<int, Menu> menus;
    std::map<int, std::vector<Accelerator>> accelerators;
    std::map<int, std::string> strings;    // status-bar prompts by command id
    std::map<int, Bitmap> icons;
    std::map<int, DialogTemplate> dialogs;
};

// Modules whose resources the framework searches, newest first, as it would
// search every extension library loaded into the process.
void RegisterResourceModule(const ResourceModule* module);
void UnregisterResourceModule(const ResourceModule* module);

const Menu* FindMenu(int id);
const std::vector<Accelerator>* FindAccelerators(int id);
const std::string* FindString(int id);
const Bitmap* FindIcon(int id);
const DialogTemplate* FindDialog(int id);

} // namespace platform
