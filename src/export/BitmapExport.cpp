// "存位图": the picture in the fixed export layout, written as a .bmp file.

#include "export/Dib.h"
#include "export/ExportPicture.h"
#include "state/PELView.h"

#include "platform/AtomicFile.h"
#include "platform/DrawContext.h"
#include "platform/Ui.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExportWidth = 1280;
constexpr int kExportHeight = 900;

} // namespace

platform::Bitmap DrawExportPicture(CPELView& view)
{
    platform::Bitmap bitmap(kExportWidth, kExportHeight);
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
    platform::Ui* ui = m_pHostApp->Ui();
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
    unsigned char* dib = BitmapToDib(bitmap, kCompressionRgb, nullptr);
    if (!dib)
        return;
    WriteDibFile(path, dib);
    std::free(dib);
}

unsigned char* CPELView::BitmapToDib(const platform::Bitmap& bitmap, int compression,
                                     const void* /*palette*/)
{
    if (compression == kCompressionBitfields || bitmap.IsNull())
        return nullptr;

    DibInfoHeader header;
    header.biWidth = bitmap.Width();
    header.biHeight = bitmap.Height();
    header.biBitCount = static_cast<std::uint16_t>(bitmap.BitsPerPixel());
    header.biCompression = static_cast<std::uint32_t>(compression);
    const std::uint32_t stride = DibRowStride(bitmap.Width(), bitmap.BitsPerPixel());
    header.biSizeImage = stride * static_cast<std::uint32_t>(bitmap.Height());

    auto* block = static_cast<unsigned char*>(std::malloc(DibBlockSize(header)));
    if (!block)
        return nullptr;
    WriteDibInfoHeader(header, block);

    // 32-bit rows, bottom row first; a pixel 0x00RRGGBB is the bytes B, G, R, 0.
    unsigned char* pixels = block + header.biSize;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const platform::Pixel* row = bitmap.Row(bitmap.Height() - 1 - y);
        unsigned char* out = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const platform::Pixel p = row[x] & 0x00FFFFFF;
            out[4 * x] = static_cast<unsigned char>(p);
            out[4 * x + 1] = static_cast<unsigned char>(p >> 8);
            out[4 * x + 2] = static_cast<unsigned char>(p >> 16);
            out[4 * x + 3] = 0;
        }
    }
    return block;
}

// The file is replaced whole or not at all: a write that fails (a full disk)
// is reported and leaves an older file of that name as it was.
int CPELView::WriteDibFile(const std::string& path, const unsigned char* dib)
{
    if (!dib)
        return 0;
    platform::AtomicFile file(path);
    if (!file.Open())
        return 0;

    const DibInfoHeader header = ReadDibInfoHeader(dib);
    unsigned char fileHeader[kDibFileHeaderSize];
    WriteBmpFileHeader(header, fileHeader);
    const bool written = file.Write(fileHeader, sizeof fileHeader)
        && file.Write(dib, DibBlockSize(header)) && file.Commit();
    if (!written) {
        if (platform::Ui* ui = m_pHostApp->Ui())
            ui->MessageBox("写入文件出错（" + file.Error() + "）: " + path, "语图分析",
                           platform::MessageButtons::Ok);
        return 0;
    }
    return 1;
}
