#include "platform/window/Print.h"

#include "platform/gfx/DrawContext.h"

#include <new>

namespace platform {

namespace {

constexpr Pixel kPaper = 0xFFFFFF;

} // namespace

// A raster too large for memory gives a null bitmap, which the front end
// reports as a failed print.
Bitmap RenderPrintPage(PrintJob& job, int page, const PageDevice& device)
{
    if (device.width <= 0 || device.height <= 0)
        return {};
    try {
        Bitmap raster(device.width, device.height, kPaper);
        DrawContext dc(&raster);
        dc.SetPrinting(true);
        dc.SetLogPixelsY(device.dpi);
        job.DrawPage(page, dc);
        return raster;
    } catch (const std::bad_alloc&) {
        return {};   // a page too large for memory is not printed
    }
}

} // namespace platform
