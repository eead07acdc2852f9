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
        // A preview records the image and draws it again at every zoom,
        // long after this raster is gone: it gets a copy of its own.
        const QImage image = ImageOf(platform::RenderPrintPage(job, page, device));
        if (image.isNull())
            return false;
        painter.drawImage(QRect(0, 0, device.width, device.height), image);
    }
    return painter.end();
}

} // namespace desktop
