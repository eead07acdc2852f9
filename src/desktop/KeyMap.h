#pragma once

#include "platform/window/Resources.h"

#include <QKeySequence>

namespace desktop {

// The view's key code (platform/window/View.h) of a Qt key: the navigation keys,
// F1 to F12, letters and digits; 0 for a key the view has no code for.
unsigned VirtualKeyOf(int qtKey);

// The key sequence of an accelerator; empty when its key has no Qt key.
QKeySequence KeySequenceOf(const platform::Accelerator& accelerator);

} // namespace desktop
