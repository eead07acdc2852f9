// The view's message map: menu commands and accelerators by id.

#include "host/CommandIds.h"
#include "view/PELView.h"

bool CPELView::OnCommand(int id)
{
    switch (id) {
    case cmd::kAnalysis:
        OnAnalysis();
        return true;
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
    case cmd::kCopyPicture:
        OnCopyGraph();
        return true;
    case cmd::kColourSet:
        OnColorSet();
        return true;
    // The framework's standard print handlers.
    case cmd::kPrint:
        OnFilePrint(false);
        return true;
    case cmd::kPrintDirect:
        OnFilePrint(true);
        return true;
    case cmd::kPrintPreview:
        OnFilePrintPreview();
        return true;
    default:
        return false;
    }
}
