// The view's message map: menu commands and accelerators by id.

#include "state/PELView.h"

namespace {

constexpr int kCommandSaveBitmap = 32793;   // "存位图"
constexpr int kCommandLoadRecord = 57601;   // "调入"
constexpr int kCommandSaveRecord = 57603;   // "保存"

} // namespace

bool CPELView::OnCommand(int id)
{
    switch (id) {
    case kCommandSaveBitmap:
        OnSaveBitmap();
        return true;
    case kCommandLoadRecord:
        OnLoadRecord();
        return true;
    case kCommandSaveRecord:
        OnSaveRecord();
        return true;
    default:
        return false;
    }
}

// Clicks place no cursor yet: the view ignores them.
void CPELView::OnLButtonDown(unsigned, platform::Point) {}
