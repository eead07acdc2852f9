#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What a caller asks of a font, in the terms of a logical font description.
struct FontRequest {
    std::string face;      // UTF-8, e.g. "宋体"
    int height = 0;        // < 0: character height in pixels; > 0: cell height
    int weight = 0;        // 0 = default (normal)
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class GlyphCache;

// A face at one pixel size, rendered through FreeType. Where the requested
// face is missing, a serif face with CJK glyphs of the same height stands in.
class Font {
public:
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
    const Glyph& GlyphFor(char32_t codepoint) const;

private:
    explicit Font(const FontRequest& request);
    FontRequest m_request;
    std::unique_ptr<GlyphCache> m_cache;
};

} // namespace platform
