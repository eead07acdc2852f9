/*
 * Builds a Qt dialog from a template and lets the module's dialog object drive it. The constructor
 * turns each template item into a child widget, recorded by its id; Run attaches the dialog
 * object, has it initialise the controls and then enters the modal loop. User actions go out
 * through Notify, reject and HandleKey to OnCommand, OnCancel and OnOK. The dialog object works on
 * the controls through the calls by id, which change nothing when the control is missing or of the
 * wrong kind, and it ends the dialog with EndDialog.
 */
#include "desktop/TemplateDialog.h"

#include "desktop/Images.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <exception>

namespace desktop {

using Kind = platform::DialogItem::Kind;

TemplateDialog::TemplateDialog(platform::Dialog& dialog,
                               const platform::DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dialog(dialog)
{
    setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    setModal(true);
    // The font comes before the base units, which are measured from it, and the units come before
    // the size and the controls, which are mapped with them.
    setFont(QFont(QString::fromStdString(dialogTemplate.fontName), dialogTemplate.pointSize));
    m_units = BaseUnitsOf(font());
    setFixedSize(MapDialogRect(dialogTemplate.box, m_units).size());
    Build(dialogTemplate);
}

TemplateDialog::~TemplateDialog()
{
    m_dialog.Attach(nullptr);
}

void TemplateDialog::Build(const platform::DialogTemplate& dialogTemplate)
{
    // Any kind but a radio button will do here: it makes a radio button at the head of the
    // template start a group.
    Kind previous = Kind::Label;
    for (const platform::DialogItem& item : dialogTemplate.items) {
        QWidget* widget = MakeControl(item);
        // A run of radio buttons is one group unless an item is marked as a group start. Radio,
        // radio, label, radio gives two groups: the first two buttons, and the last one alone.
        if (auto* radio = dynamic_cast<QRadioButton*>(widget))
            GroupRadio(radio, item.groupStart || previous != Kind::RadioButton);
        previous = item.kind;
        // Items with a negative id cannot be looked up later. For a repeated id emplace keeps the
        // first control.
        if (item.id >= 0)
            m_controls.emplace(item.id, widget);
        if (!item.visible)
            widget->hide();
        // Tab visits just the template's tab stops. Other controls that can take the focus still
        // take it by a click, and those that Qt gives no focus, such as labels, stay without.
        if (item.tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            m_tabStops.push_back(widget);
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        Watch(widget);
    }
    // Chains the stops in template order, whatever order the stacking or creation of widgets would
    // suggest.
    for (std::size_t i = 1; i < m_tabStops.size(); ++i)
        setTabOrder(m_tabStops[i - 1], m_tabStops[i]);
}

QWidget* TemplateDialog::MakeControl(const platform::DialogItem& item)
{
    const QString text = QString::fromStdString(item.text);
    const QRect box = MapDialogRect(item.box, m_units);
    const int id = item.id;
    QWidget* widget = nullptr;
    switch (item.kind) {
    case Kind::PushButton: {
        auto* button = new QPushButton(text, this);
        // Qt makes push buttons in a dialog auto-default; here HandleKey decides what Enter does.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { Notify(id, platform::Notification::Clicked); });
        widget = button;
        break;
    }
    case Kind::Label: {
        auto* label = new QLabel(text, this);
        // Keeps Qt from reading a text that looks like markup as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    case Kind::GroupBox: {
        // A frame drawn under the controls it surrounds, never hit by the mouse.
        auto* group = new QGroupBox(text, this);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        group->setGeometry(box);
        group->lower();
        return group;
    }
    case Kind::CheckBox: {
        auto* check = new QCheckBox(text, this);
        // The clicked signal comes from the user and not from setChecked, so a SetCheck by the
        // dialog object does not call its own OnCommand.
        connect(check, &QCheckBox::clicked, this, [this, id] { Notify(id, platform::Notification::Clicked); });
        widget = check;
        break;
    }
    case Kind::RadioButton: {
        auto* radio = new QRadioButton(text, this);
        // All controls share the dialog as parent, so Qt's own exclusivity would make one group of
        // all radio buttons. ClickRadio keeps the template's groups instead.
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this, radio, id] {
            // The group is settled before the notification, so that OnCommand reads the new state
            // through GetCheck.
            ClickRadio(radio);
            Notify(id, platform::Notification::Clicked);
        });
        widget = radio;
        break;
    }
    case Kind::Edit: {
        auto* edit = new QLineEdit(text, this);
        widget = edit;
        break;
    }
    case Kind::DropDownList:
    case Kind::DropDownCombo:
        return MakeList(item, item.kind == Kind::DropDownCombo, box);
    case Kind::Icon: {
        auto* icon = new QLabel(this);
        icon->setFocusPolicy(Qt::NoFocus);
        if (const platform::Bitmap* bitmap = platform::FindIcon(item.iconId)) {
            icon->setPixmap(QPixmap::fromImage(ImageOf(*bitmap)));
            // An icon keeps its own size, as the dialog manager shows it.
            icon->setGeometry(QRect(box.topLeft(), QSize(bitmap->Width(), bitmap->Height())));
        } else {
            icon->setGeometry(box);
        }
        return icon;
    }
    }
    widget->setGeometry(box);
    return widget;
}

// The template's height of a list is its dropped-down height; the closed box
// is as high as the style makes it, and wide enough for its longest entry
// beside the style's arrow, which is wider than the template reckoned with.
QComboBox* TemplateDialog::MakeList(const platform::DialogItem& item, bool editable, const QRect& box)
{
    auto* combo = new QComboBox(this);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& entry : item.items)
        combo->addItem(QString::fromStdString(entry));
    // Qt selects the first entry as soon as one is added; the list is to open with no selection
    // until the dialog object sets one.
    combo->setCurrentIndex(-1);
    if (editable)
        combo->clearEditText();
    const int closedHeight = combo->sizeHint().height();
    const int rowHeight = std::max(1, combo->fontMetrics().height());
    // The rows are what remains of the dropped-down height: 120 pixels with a closed height of 24
    // and rows of 16 give (120 - 24) / 16 = 6. A template height below the closed height still
    // gives one row.
    combo->setMaxVisibleItems(std::max(1, (box.height() - closedHeight) / rowHeight));
    combo->setGeometry(box.x(), box.y(), std::max(box.width(), combo->sizeHint().width()), closedHeight);
    const int id = item.id;
    // The activated signal is sent for a choice by the user, not for setCurrentIndex, so SetCurSel
    // raises no SelectionChanged.
    connect(combo, &QComboBox::activated, this,
            [this, id] { Notify(id, platform::Notification::SelectionChanged); });
    return combo;
}

// Enter and Esc reach the dialog from whichever control has the focus.
void TemplateDialog::Watch(QWidget* widget)
{
    widget->installEventFilter(this);
    // An editable list's field is a widget of its own that receives the keys, so it needs the
    // filter too.
    if (auto* combo = dynamic_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

// A radio group runs from its first button over the radio buttons that
// follow it in the template.
void TemplateDialog::GroupRadio(QRadioButton* radio, bool startsGroup)
{
    // The check for an empty list guarantees that back() and the index stored below refer to a
    // group.
    if (startsGroup || m_radioGroups.empty())
        m_radioGroups.emplace_back();
    m_radioGroups.back().push_back(radio);
    m_groupOf[radio] = m_radioGroups.size() - 1;
}

// A clicked radio button selects itself and clears the others of its group.
void TemplateDialog::ClickRadio(QRadioButton* radio)
{
    // With Qt's exclusivity off, clicking a button that is already checked unchecks it; this loop
    // checks it again, so a click cannot leave the group empty.
    for (QRadioButton* other : m_radioGroups[m_groupOf.at(radio)])
        other->setChecked(other == radio);
}

// Shows the dialog and returns the result given to EndDialog, or kIdCancel if the loop ended
// without one. Nothing here clears m_result, so an object that has ended is not shown by another
// Run.
int TemplateDialog::Run()
{
    // Attached before OnInitDialog, which fills the controls through this object.
    m_dialog.Attach(this);
    bool focusFirst = true;
    // If the handler throws, focusFirst stays true and the dialog still opens, after the error
    // box.
    Guarded([&] { focusFirst = m_dialog.OnInitDialog(); });
    // OnInitDialog may already have called EndDialog; the dialog then never appears.
    if (!m_result) {
        if (focusFirst)
            FocusFirstTabStop();
        m_running = true;
        exec();
        m_running = false;
    }
    m_dialog.Attach(nullptr);
    return m_result.value_or(platform::kIdCancel);
}

void TemplateDialog::FocusFirstTabStop()
{
    for (QWidget* widget : m_tabStops) {
        // Asked relative to the dialog, because the dialog is not yet shown and isVisible would be
        // false for every control.
        if (widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Runs a call into the dialog object and turns an exception into an error box, since one must not
// travel through Qt's event loop. The dialog stays open unless the handler had already ended it.
template <typename Handler>
void TemplateDialog::Guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
    } catch (...) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("?"));
    }
}

void TemplateDialog::Notify(int id, platform::Notification code)
{
    if (id >= 0)
        Guarded([&] { m_dialog.OnCommand(id, code); });
}

// Qt calls this for the close box, and HandleKey calls it for Esc. It does not close anything
// itself: OnCancel decides, and the dialog stays until EndDialog is called.
void TemplateDialog::reject()
{
    Guarded([this] { m_dialog.OnCancel(); });
}

// Returns true when the key is used up. Enter presses the push button that has the focus, and from
// any other control it means OK.
bool TemplateDialog::HandleKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = dynamic_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            Guarded([this] { m_dialog.OnOK(); });
        return true;
    default:
        return false;
    }
}

void TemplateDialog::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(*event))
        QDialog::keyPressEvent(event);
}

// The filter sees a key before the control does, so a field or list cannot use up Enter or Esc.
// Keys that reach the dialog itself come through keyPressEvent instead.
bool TemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- the controls by id ------------------------------------------------------

QWidget* TemplateDialog::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QComboBox* TemplateDialog::Combo(int id) const
{
    // A cast of null gives null, so an unknown id and a control of another kind look the same to
    // the callers.
    return dynamic_cast<QComboBox*>(Control(id));
}

QAbstractButton* TemplateDialog::Button(int id) const
{
    return dynamic_cast<QAbstractButton*>(Control(id));
}

// Reads whichever text the control has: a field's content, a list's current entry or a caption. An
// unknown id gives an empty string.
std::string TemplateDialog::GetText(int id) const
{
    QWidget* widget = Control(id);
    QString text;
    if (auto* edit = dynamic_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* combo = dynamic_cast<QComboBox*>(widget))
        text = combo->currentText();
    else if (auto* button = dynamic_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* label = dynamic_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* group = dynamic_cast<QGroupBox*>(widget))
        text = group->title();
    return text.toStdString();
}

void TemplateDialog::SetText(int id, const std::string& text)
{
    QWidget* widget = Control(id);
    const QString value = QString::fromStdString(text);
    // A list that is not editable matches no branch and keeps its selection.
    if (auto* edit = dynamic_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* combo = dynamic_cast<QComboBox*>(widget); combo && combo->isEditable())
        combo->setEditText(value);
    else if (auto* button = dynamic_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* label = dynamic_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* group = dynamic_cast<QGroupBox*>(widget))
        group->setTitle(value);
}

int TemplateDialog::GetCurSel(int id) const
{
    const QComboBox* combo = Combo(id);
    // -1 stands both for no selection and for an id that is not a list.
    return combo ? combo->currentIndex() : -1;
}

// An index out of range clears the selection, and an editable list's field.
void TemplateDialog::SetCurSel(int id, int index)
{
    QComboBox* combo = Combo(id);
    if (!combo)
        return;
    if (index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->clearEditText();
}

void TemplateDialog::ResetContent(int id)
{
    if (QComboBox* combo = Combo(id)) {
        combo->clear();
        if (combo->isEditable())
            combo->clearEditText();
    }
}

// Adding an entry changes neither the selection nor an editable field,
// although Qt selects the first entry of an empty list.
int TemplateDialog::AddString(int id, const std::string& text)
{
    QComboBox* combo = Combo(id);
    if (!combo)
        return -1;
    const int selected = combo->currentIndex();
    const QString field = combo->currentText();
    combo->addItem(QString::fromStdString(text));
    // In an empty list the selection goes from -1 to 0 when the entry is added; it is set back to
    // -1 and the typed text restored. An existing selection keeps its index, as entries are added
    // at the end.
    if (selected < 0 && combo->currentIndex() >= 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(field);
    }
    return combo->count() - 1;
}

int TemplateDialog::FindStringExact(int id, const std::string& text) const
{
    const QComboBox* combo = Combo(id);
    // MatchFixedString compares the whole entry but ignores case: "abc" finds "ABC".
    return combo ? combo->findText(QString::fromStdString(text), Qt::MatchFixedString) : -1;
}

int TemplateDialog::GetCount(int id) const
{
    const QComboBox* combo = Combo(id);
    return combo ? combo->count() : 0;
}

int TemplateDialog::GetCheck(int id) const
{
    const QAbstractButton* button = Button(id);
    return button && button->isChecked() ? 1 : 0;
}

void TemplateDialog::SetCheck(int id, int checked)
{
    // Push buttons are buttons too but cannot be checked, so they are passed over; any nonzero
    // value checks.
    if (QAbstractButton* button = Button(id); button && button->isCheckable())
        button->setChecked(checked != 0);
}

void TemplateDialog::ShowWindow(int id, bool show)
{
    if (QWidget* widget = Control(id))
        widget->setVisible(show);
}

// Whether the control shows once the dialog does: during OnInitDialog the
// dialog itself is not on the screen yet.
bool TemplateDialog::IsWindowVisible(int id) const
{
    const QWidget* widget = Control(id);
    return widget && widget->isVisibleTo(this);
}

void TemplateDialog::SetFocus(int id)
{
    if (QWidget* widget = Control(id))
        widget->setFocus(Qt::OtherFocusReason);
}

void TemplateDialog::EndDialog(int result)
{
    // Before the loop runs, storing the result is enough, because Run tests it; during the loop
    // done() makes exec return. Run takes its answer from m_result, not from exec.
    m_result = result;
    if (m_running)
        done(result);
}

} // namespace desktop
