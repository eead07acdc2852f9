#include "desktop/Printing.h"

#include "desktop/Images.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace desktop {

namespace {

// A 600-dpi A4 raster is about 130 MB; finer resolutions show nothing more
// of a picture drawn in screen-sized cells.
constexpr int kMaxDpi = 600;
constexpr int kPdfDpi = 300;

void ChooseResolution(QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setResolution(kPdfDpi);
    else if (printer.resolution() > kMaxDpi)
        printer.setResolution(kMaxDpi);
}

} // namespace

bool PrintPages(platform::PrintJob& job, QPrinter& printer)
{
    if (!printer.paintingActive())   // a preview's printer is already being painted on
        ChooseResolution(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const platform::PageDevice device{printable.width(), printable.height(), printer.resolution()};
    for (int page = 1; page <= job.PageCount(); ++page) {
        if (page > 1 && !printer.newPage())
            return false;
        const platform::Bitmap raster = platform::RenderPrintPage(job, page, device);
        if (raster.IsNull())
            return false;
        painter.drawImage(QRect(0, 0, device.width, device.height), ImageOver(raster));
    }
    return painter.end();
}

} // namespace desktop
