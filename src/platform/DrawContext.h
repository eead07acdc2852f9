#pragma once

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

#include <memory>
#include <optional>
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
class DrawContext {
public:
    explicit DrawContext(Bitmap* target = nullptr);

    // A context made empty has no device until one is attached; a memory
    // context compatible with a window is attached and then takes bitmaps.
    bool HasDevice() const { return m_hasDevice; }
    void AttachDevice() { m_hasDevice = true; }

    // A memory context holds no bitmap until one is selected.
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
    void FillRect(const Rect& r, const Brush& brush);
    void SetPixel(int x, int y, ColorRef c);
    ColorRef GetPixel(int x, int y) const;

    // Top-left corner of the text cell at (x, y).
    void TextOut(int x, int y, std::string_view utf8);
    int GetTextWidth(std::string_view utf8) const;   // logical units

    // Clip region in device pixels; none means the whole bitmap.
    void SetClipRegion(const Region& region);
    void ClearClipRegion();
    const std::optional<Region>& ClipRegion() const { return m_clip; }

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

    // Plain copy of a block of the source's bitmap to this one (device pixels).
    void BitBlt(int x, int y, int width, int height, const DrawContext& source, int sx, int sy);

private:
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
    MapMode m_mapMode = MapMode::Text;
    Point m_windowOrg, m_viewportOrg;
    Point m_windowExt{1, 1}, m_viewportExt{1, 1};
    bool m_printing = false;
    int m_logPixelsY = 96;
};

} // namespace platform
