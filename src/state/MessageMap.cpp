// The view's message map: menu commands and accelerators by id.

#include "resources/CommandIds.h"
#include "state/PELView.h"

bool CPELView::OnCommand(int id)
{
    switch (id) {
    case cmd::kSetParameters:
        OnSetParameter();
        return true;
    case cmd::kSaveBitmap:
        OnSaveBitmap();
        return true;
    case cmd::kLoadRecord:
        OnLoadRecord();
        return true;
    case cmd::kSaveRecord:
        OnSaveRecord();
        return true;
    default:
        return false;
    }
}

// Clicks place no cursor yet: the view ignores them.
void CPELView::OnLButtonDown(unsigned, platform::Point) {}
