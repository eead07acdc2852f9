/*
 * Draws lines, filled areas, text and copied blocks straight into the pixel rows of a selected
 * Bitmap, using the pen, brush, font and colours the context holds. Line, area and text calls turn
 * logical coordinates into device pixels through LogicalToDevice, while BitBlt takes device pixels
 * as they are. What is left is cut to the bitmap and to the optional clip region before a pixel is
 * written. The public drawing calls check for a bitmap first; the device helpers below them use
 * m_target unchecked, so a new caller must make the same check.
 */
#include "platform/gfx/DrawContext.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// n / d rounded to nearest, halves away from zero; d is never 0.
long long DivRound(long long n, long long d)
{
    // A negative extent flips an axis, so the divisor can be negative; moving the sign to n leaves
    // one case to round.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // C++ division cuts toward zero, so a negative n is rounded by its magnitude: -3 / 2 gives
    // -((3 + 1) / 2) = -2, the mirror of 3 / 2 = 2.
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// With both origins 0, a window extent of 100 and a viewport extent of 250, logical 10 becomes
// 2500 / 100 = 25; with a viewport extent of -250 it becomes -25. windowExt must not be 0, which
// SetWindowExt sees to.
int MapAxis(int logical, int windowOrg, int windowExt, int viewportOrg, int viewportExt)
{
    const long long scaled = static_cast<long long>(logical - windowOrg) * viewportExt;
    return viewportOrg + static_cast<int>(DivRound(scaled, windowExt));
}

// A flipped axis gives left > right after mapping; the edges are swapped so that the fills get a
// rectangle with left <= right and top <= bottom.
Rect Normalized(Rect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Mixes the three colour bytes one by one, rounded to nearest: 200 over 100 at coverage 51 is
// (10200 + 20400 + 127) / 255 = 120. A result is at most 255, so no byte carries into the next,
// and the top byte comes out 0.
Pixel Blend(Pixel under, Pixel over, unsigned coverage)
{
    const unsigned rest = 255 - coverage;
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned o = (over >> shift) & 0xFF;
        const unsigned u = (under >> shift) & 0xFF;
        out |= static_cast<Pixel>(((o * coverage + u * rest + 127) / 255) << shift);
    }
    return out;
}

// Made on first use and kept: text drawn or measured before any font is selected.
const std::shared_ptr<const Font>& DefaultFont()
{
    // Whatever Create returns is kept for the life of the program, a null pointer included, so the
    // users of TextFont test for null.
    static const std::shared_ptr<const Font> font = [] {
        FontRequest request;
        request.face = "宋体";
        request.height = -12;
        return Font::Create(request);
    }();
    return font;
}

} // namespace

DrawContext::DrawContext(Bitmap* target)
    : m_target(target), m_hasDevice(target != nullptr)
{
}

// Hands back the former bitmap so that the caller can select it again later. A context constructed
// without a bitmap refuses every selection and stays without one; any other accepts null, after
// which the drawing calls do nothing.
Bitmap* DrawContext::SelectBitmap(Bitmap* bitmap)
{
    if (!m_hasDevice)
        return nullptr;
    return std::exchange(m_target, bitmap);
}

Pen DrawContext::SelectPen(const Pen& pen)
{
    return std::exchange(m_pen, pen);
}

Brush DrawContext::SelectBrush(const Brush& brush)
{
    return std::exchange(m_brush, brush);
}

// The context shares ownership, so a font stays alive while it is selected. Selecting null makes
// TextFont fall back to DefaultFont.
std::shared_ptr<const Font> DrawContext::SelectFont(std::shared_ptr<const Font> font)
{
    return std::exchange(m_font, std::move(font));
}

// --- mapping ---------------------------------------------------------------

void DrawContext::SetWindowExt(int cx, int cy)
{
    // Extents are divisors: the window's in MapAxis, the viewport's in GetTextWidth. A pair with a
    // zero in it is ignored whole, leaving the former pair in force.
    if (cx != 0 && cy != 0)
        m_windowExt = {cx, cy};
}

void DrawContext::SetViewportExt(int cx, int cy)
{
    if (cx != 0 && cy != 0)
        m_viewportExt = {cx, cy};
}

void DrawContext::SetViewportOrg(int x, int y)
{
    m_viewportOrg = {x, y};
}

void DrawContext::SetWindowOrg(int x, int y)
{
    m_windowOrg = {x, y};
}

Point DrawContext::LogicalToDevice(int x, int y) const
{
    // In Text mode a logical unit is a device pixel, and the origins and extents are ignored even
    // when they have been set.
    if (m_mapMode == MapMode::Text)
        return {x, y};
    return {MapAxis(x, m_windowOrg.x, m_windowExt.x, m_viewportOrg.x, m_viewportExt.x),
            MapAxis(y, m_windowOrg.y, m_windowExt.y, m_viewportOrg.y, m_viewportExt.y)};
}

// Both corners are rounded separately, so a small rectangle can become empty when scaled down: at
// 10 pixels per 100 units, the edges 1 and 2 both map to 0.
Rect DrawContext::MapRect(int left, int top, int right, int bottom) const
{
    const Point a = LogicalToDevice(left, top);
    const Point b = LogicalToDevice(right, bottom);
    return Normalized({a.x, a.y, b.x, b.y});
}

int DrawContext::DeviceHeight() const
{
    return m_target ? m_target->Height() : 0;
}

// --- clipping and device primitives ----------------------------------------

void DrawContext::SetClipRegion(const Region& region)
{
    // The region is taken in device pixels and is not mapped. m_clipBox and m_clipIsRect are
    // derived from it and must change with it, as IsVisible and DrawDeviceLine rely on them.
    m_clip = region;
    m_clipBox = region.Bounds();
    m_clipIsRect = region.Rects().size() <= 1;
}

void DrawContext::ClearClipRegion()
{
    // No region means no clipping beyond the bitmap, unlike a region without rectangles, through
    // which ForEachClipped passes nothing.
    m_clip.reset();
    m_clipBox = {};
    m_clipIsRect = true;
}

// Callers have checked that there is a bitmap. The region is searched only
// when it is more than one rectangle.
inline bool DrawContext::IsVisible(int x, int y) const
{
    // As unsigned, a negative coordinate becomes a huge number, so one comparison per axis covers
    // both ends.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(m_target->Width())
        || static_cast<unsigned>(y) >= static_cast<unsigned>(m_target->Height()))
        return false;
    if (!m_clip)
        return true;
    return m_clipBox.Contains(x, y) && (m_clipIsRect || m_clip->Contains(x, y));
}

// Calls work(part) for each part of r that the clip region lets through.
template <typename Work>
void DrawContext::ForEachClipped(const Rect& r, Work work) const
{
    // The work functions write to the rows directly, so r must already lie inside the bitmap.
    if (!m_clip) {
        work(r);
        return;
    }
    for (const Rect& clip : m_clip->Rects()) {
        const Rect part = r.Intersected(clip);
        if (!part.IsEmpty())
            work(part);
    }
}

void DrawContext::FillDevice(const Rect& r, Pixel p)
{
    // Cutting to the bitmap here lets callers pass rectangles that hang over its edges or are
    // empty.
    const Rect inside = r.Intersected(m_target->Bounds());
    if (inside.IsEmpty())
        return;
    ForEachClipped(inside, [this, p](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            std::fill_n(m_target->Row(y) + part.left, part.Width(), p);
    });
}

// Copies the pixels of `to` from `from`, pixel (x, y) taking from's (x + ox,
// y + oy); `to` lies inside both bitmaps.
void DrawContext::CopyDevice(const Bitmap& from, int ox, int oy, const Rect& to)
{
    // Rows are copied forward with no regard to overlap, so the source must be another bitmap than
    // the target; BitBlt sees to that.
    ForEachClipped(to, [&](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y)
            std::copy_n(from.Row(y + oy) + part.left + ox, part.Width(), m_target->Row(y) + part.left);
    });
}

// Draws the pen's cross-section at one step of a line, at right angles to the major axis. Of an
// even width the extra pixel goes below or to the right: width 4 has before = 1 and covers y - 1
// to y + 2.
void DrawContext::PutRun(int x, int y, bool vertical, int width, Pixel p)
{
    if (width == 1) {
        if (IsVisible(x, y))
            m_target->Set(x, y, p);
        return;
    }
    const int before = (width - 1) / 2;
    if (vertical)
        FillDevice({x, y - before, x + 1, y - before + width}, p);
    else
        FillDevice({x - before, y, x - before + width, y + 1}, p);
}

// The extents are those of the axis across the line, so a pen can be wider on one axis than on the
// other. Width 3 at 250 pixels per 100 units gives 7.5, rounded to 8. A dotted pen is one pixel
// wide whatever its width, and no pen scales down to nothing.
int DrawContext::PenPixels(int windowExt, int viewportExt) const
{
    if (m_pen.style == PenStyle::Dot || m_pen.width <= 0)
        return 1;
    if (m_mapMode == MapMode::Text)
        return m_pen.width;
    const long long scaled = DivRound(static_cast<long long>(m_pen.width) * std::abs(viewportExt),
                                      std::abs(windowExt));
    return std::max(1, static_cast<int>(scaled));
}

// --- lines -----------------------------------------------------------------

void DrawContext::MoveTo(int x, int y)
{
    m_pos = {x, y};
}

void DrawContext::LineTo(int x, int y)
{
    // The position is kept in logical units and moves even when nothing is drawn. Both ends are
    // mapped only now, so a mapping changed since MoveTo applies to the start as well.
    const Point from = m_pos;
    m_pos = {x, y};
    if (!m_target || m_pen.style == PenStyle::Null)
        return;
    DrawDeviceLine(LogicalToDevice(from.x, from.y), LogicalToDevice(x, y));
}

namespace {

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

Wide FloorDiv(Wide n, Wide d)   // d > 0
{
    const Wide q = n / d;
    // Division cuts toward zero, which is too high for a negative n with a remainder: -1 / 4 gives
    // 0, where the floor is -1.
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// The first i in [lo, hi) for which test(i) holds, test being false up to
// some i and true from there on; hi when it never holds.
template <typename Test>
long long FirstWhere(long long lo, long long hi, Test test)
{
    // Halving the range keeps this to about 30 tests for a line of a billion steps.
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (test(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

// Bresenham's walk along the major axis. The minor offset after i steps is
// floor(i * minor / steps + 1/2), kept as a quotient and a remainder of
// 2 * steps; rounding in absolute coordinates makes the line symmetric.
// Only the steps whose pixels can be visible are walked: the offset at the
// first of them is computed directly, so the pixels are those of the whole
// walk, however far outside the bitmap the end points lie.
void DrawContext::DrawDeviceLine(Point from, Point to)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    if (dx == 0 && dy == 0)
        return;
    // A diagonal counts as x-major, so its pen runs are vertical.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = xMajor ? dy : dx;
    const int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int width = xMajor ? PenPixels(m_windowExt.y, m_viewportExt.y)
                             : PenPixels(m_windowExt.x, m_viewportExt.x);
    const Pixel p = PixelFromColor(m_pen.color);
    const bool dotted = m_pen.style == PenStyle::Dot;
    const int before = (width - 1) / 2;

    Rect box = m_target->Bounds();
    if (m_clip)
        box = box.Intersected(m_clipBox);
    if (box.IsEmpty())
        return;
    const long long majorFrom = xMajor ? from.x : from.y;
    const long long minorFrom = xMajor ? from.y : from.x;
    const long long majorLow = xMajor ? box.left : box.top;
    const long long majorHigh = xMajor ? box.right : box.bottom;
    // A wide pen shows while its centre is still outside the box. With width 4 (before = 1) and a
    // box from 0 to 100, centres from -2 to 100 touch it, hence the limits -2 and 101, the upper
    // one excluded.
    const long long minorLow = (xMajor ? box.top : box.left) - (width - 1 - before);
    const long long minorHigh = (xMajor ? box.bottom : box.right) + before;

    // Steps whose pixel lies inside the box along the major axis...
    long long first = step > 0 ? majorLow - majorFrom : majorFrom - majorHigh + 1;
    // Going down from 10 through a box from 0 to 5, first is 10 - 5 + 1 = 6 (pixel 4) and last is
    // 10 - 0 + 1 = 11, one past the step that reaches pixel 0.
    long long last = step > 0 ? majorHigh - majorFrom : majorFrom - majorLow + 1;
    first = std::max(first, 0LL);
    // Step number `steps` would be the end point, which is left out: joined lines do not draw
    // their common point twice, and a line of no length draws nothing.
    last = std::min(last, steps);
    if (first >= last)
        return;
    // ...and across it, the offset growing (or shrinking) with i.
    const Wide twoSteps = 2 * static_cast<Wide>(steps);
    // For 4 steps with minor = 2 the offsets are 4/8, 8/8, 12/8 and 16/8 rounded down: 0, 1, 1, 2.
    const auto offsetAt = [&](long long i) {
        return FloorDiv(static_cast<Wide>(steps) + 2 * static_cast<Wide>(minor) * i, twoSteps);
    };
    const Wide offsetLow = minorLow - minorFrom;
    const Wide offsetHigh = minorHigh - minorFrom;
    // FirstWhere needs a test that turns true once and stays so. With minor >= 0 the offset never
    // falls, so the line enters at the low limit and leaves at the high one; otherwise the two
    // limits change places.
    if (minor >= 0) {
        const long long a = FirstWhere(first, last, [&](long long i) { return offsetAt(i) >= offsetLow; });
        last = FirstWhere(a, last, [&](long long i) { return offsetAt(i) >= offsetHigh; });
        first = a;
    } else {
        const long long a = FirstWhere(first, last, [&](long long i) { return offsetAt(i) < offsetHigh; });
        last = FirstWhere(a, last, [&](long long i) { return offsetAt(i) < offsetLow; });
        first = a;
    }
    if (first >= last)
        return;

    // A straight solid line is a single rectangle. For a walk downwards the range is turned round:
    // from 10 with first = 6 and last = 11 it covers 0 up to, but not including, 5.
    if (minor == 0 && !dotted) {
        const int low = static_cast<int>(step > 0 ? majorFrom + first : majorFrom - last + 1);
        const int high = static_cast<int>(step > 0 ? majorFrom + last : majorFrom - first + 1);
        const int across = static_cast<int>(minorFrom) - before;
        if (xMajor)
            FillDevice({low, across, high, across + width}, p);
        else
            FillDevice({across, low, across + width, high}, p);
        return;
    }

    // The product may need 128 bits, but the quotient and remainder taken from it fit in 64, so
    // the loop can run on narrow integers.
    const Wide start = static_cast<Wide>(steps) + 2 * static_cast<Wide>(minor) * first;
    long long offset = static_cast<long long>(FloorDiv(start, twoSteps));
    long long remainder = static_cast<long long>(start - offset * twoSteps);
    const long long twoStepsNarrow = 2 * steps;
    for (long long i = first; i < last; ++i) {
        // Three pixels on, three off. i counts from the line's true start, not from the first
        // visible step, so clipping does not shift the pattern.
        if (!dotted || i % 6 < 3) {
            const int major = static_cast<int>(majorFrom + i * step);
            const int across = static_cast<int>(minorFrom + offset);
            if (xMajor)
                PutRun(major, across, true, width, p);
            else
                PutRun(across, major, false, width, p);
        }
        // |minor| is at most steps, so one step moves the remainder by no more than 2 * steps and
        // a single correction brings it back into [0, 2 * steps). For 4 steps with minor = 2 it
        // starts at 4, reaches 8, and becomes 0 with the offset up by one.
        remainder += 2 * minor;
        if (remainder >= twoStepsNarrow) {
            remainder -= twoStepsNarrow;
            ++offset;
        } else if (remainder < 0) {
            remainder += twoStepsNarrow;
            --offset;
        }
    }
}

// --- areas -----------------------------------------------------------------

void DrawContext::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_target)
        return;
    const Rect d = MapRect(left, top, right, bottom);
    if (d.IsEmpty())
        return;
    const Pixel fill = PixelFromColor(m_brush.color);
    // Without a pen the brush covers the whole rectangle; with one, the outermost ring of pixels
    // is left to the outline.
    if (m_pen.style == PenStyle::Null) {
        if (!m_brush.hollow)
            FillDevice(d, fill);
        return;
    }
    if (!m_brush.hollow)
        FillDevice({d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}, fill);

    if (m_pen.style == PenStyle::Dot) {
        const Point corners[] = {{d.left, d.top}, {d.right - 1, d.top},
                                 {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}};
        // Each side leaves out its end point, which is where the next side starts, so the corners
        // are not drawn twice. The gaps between dots keep what was there before.
        for (int i = 0; i < 4; ++i)
            DrawDeviceLine(corners[i], corners[(i + 1) % 4]);
        return;
    }

    // Solid: four bands, each the pen's run across one edge of the ring.
    const Pixel p = PixelFromColor(m_pen.color);
    // Upright edges take their thickness from the x scale, level ones from the y scale. With left
    // = 10, right = 20 and wx = 3 the bands cover 9 to 11 and 18 to 20, centred on the edge pixels
    // 10 and 19. The bands overlap at the corners in one colour, so their order does not matter.
    const int wx = PenPixels(m_windowExt.x, m_viewportExt.x);
    const int wy = PenPixels(m_windowExt.y, m_viewportExt.y);
    const int x0 = d.left - (wx - 1) / 2;
    const int x1 = d.right - 1 - (wx - 1) / 2;
    const int y0 = d.top - (wy - 1) / 2;
    const int y1 = d.bottom - 1 - (wy - 1) / 2;
    FillDevice({x0, y0, x1 + wx, y0 + wy}, p);        // top
    FillDevice({x0, y1, x1 + wx, y1 + wy}, p);        // bottom
    FillDevice({x0, y0, x0 + wx, y1 + wy}, p);        // left
    FillDevice({x1, y0, x1 + wx, y1 + wy}, p);        // right
}

void DrawContext::FillRect(const Rect& r, const Brush& brush)
{
    // Emptiness is judged on the logical edges, before MapRect puts them in order.
    if (!m_target || brush.hollow || r.IsEmpty())
        return;
    FillDevice(MapRect(r.left, r.top, r.right, r.bottom), PixelFromColor(brush.color));
}

// colours must have at least as many entries as rects, as it is indexed without a check. Where
// rectangles overlap, the later one wins.
void DrawContext::FillSolidRects(std::span<const Rect> rects, std::span<const ColorRef> colours)
{
    if (!m_target)
        return;
    if (m_mapMode != MapMode::Text || m_clip) {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            if (!r.IsEmpty())
                FillDevice(MapRect(r.left, r.top, r.right, r.bottom), PixelFromColor(colours[i]));
        }
        return;
    }
    // Logical pixels are the device's and nothing clips but the bitmap: the
    // rows are filled here, with no call per rectangle.
    const Rect bounds = m_target->Bounds();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect inside = rects[i].Intersected(bounds);
        if (inside.IsEmpty())
            continue;
        const Pixel p = PixelFromColor(colours[i]);
        for (int y = inside.top; y < inside.bottom; ++y) {
            Pixel* const row = m_target->Row(y);
            for (int x = inside.left; x < inside.right; ++x)
                row[x] = p;
        }
    }
}

// Paints one column, a logical unit wide, for each colour, starting at left; with no colours,
// nothing is painted.
void DrawContext::FillStripes(int left, int top, int bottom, std::span<const ColorRef> colours)
{
    if (!m_target || bottom <= top)
        return;
    const int right = left + static_cast<int>(colours.size());
    // Neighbouring columns share a mapped edge, so no gap opens between them, though their widths
    // vary: at 250 pixels per 100 units the edges fall at 0, 3, 5 and 8.
    if (m_mapMode != MapMode::Text) {
        for (int x = left; x < right; ++x)
            FillDevice(MapRect(x, top, x + 1, bottom), PixelFromColor(colours[static_cast<std::size_t>(x - left)]));
        return;
    }
    const Rect inside = Rect{left, top, right, bottom}.Intersected(m_target->Bounds());
    if (inside.IsEmpty())
        return;
    ForEachClipped(inside, [&](const Rect& part) {
        // Skips the colours of columns cut off at the left: with left = -3 and a part starting at
        // 0, the first colour used is number 3.
        const ColorRef* const from = colours.data() + (part.left - left);
        const int width = part.Width();
        for (int y = part.top; y < part.bottom; ++y) {
            Pixel* const row = m_target->Row(y) + part.left;
            for (int i = 0; i < width; ++i)
                row[i] = PixelFromColor(from[i]);
        }
    });
}

void DrawContext::SetPixel(int x, int y, ColorRef c)
{
    if (!m_target)
        return;
    if (m_mapMode != MapMode::Text) {
        const Point d = LogicalToDevice(x, y);
        x = d.x;
        y = d.y;
    }
    if (IsVisible(x, y))
        m_target->Set(x, y, PixelFromColor(c));
}

ColorRef DrawContext::GetPixel(int x, int y) const
{
    if (!m_target)
        return kInvalidColor;
    const Point d = LogicalToDevice(x, y);
    // A pixel hidden by the clip region reads as kInvalidColor too, just like one outside the
    // bitmap.
    return IsVisible(d.x, d.y) ? m_target->ColorAt(d.x, d.y) : kInvalidColor;
}

// --- text ------------------------------------------------------------------

const Font* DrawContext::TextFont() const
{
    return m_font ? m_font.get() : DefaultFont().get();
}

// Only the starting point is mapped; glyph sizes and advances are used as device pixels, so text
// does not scale with the extents.
void DrawContext::TextOut(int x, int y, std::string_view utf8)
{
    if (!m_target)
        return;
    const Font* font = TextFont();
    if (!font)
        return;
    const Point d = LogicalToDevice(x, y);
    // The background has to come first, because partly covered glyph pixels are blended with what
    // is already in the bitmap.
    if (m_bkMode == BkMode::Opaque)
        FillDevice({d.x, d.y, d.x + font->TextWidth(utf8), d.y + font->Height()},
                   PixelFromColor(m_bkColor));

    const Pixel text = PixelFromColor(m_textColor);
    const int baseline = d.y + font->Ascent();
    int penX = d.x;
    // The loop has no increment of its own: NextCodePoint moves i past the bytes it has read.
    for (std::size_t i = 0; i < utf8.size();) {
        const Font::Glyph& glyph = font->GlyphFor(NextCodePoint(utf8, i));
        DrawGlyph(glyph, penX + glyph.left, baseline - glyph.top, text);
        penX += glyph.advance;
    }
}

void DrawContext::DrawGlyph(const Font::Glyph& glyph, int left, int top, Pixel text)
{
    // A glyph without coverage draws nothing, but TextOut still moves on by its advance.
    if (!glyph.coverage)
        return;
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* coverage = glyph.coverage + static_cast<std::size_t>(row) * glyph.width;
        for (int col = 0; col < glyph.width; ++col) {
            const unsigned c = coverage[col];
            const int x = left + col;
            const int y = top + row;
            if (c == 0 || !IsVisible(x, y))
                continue;
            // Full coverage would blend to the text colour anyway, so the pixel beneath need not
            // be read.
            m_target->Set(x, y, c == 255 ? text : Blend(m_target->At(x, y), text, c));
        }
    }
}

int DrawContext::GetTextWidth(std::string_view utf8) const
{
    const Font* font = TextFont();
    if (!font)
        return 0;
    const int pixels = font->TextWidth(utf8);
    if (m_mapMode == MapMode::Text)
        return pixels;
    // The inverse of the mapping, so window over viewport: 25 pixels at 250 per 100 units are 10
    // logical units. Absolute values keep the width from turning negative on a flipped axis.
    const long long logical = DivRound(static_cast<long long>(pixels) * std::abs(m_windowExt.x),
                                       std::abs(m_viewportExt.x));
    return static_cast<int>(logical);
}

// --- block transfer --------------------------------------------------------

void DrawContext::BitBlt(int x, int y, int width, int height, const DrawContext& source, int sx, int sy)
{
    if (!m_target || !source.m_target || width <= 0 || height <= 0)
        return;
    const Bitmap& from = *source.m_target;
    // Source position = target position + (ox, oy). Shifting the source's bounds back by that
    // amount keeps every read inside it: copying from 0 to 10 gives ox = -10, so a source 50 wide
    // limits the target to 10 to 60. Only this context's clip region counts, not the source's.
    const int ox = sx - x;
    const int oy = sy - y;
    const Rect to = Rect{x, y, x + width, y + height}
                        .Intersected(m_target->Bounds())
                        .Intersected(from.Bounds().Offset(-ox, -oy));
    if (to.IsEmpty())
        return;
    // The bitmaps are compared, not the contexts, as two contexts may have the same one selected.
    if (&from != m_target) {
        CopyDevice(from, ox, oy, to);
        return;
    }
    // Within one bitmap no part of the copy may read pixels another part has
    // already written. Unclipped (a scroll), the rows go in the order away
    // from the move and each row is moved as a whole; clipped, the block is
    // taken out first.
    if (!m_clip) {
        const std::size_t bytes = sizeof(Pixel) * static_cast<std::size_t>(to.Width());
        for (int i = 0; i < to.Height(); ++i) {
            // With oy = 5 row 0 is read from row 5, so going down reads each row before it is
            // overwritten; with oy = -5 only going up does.
            const int row = oy >= 0 ? to.top + i : to.bottom - 1 - i;
            // With oy = 0 a row is copied onto itself sideways, an overlap that memmove allows and
            // memcpy does not.
            std::memmove(m_target->Row(row) + to.left, m_target->Row(row + oy) + to.left + ox, bytes);
        }
        return;
    }
    Bitmap block(to.Width(), to.Height());
    for (int row = 0; row < to.Height(); ++row)
        std::copy_n(from.Row(to.top + row + oy) + to.left + ox, to.Width(), block.Row(row));
    // The block's pixel (0, 0) belongs at (to.left, to.top), hence the negative offsets.
    CopyDevice(block, -to.left, -to.top, to);
}

} // namespace platform
