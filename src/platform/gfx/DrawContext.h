#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Region.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

enum class PenStyle { Solid, Dot, Null };

// Width 0 is the thinnest line of the device (one pixel whatever the mapping).
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    ColorRef color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    bool hollow = false;   // a hollow brush fills nothing
    ColorRef color = 0xFFFFFF;
    static Brush Solid(ColorRef c) { return {false, c}; }
    static Brush Hollow() { return {true, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BkMode { Transparent, Opaque };
enum class MapMode { Text, Anisotropic };

// A drawing context on a Bitmap: the device context of the module's drawing
// code. Coordinates are logical; in the text mapping mode they are pixels,
// in the anisotropic mode they are scaled by the window and viewport extents.
// Everything drawn is clipped to the bitmap and to the clip region, if any.
//
// What each primitive sets, in device pixels:
// - LineTo: the pixels of the segment from the current position up to, not
//   including, the end point. Along the major axis (x when |dx| >= |dy|) each
//   step sets one pixel whose minor coordinate is the exact one rounded to
//   nearest, halves upward (toward larger x or y); so a line sets the same
//   pixels whichever way it is drawn. A dotted pen sets 3 pixels, skips 3,
//   starting with the start point of each line; skipped pixels stay as they
//   are. A wider pen sets, at each step, a run of pixels across the major
//   axis, centred on the pixel (the extra pixel of an even run goes below or
//   to the right).
// - Pen widths: 0 is one pixel; n > 0 is n pixels in the text mode and
//   max(1, round(n * viewport extent / window extent)) under the anisotropic
//   mode, with the extents of the axis across the line. Dotted pens are
//   always one pixel wide.
// - Rectangle(l, t, r, b): the outline is the ring of pixels at the edges of
//   columns l..r-1 and rows t..b-1 (a wider pen centres its run on the ring);
//   the brush fills l+1..r-2 x t+1..b-2. A dotted outline is the closed path
//   of the four sides, each side starting on. With the null pen the brush
//   fills all of l..r-1 x t..b-1. The corners may come in either order.
// - Text: coverage c of a glyph pixel blends the text colour over the pixel,
//   per channel (text * c + old * (255 - c) + 127) / 255.
// Mapped coordinates are rounded to nearest, halves away from zero.
//
// Several threads may paint into one context at once, as the parts of
// ForEachPart (platform/speed/ParallelParts.h) do, on these terms: each paints
// pixels no other touches, with FillRect, FillSolidRects, FillStripes and SetPixel only, and meanwhile
// nothing selects, maps or clips; the context is the caller's alone again
// once ForEachPart returns.
class DrawContext {
public:
    explicit DrawContext(Bitmap* target = nullptr);

    // A context made empty has no device until one is attached; a memory
    // context compatible with a window is attached and then takes bitmaps.
    bool HasDevice() const { return m_hasDevice; }
    void AttachDevice() { m_hasDevice = true; }

    // A memory context holds no bitmap until one is selected. A context with
    // no device takes none: the call then does nothing and returns null.
    Bitmap* SelectBitmap(Bitmap* bitmap);   // returns the previous one
    Bitmap* GetBitmap() const { return m_target; }

    Pen SelectPen(const Pen& pen);          // each returns what was selected
    Brush SelectBrush(const Brush& brush);
    std::shared_ptr<const Font> SelectFont(std::shared_ptr<const Font> font);
    const Pen& CurrentPen() const { return m_pen; }
    const Brush& CurrentBrush() const { return m_brush; }
    const std::shared_ptr<const Font>& CurrentFont() const { return m_font; }
    static Pen StockBlackPen() { return {PenStyle::Solid, 0, 0}; }
    static Brush StockWhiteBrush() { return Brush::Solid(0xFFFFFF); }

    void SetTextColor(ColorRef c) { m_textColor = c; }
    ColorRef TextColor() const { return m_textColor; }
    void SetBkMode(BkMode m) { m_bkMode = m; }
    BkMode GetBkMode() const { return m_bkMode; }
    void SetBkColor(ColorRef c) { m_bkColor = c; }

    // Lines leave out their end point; the current position moves to it.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    Point CurrentPosition() const { return m_pos; }

    // Outline in the pen, inside in the brush; right and bottom exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(const Rect& r, const Brush& brush);   // an empty r fills nothing
    // Each rectangle filled in its colour, in order, as FillRect with that
    // solid brush would: one call for many small ones (the cells of a raster
    // column), which one call each spend more on the call than on pixels.
    void FillSolidRects(std::span<const Rect> rects, std::span<const ColorRef> colours);
    // The rectangle of pixel columns left .. left + n - 1 (n colours) and
    // rows top .. bottom - 1, column left + i in colours[i], as FillSolidRects
    // of the n rectangles one pixel wide would fill it. A band of a raster
    // whose cells share their rows: in the text mode each row is one run,
    // with no work per cell.
    void FillStripes(int left, int top, int bottom, std::span<const ColorRef> colours);
    void SetPixel(int x, int y, ColorRef c);
    // kInvalidColor outside the bitmap or the clip region.
    ColorRef GetPixel(int x, int y) const;
    static constexpr ColorRef kInvalidColor = 0xFFFFFFFF;

    // Top-left corner of the text cell at (x, y); the baseline lies the
    // font's ascent below it. The opaque mode first fills the cell (text
    // width by font height) with the background colour. Without a selected
    // font both use the default font, "宋体" at 12 pixels.
    void TextOut(int x, int y, std::string_view utf8);
    int GetTextWidth(std::string_view utf8) const;   // logical units

    // Clip region in device pixels; none means the whole bitmap.
    void SetClipRegion(const Region& region);
    void ClearClipRegion();
    const std::optional<Region>& ClipRegion() const { return m_clip; }

    // device = (logical - window origin) * viewport extent / window extent
    //          + viewport origin, per axis, under the anisotropic mode; the
    // text mode maps each point to itself. An extent with a zero is refused.
    void SetMapMode(MapMode m) { m_mapMode = m; }
    MapMode GetMapMode() const { return m_mapMode; }
    void SetWindowExt(int cx, int cy);
    void SetViewportExt(int cx, int cy);
    void SetViewportOrg(int x, int y);
    void SetWindowOrg(int x, int y);
    Point LogicalToDevice(int x, int y) const;

    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool printing) { m_printing = printing; }
    int LogPixelsY() const { return m_logPixelsY; }       // 96 on the screen
    void SetLogPixelsY(int dpi) { m_logPixelsY = dpi; }
    int DeviceHeight() const;                              // printable height in pixels

    // Plain copy of a block of the source's bitmap to this one (device pixels),
    // clipped to both bitmaps and to this context's clip region. Source and
    // target may be the same bitmap.
    void BitBlt(int x, int y, int width, int height, const DrawContext& source, int sx, int sy);

private:
    bool IsVisible(int x, int y) const;
    template <typename Work>
    void ForEachClipped(const Rect& r, Work work) const;
    void FillDevice(const Rect& r, Pixel p);
    void CopyDevice(const Bitmap& from, int ox, int oy, const Rect& to);
    void DrawDeviceLine(Point from, Point to);
    void PutRun(int x, int y, bool across, int width, Pixel p);
    void DrawGlyph(const Font::Glyph& glyph, int left, int top, Pixel text);
    int PenPixels(int windowExt, int viewportExt) const;
    Rect MapRect(int left, int top, int right, int bottom) const;
    const Font* TextFont() const;

    Bitmap* m_target = nullptr;
    bool m_hasDevice = false;
    Pen m_pen = StockBlackPen();
    Brush m_brush = StockWhiteBrush();
    std::shared_ptr<const Font> m_font;
    ColorRef m_textColor = 0;
    ColorRef m_bkColor = 0xFFFFFF;
    BkMode m_bkMode = BkMode::Opaque;
    Point m_pos;
    std::optional<Region> m_clip;
    Rect m_clipBox;              // bounds of m_clip, for the quick test
    bool m_clipIsRect = true;    // m_clip is its bounds: no per-rect test needed
    MapMode m_mapMode = MapMode::Text;
    Point m_windowOrg, m_viewportOrg;
    Point m_windowExt{1, 1}, m_viewportExt{1, 1};
    bool m_printing = false;
    int m_logPixelsY = 96;
};

} // namespace platform
