// "存位图": the picture in the fixed export layout, written as a .bmp file.

#include "platform/gfx/Dib.h"
#include "view/export/ViewExport.h"
#include "view/PELView.h"

#include "platform/gfx/DrawContext.h"
#include "platform/window/ModuleMessage.h"

#include <cstdlib>
#include <cstring>

platform::Bitmap DrawExportPicture(CPELView& view, platform::Bitmap bitmap)
{
    platform::DrawContext memory;
    memory.AttachDevice();
    platform::Bitmap* previous = memory.SelectBitmap(&bitmap);
    view.m_bExportDraw = 1;
    view.OnDraw(&memory);
    view.m_bExportDraw = 0;
    memory.SelectBitmap(previous);
    return bitmap;
}

void CPELView::OnSaveBitmap()
{
    platform::Ui* ui = m_pHostApp->GetUi();
    if (!ui)
        return;

    platform::FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "bmp";
    request.defaultName = m_strHostDir.empty() ? "Vesk.bmp" : m_strHostDir + "/Vesk.bmp";
    request.filter = "BMP Files (*.bmp)|*.bmp||";
    request.hideReadOnly = true;
    request.overwritePrompt = true;
    std::optional<std::string> chosen = ui->FileDialog(request);
    if (!chosen || chosen->empty())
        return;
    // Whatever the extension typed, the file ends in 'p' (".txt" gives ".txp").
    std::string path = *chosen;
    path.back() = 'p';

    const platform::Bitmap bitmap = DrawExportPicture(*this);

    // The display here is never a palette device, so no palette is built.
    unsigned char* dib = BitmapToDib(bitmap, platform::kCompressionRgb, nullptr);
    if (!dib)
        return;
    WriteDibFile(path, dib);
    std::free(dib);
}

unsigned char* CPELView::BitmapToDib(const platform::Bitmap& bitmap, int compression,
                                     const void* /*palette*/)
{
    return platform::MakeDib(bitmap, compression);
}

// A file that cannot be created ends the command silently; a write that
// fails once it exists is reported, and an older file of that name stays as
// it was (the file is replaced whole or not at all).
int CPELView::WriteDibFile(const std::string& path, const unsigned char* dib)
{
    std::string reason;
    const platform::FileWrite result = platform::WriteBmpFile(path, dib, &reason);
    if (result == platform::FileWrite::NotCreated)
        return 0;
    if (result == platform::FileWrite::Incomplete) {
        platform::ShowMessage(m_pHostApp->GetUi(), "写入文件出错: " + path + "（" + reason + "）");
        return 0;
    }
    return 1;
}
