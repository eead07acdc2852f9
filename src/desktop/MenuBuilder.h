#pragma once

#include "platform/window/Resources.h"

#include <QKeySequence>
#include <QString>

#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace desktop {

// The menu bar of a module's menu resource, as Qt actions.
struct BuiltMenu {
    std::map<int, QAction*> actions;   // by command id
    std::map<int, QMenu*> popupOf;     // the popup holding each command; none for top-level items
};

// Fills the bar with the menu's popups, separators and commands, in order.
// Each command's action carries the id as its data and the command's
// status-bar prompt; the actions belong to `owner`.
BuiltMenu BuildMenuBar(QMenuBar& bar, const platform::Menu& menu, QObject* owner);

// A menu text as a button shows it: "调入(&O)...\tCtrl+O" is "调入".
QString PlainMenuText(const std::string& text);

// The keys a menu text shows after its tab: "Ctrl+O" of "调入(&O)...\tCtrl+O";
// empty when it shows none.
QKeySequence ShortcutShownIn(const QString& text);

// The prompt of a command from the string table: the part before the first
// line break for the status bar, the part after it for a tool tip.
void ApplyPrompt(QAction& action, int id);

} // namespace desktop
