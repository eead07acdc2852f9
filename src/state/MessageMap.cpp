// The view's message map: menu commands and accelerators by id.

#include "state/PELView.h"

namespace {

constexpr int kCommandSaveBitmap = 32793;   // "存位图"

} // namespace

bool CPELView::OnCommand(int id)
{
    switch (id) {
    case kCommandSaveBitmap:
        OnSaveBitmap();
        return true;
    default:
        return false;
    }
}

// Clicks place no cursor yet: the view ignores them.
void CPELView::OnLButtonDown(unsigned, platform::Point) {}
