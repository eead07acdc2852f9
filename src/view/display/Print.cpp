// Printing and print preview go through the framework's print path, which
// draws the page with OnDraw in the printer's context; OnDraw recognises it
// and draws the fixed black-on-white layout scaled to the page.

#include "view/PELView.h"

// No page count is set: the picture prints on one page.
bool CPELView::OnPreparePrinting(platform::PrintInfo& info)
{
    return DoPreparePrinting(info);
}
