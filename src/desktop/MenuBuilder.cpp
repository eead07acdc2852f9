/*
 * Turns a menu resource into Qt menus and actions, and takes the texts of menu items apart.
 * BuildMenuBar walks the top level, and each popup is filled recursively, with one BuiltMenu
 * passed down by reference to collect the commands at any depth. The main window later uses its
 * maps to connect the actions and to find a command's popup.
 */
#include "desktop/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace desktop {

namespace {

// Declared ahead because MakePopup and AddItems call each other, once per level of nesting.
void AddItems(QMenu& popup, const std::vector<platform::MenuItem>& items, QObject* owner,
              BuiltMenu& built);

QAction* MakeCommand(const platform::MenuItem& item, QObject* owner, BuiltMenu& built)
{
    auto* action = new QAction(QString::fromStdString(item.text), owner);
    action->setData(item.id);
    action->setIconText(PlainMenuText(item.text));
    ApplyPrompt(*action, item.id);
    // Ids should be unique within a menu: a later item with the same id replaces the earlier one
    // here.
    built.actions[item.id] = action;
    return action;
}

QMenu* MakePopup(const platform::MenuItem& item, QWidget* parent, QObject* owner, BuiltMenu& built)
{
    auto* popup = new QMenu(QString::fromStdString(item.text), parent);
    AddItems(*popup, item.items, owner, built);
    return popup;
}

void AddItems(QMenu& popup, const std::vector<platform::MenuItem>& items, QObject* owner,
              BuiltMenu& built)
{
    for (const platform::MenuItem& item : items) {
        switch (item.kind) {
        case platform::MenuItem::Kind::Separator:
            popup.addSeparator();
            break;
        case platform::MenuItem::Kind::Popup:
            popup.addMenu(MakePopup(item, &popup, owner, built));
            break;
        case platform::MenuItem::Kind::Command:
            popup.addAction(MakeCommand(item, owner, built));
            built.popupOf[item.id] = &popup;
            break;
        }
    }
}

} // namespace

BuiltMenu BuildMenuBar(QMenuBar& bar, const platform::Menu& menu, QObject* owner)
{
    BuiltMenu built;
    for (const platform::MenuItem& item : menu) {
        switch (item.kind) {
        case platform::MenuItem::Kind::Separator:
            bar.addSeparator();
            break;
        case platform::MenuItem::Kind::Popup:
            bar.addMenu(MakePopup(item, &bar, owner, built));
            break;
        case platform::MenuItem::Kind::Command:
            bar.addAction(MakeCommand(item, owner, built));
            break;
        }
    }
    return built;
}

QString PlainMenuText(const std::string& text)
{
    // Without a tab, find gives npos and the whole text is kept.
    QString plain = QString::fromStdString(text.substr(0, text.find('\t')));
    static const QRegularExpression mnemonic(R"(\(&.\))");
    // The bracketed mnemonic has to go before the bare '&', or "调入(&O)" would end as "调入(O)".
    plain.remove(mnemonic);
    plain.remove("...");
    plain.remove('&');
    return plain.trimmed();
}

QKeySequence ShortcutShownIn(const QString& text)
{
    const qsizetype tab = text.indexOf('\t');
    if (tab < 0)
        return {};
    return QKeySequence::fromString(text.mid(tab + 1).trimmed(), QKeySequence::PortableText);
}

void ApplyPrompt(QAction& action, int id)
{
    const std::string* prompt = platform::FindString(id);
    if (!prompt)
        return;
    // Without a line break the whole prompt becomes the status tip and no tool tip is set.
    const std::size_t lineBreak = prompt->find('\n');
    action.setStatusTip(QString::fromStdString(prompt->substr(0, lineBreak)));
    if (lineBreak != std::string::npos)
        action.setToolTip(QString::fromStdString(prompt->substr(lineBreak + 1)));
}

} // namespace desktop
