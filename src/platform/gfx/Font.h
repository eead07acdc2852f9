#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What a caller asks of a font, in the terms of a logical font description.
// Weight, slant and the line decorations are kept for the caller; the face
// itself is drawn as it is.
struct FontRequest {
    std::string face;      // UTF-8, e.g. "宋体"
    int height = 0;        // < 0: character height in pixels; > 0: cell height;
                           // 0: the 12-pixel screen size
    int weight = 0;        // 0 = default (normal)
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class GlyphCache;

// A face at one pixel size, rendered through FreeType. Where the requested
// face is missing, "AR PL UMing CN" (a serif face with CJK glyphs) of the
// same height stands in, else any face with Chinese glyphs, else any serif.
// Faces and rendered glyphs are shared process-wide, so making a font for
// every drawing is cheap; fonts may be used from several threads.
class Font {
public:
    // Nothing only when the system has no font file that can be opened.
    static std::shared_ptr<const Font> Create(const FontRequest& request);
    ~Font();

    const FontRequest& Request() const { return m_request; }
    std::string FileName() const;   // the face file actually used
    int PixelSize() const;          // em size in pixels
    int Ascent() const;             // pixels from the top of the cell to the baseline
    int Descent() const;
    int Height() const { return Ascent() + Descent(); }
    int TextWidth(std::string_view utf8) const;

    // For DrawContext: coverage of one glyph, 0..255 per pixel.
    struct Glyph {
        int left = 0;       // from the pen position to the first column
        int top = 0;        // from the baseline up to the first row
        int width = 0;
        int rows = 0;
        int advance = 0;
        const unsigned char* coverage = nullptr; // rows * width bytes
    };
    // Stays valid for the life of the process. A code point the face lacks
    // gets the face's missing-glyph box.
    const Glyph& GlyphFor(char32_t codepoint) const;

private:
    Font(const FontRequest& request, std::shared_ptr<GlyphCache> cache);
    FontRequest m_request;
    std::shared_ptr<GlyphCache> m_cache;   // the face at this size, shared
};

} // namespace platform
