/*
 * Translates key codes between Qt and the view in both directions, and turns an accelerator entry
 * into a QKeySequence. Both directions read the same table and ranges, so a key added there works
 * both ways, and 0 stands for no counterpart. KeySequenceOf builds on the code-to-Qt direction.
 */
#include "desktop/KeyMap.h"

#include "platform/window/View.h"

namespace desktop {

namespace {

struct KeyPair {
    int qt;
    unsigned code;
};

constexpr KeyPair kNavigationKeys[] = {
    {Qt::Key_PageUp, platform::kKeyPrior}, {Qt::Key_PageDown, platform::kKeyNext},
    {Qt::Key_End, platform::kKeyEnd},      {Qt::Key_Home, platform::kKeyHome},
    {Qt::Key_Left, platform::kKeyLeft},    {Qt::Key_Up, platform::kKeyUp},
    {Qt::Key_Right, platform::kKeyRight},  {Qt::Key_Down, platform::kKeyDown},
};

// F1 has the code 0x70 and the others follow it, as kKeyF9 does.
constexpr unsigned kKeyF1 = platform::kKeyF9 - 8;
constexpr unsigned kFunctionKeys = 12;

// Letters and digits have the same numbers in both: 'A' is Qt::Key_A.
bool IsLetterOrDigit(unsigned code)
{
    // Capitals only: 0x61, the code of 'a', lies past Key_Z (0x5A) and is refused.
    return (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
}

// The Qt key of a view's key code; 0 when there is none.
int QtKeyOf(unsigned code)
{
    for (const KeyPair& pair : kNavigationKeys)
        if (pair.code == code)
            return pair.qt;
    // The offset from F1 carries over: code 0x78 is 8 past 0x70 and gives Key_F1 + 8, which is F9.
    if (code >= kKeyF1 && code < kKeyF1 + kFunctionKeys)
        return Qt::Key_F1 + static_cast<int>(code - kKeyF1);
    return IsLetterOrDigit(code) ? static_cast<int>(code) : 0;
}

} // namespace

unsigned VirtualKeyOf(int qtKey)
{
    for (const KeyPair& pair : kNavigationKeys)
        if (pair.qt == qtKey)
            return pair.code;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + static_cast<int>(kFunctionKeys))
        return kKeyF1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    return qtKey >= 0 && IsLetterOrDigit(static_cast<unsigned>(qtKey)) ? static_cast<unsigned>(qtKey) : 0;
}

QKeySequence KeySequenceOf(const platform::Accelerator& accelerator)
{
    // A negative key would wrap to a huge unsigned code, so it is taken as 0, no key.
    const int key = accelerator.key < 0 ? 0 : QtKeyOf(static_cast<unsigned>(accelerator.key));
    if (key == 0)
        return {};
    // Modifier bits other than these three are ignored.
    Qt::KeyboardModifiers modifiers;
    if (accelerator.modifiers & platform::kModControl)
        modifiers |= Qt::ControlModifier;
    if (accelerator.modifiers & platform::kModShift)
        modifiers |= Qt::ShiftModifier;
    if (accelerator.modifiers & platform::kModAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

} // namespace desktop
