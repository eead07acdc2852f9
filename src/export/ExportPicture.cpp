/*
 * Renders a picture off screen: the caller makes a canvas, builds its input from the export's
 * layout and font height, and hands both to DrawExportPicture, which returns the drawn canvas.
 */
#include "export/ExportPicture.h"

#include "display/DrawTools.h"
#include "display/Picture.h"
#include "platform/gfx/DrawContext.h"

namespace {

constexpr int kExportWidth = 1280;
constexpr int kExportHeight = 900;

} // namespace

platform::Bitmap MakeExportCanvas()
{
    return platform::Bitmap(kExportWidth, kExportHeight);
}

display::Layout ExportLayout(bool timeDomain)
{
    return display::ComputeLayout(display::kFixedPicture, false, timeDomain);
}

int ExportFontHeight()
{
    return display::ScreenFontHeight(platform::DrawContext().LogPixelsY());
}

platform::Bitmap DrawExportPicture(const display::PictureInput& in, platform::Bitmap canvas)
{
    platform::DrawContext memory;
    memory.AttachDevice();
    platform::Bitmap* previous = memory.SelectBitmap(&canvas);
    display::DrawPicture(memory, in);
    // The earlier bitmap goes back first, so memory no longer has canvas selected when it is moved
    // out.
    memory.SelectBitmap(previous);
    return canvas;
}
