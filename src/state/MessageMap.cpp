// The view's message map: menu commands and accelerators by id.

#include "resources/CommandIds.h"
#include "state/PELView.h"

bool CPELView::OnCommand(int id)
{
    switch (id) {
    case cmd::kAnalysis:
        OnAnalysis();
        return true;
    case cmd::kSaveBitmap:
        OnSaveBitmap();
        return true;
    default:
        return false;
    }
}

// Clicks place no cursor yet: the view ignores them.
void CPELView::OnLButtonDown(unsigned, platform::Point) {}
