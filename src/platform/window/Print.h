#pragma once

#include "platform/gfx/Bitmap.h"

namespace platform {

class DrawContext;

// What the framework's print path knows of one print: whether it is a
// preview or a print without the dialog, and the pages. A view that sets no
// page range prints one page.
struct PrintInfo {
    bool preview = false;
    bool direct = false;
    int minPage = 1;
    int maxPage = 1;
};

// A print as the front end runs it: a number of pages, each drawn into a
// printing context on request.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual int PageCount() const = 0;
    // Draws page `page` (1 to PageCount()) into a printing context.
    virtual void DrawPage(int page, DrawContext& dc) = 0;
};

// The printable area of a page in device pixels, and the printer's resolution.
struct PageDevice {
    int width = 0;
    int height = 0;
    int dpi = 0;
};

// Page `page` of the job on a white raster of the device's size: the job
// draws into a printing context whose printable height is the raster's
// height and whose vertical resolution is the device's. A device without
// pixels gives a null bitmap.
Bitmap RenderPrintPage(PrintJob& job, int page, const PageDevice& device);

} // namespace platform
