#include "platform/gfx/Font.h"

#include "platform/gfx/FaceCache.h"
#include "platform/gfx/FontconfigLibrary.h"
#include "platform/text/PathParts.h"
#include "platform/text/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr const char* kFallbackFamily = "AR PL UMing CN";
constexpr const char* kChineseFaces = ":lang=zh-cn";
constexpr const char* kAnySerif = "serif";
constexpr int kDefaultPixelSize = 12;   // 9 points at 96 dpi
constexpr int kMaxPixelSize = 2048;

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

std::optional<FaceFile> FaceFileOf(const FontconfigFunctions& fc, FcPattern* font)
{
    FcChar8* path = nullptr;
    if (fc.FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    int index = 0;
    fc.FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FaceFile{reinterpret_cast<const char*>(path), index};
}

// A face lists all its family names (Latin and localised) in the match.
bool HasFamily(const FontconfigFunctions& fc, FcPattern* font, const char* family)
{
    FcChar8* name = nullptr;
    for (int n = 0; fc.FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (fc.FcStrCmpIgnoreCase(name, FcText(family)) == 0)
            return true;
    return false;
}

// fontconfig's best match for a family. It always substitutes something for
// a family it lacks; with onlyThatFamily such a stand-in does not count.
std::optional<FaceFile> MatchFamily(const FontconfigFunctions& fc, FcConfig* config, const char* family,
                                    bool onlyThatFamily)
{
    FcPattern* pattern = fc.FcPatternCreate();
    fc.FcPatternAddString(pattern, FC_FAMILY, FcText(family));
    fc.FcConfigSubstitute(config, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FcFontMatch(config, pattern, &result);
    fc.FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<FaceFile> file;
    if (!onlyThatFamily || HasFamily(fc, match, family))
        file = FaceFileOf(fc, match);
    fc.FcPatternDestroy(match);
    return file;
}

// Of all faces fitting the pattern, the first by file name, so that the
// choice does not depend on the order fontconfig lists them in.
std::optional<FaceFile> FirstListed(const FontconfigFunctions& fc, FcConfig* config, const char* patternText)
{
    FcPattern* pattern = fc.FcNameParse(FcText(patternText));
    FcObjectSet* objects = fc.FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = fc.FcFontList(config, pattern, objects);
    fc.FcObjectSetDestroy(objects);
    fc.FcPatternDestroy(pattern);
    std::optional<FaceFile> first;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        std::optional<FaceFile> file = FaceFileOf(fc, fonts->fonts[i]);
        if (file && (!first || *file < *first))
            first = std::move(file);
    }
    if (fonts)
        fc.FcFontSetDestroy(fonts);
    return first;
}

// The named face, else the CJK serif face by name (a generic "serif with
// Chinese" query may answer a sans face), else any face with Chinese
// glyphs, else whatever serif face there is.
std::optional<FaceFile> LocateFace(const FontconfigFunctions& fc, FcConfig* config, const std::string& family)
{
    if (auto file = MatchFamily(fc, config, family.c_str(), true)) return file;
    if (auto file = MatchFamily(fc, config, kFallbackFamily, true)) return file;
    if (auto file = FirstListed(fc, config, kChineseFaces)) return file;
    return MatchFamily(fc, config, kAnySerif, false);
}

// What fontconfig's answers rest on: the configuration files it read and
// their folders (a new file beside one may be read next time), the places
// of a user's own configuration whether they exist or not, and the font
// folders.
std::vector<std::string> WatchedFiles(const FontconfigFunctions& fc, FcConfig* config)
{
    std::vector<std::string> watched;
    const auto addAll = [&](FcStrList* list) {
        for (FcChar8* path; list && (path = fc.FcStrListNext(list));)
            watched.emplace_back(reinterpret_cast<const char*>(path));
        if (list)
            fc.FcStrListDone(list);
    };
    addAll(fc.FcConfigGetConfigFiles(config));
    for (std::size_t i = 0, files = watched.size(); i < files; ++i) {
        const std::string_view folder = FolderPart(watched[i]);
        if (!folder.empty())
            watched.emplace_back(folder);
    }
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        watched.push_back(std::string(configHome) + "/fontconfig");
    else if (home)
        watched.push_back(std::string(home) + "/.config/fontconfig");
    if (home) {
        watched.push_back(std::string(home) + "/.fonts.conf");
        watched.push_back(std::string(home) + "/.fonts.conf.d");
    }
    addAll(fc.FcConfigGetFontDirs(config));
    return watched;
}

int RoundPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

// Ascent and descent of a face at its current size. The classic CJK screen
// font has a cell exactly one em high (12 pixels at 9 points and 96 dpi),
// with the ink of digits and letters in its first ten rows. The embedded
// screen strikes of our face have the same glyphs in a box one row taller,
// whose top row is blank; at those sizes the cell drops that row, so text
// sits on the screen where the classic font puts it. Outline sizes keep the
// face's own metrics, since their glyphs do fill them.
struct CellMetrics {
    int ascent;
    int descent;
};

bool HasStrikeFor(FT_Face face, int em)
{
    for (int i = 0; i < face->num_fixed_sizes; ++i)
        if (static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6) == em)
            return true;
    return false;
}

CellMetrics CellOf(FT_Face face)
{
    const FT_Size_Metrics& m = face->size->metrics;
    CellMetrics cell{RoundPixels(m.ascender), RoundPixels(-m.descender)};
    const int em = static_cast<int>(m.y_ppem);
    if (cell.ascent + cell.descent > em && HasStrikeFor(face, em))
        cell.ascent = em - cell.descent;
    return cell;
}

int MetricsHeight(FT_Face face)
{
    const CellMetrics cell = CellOf(face);
    return cell.ascent + cell.descent;
}

// Coverage 0..255 from a rendered bitmap. Embedded strikes arrive as 1-bit
// (or 2-/4-bit) pixels, outlines as 8-bit gray; rows may run bottom-up.
std::vector<unsigned char> CoverageOf(const FT_Bitmap& bitmap)
{
    int bits = 0;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: bits = 1; break;
    case FT_PIXEL_MODE_GRAY2: bits = 2; break;
    case FT_PIXEL_MODE_GRAY4: bits = 4; break;
    case FT_PIXEL_MODE_GRAY: bits = 8; break;
    default: return {};   // LCD and colour pixels are never asked for
    }
    const int maxLevel = bits == 8 ? bitmap.num_grays - 1 : (1 << bits) - 1;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (maxLevel <= 0 || width == 0 || rows == 0)
        return {};

    const int mask = (1 << bits) - 1;
    const int pitch = bitmap.pitch;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = pitch >= 0 ? bitmap.buffer + y * pitch
                                              : bitmap.buffer + (rows - 1 - y) * -pitch;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            const int level = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            coverage[static_cast<std::size_t>(y) * width + x] =
                static_cast<unsigned char>(std::min(255, level * 255 / maxLevel));
        }
    }
    return coverage;
}

// FreeType's library handle. Faces must not be opened or closed
// concurrently, hence the lock; every face holds the library so that it
// outlives them.
struct FreeType {
    FreeType()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~FreeType()
    {
        if (library)
            FT_Done_FreeType(library);
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    FT_Library library = nullptr;
    std::mutex mutex;
};

} // namespace

// One face file at one pixel size and the glyphs rendered from it so far.
// Every Font of that face and size shares it. A FreeType face is not
// thread-safe, hence the lock around it and the glyph table.
class GlyphCache {
public:
    // Takes over a face already set to its size.
    GlyphCache(std::shared_ptr<FreeType> freeType, FT_Face face, std::string fileName, int pixelSize)
        : m_freeType(std::move(freeType)), m_face(face), m_fileName(std::move(fileName)),
          m_pixelSize(pixelSize), m_ascent(CellOf(face).ascent), m_descent(CellOf(face).descent) {}
    ~GlyphCache()
    {
        std::lock_guard lock(m_freeType->mutex);
        FT_Done_Face(m_face);
    }
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    const std::string& FileName() const { return m_fileName; }
    int PixelSize() const { return m_pixelSize; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }

    const Font::Glyph& GlyphFor(char32_t codepoint)
    {
        std::lock_guard lock(m_mutex);
        return Lookup(codepoint);
    }

    int TextWidth(std::string_view utf8)
    {
        std::lock_guard lock(m_mutex);
        int width = 0;
        for (std::size_t pos = 0; pos < utf8.size();)
            width += Lookup(NextCodePoint(utf8, pos)).advance;
        return width;
    }

private:
    struct Entry {
        Font::Glyph glyph;
        std::vector<unsigned char> coverage;
    };

    const Font::Glyph& Lookup(char32_t codepoint)
    {
        auto found = m_glyphs.find(codepoint);
        if (found == m_glyphs.end()) {
            found = m_glyphs.emplace(codepoint, Render(codepoint)).first;
            found->second.glyph.coverage = found->second.coverage.data();
        }
        return found->second.glyph;
    }

    // Normal rendering: the embedded monochrome strikes where the face has
    // one for this size (crisp classic screen text at 12 px), anti-aliased
    // gray outlines at the other sizes.
    Entry Render(char32_t codepoint)
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, codepoint);   // 0: missing glyph
        if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER) != 0
            && (index == 0 || FT_Load_Glyph(m_face, 0, FT_LOAD_RENDER) != 0))
            return {};
        const FT_GlyphSlot slot = m_face->glyph;
        Entry entry;
        entry.coverage = CoverageOf(slot->bitmap);
        entry.glyph.advance = RoundPixels(slot->advance.x);
        if (!entry.coverage.empty()) {
            entry.glyph.left = slot->bitmap_left;
            entry.glyph.top = slot->bitmap_top;
            entry.glyph.width = static_cast<int>(slot->bitmap.width);
            entry.glyph.rows = static_cast<int>(slot->bitmap.rows);
        }
        return entry;
    }

    std::shared_ptr<FreeType> m_freeType;
    FT_Face m_face;
    std::string m_fileName;
    int m_pixelSize;
    int m_ascent;
    int m_descent;
    std::mutex m_mutex;
    std::unordered_map<char32_t, Entry> m_glyphs;   // nodes stay put: references remain valid
};

namespace {

// The caches behind Font::Create: the face file found per family, the face
// opened per file and size, and the answer per (family, height), which makes
// a repeated request one lookup. It keeps its own fontconfig configuration
// rather than the process-wide default that a front end may share, and reads
// it only for a family whose face is not remembered from an earlier run
// (FaceCache). The configuration is released at exit, or when the module
// holding this code is unloaded; fonts still alive then keep their faces.
class FontLibrary {
public:
    static FontLibrary& Instance()
    {
        static FontLibrary library;
        return library;
    }

    std::shared_ptr<GlyphCache> CacheFor(const std::string& family, int height)
    {
        std::lock_guard lock(m_mutex);
        auto key = std::make_pair(family, height);
        auto found = m_requests.find(key);
        if (found != m_requests.end())
            return found->second;
        std::shared_ptr<GlyphCache> cache;
        if (const std::optional<FaceFile>& file = Located(family))
            cache = Opened(*file, PixelSizeFor(*file, height));
        m_requests.emplace(std::move(key), cache);
        return cache;
    }

private:
    FontLibrary() : m_faces(FaceCache::DefaultFile()), m_freeType(std::make_shared<FreeType>()) {}
    ~FontLibrary()
    {
        if (m_fontconfig)
            m_fc->FcConfigDestroy(m_fontconfig);
    }

    const std::optional<FaceFile>& Located(const std::string& family)
    {
        auto found = m_located.find(family);
        if (found == m_located.end())
            found = m_located.emplace(family, Locate(family)).first;
        return found->second;
    }

    // The face remembered from an earlier run, else fontconfig's, which is
    // then remembered with what it rests on.
    std::optional<FaceFile> Locate(const std::string& family)
    {
        if (!m_fontconfigRead) {
            if (std::optional<FaceFile> face = m_faces.Find(family))
                return face;
        }
        const FontconfigFunctions* fc = Fontconfig();
        if (!fc)
            return std::nullopt;
        std::optional<FaceFile> face = LocateFace(*fc, m_fontconfig, family);
        if (face)
            m_faces.Remember(family, *face, WatchedFiles(*fc, m_fontconfig));
        return face;
    }

    // fontconfig with its configuration, read once; null without the
    // library, when no face can be found (as on a system without fonts).
    const FontconfigFunctions* Fontconfig()
    {
        if (!m_fontconfigRead) {
            std::string ignored;
            m_fc = LoadFontconfig(&ignored);
            if (m_fc)
                m_fontconfig = m_fc->FcInitLoadConfigAndFonts();
            m_fontconfigRead = true;
        }
        return m_fc;
    }

    FT_Face OpenFace(const FaceFile& file)
    {
        std::lock_guard lock(m_freeType->mutex);
        FT_Face face = nullptr;
        if (!m_freeType->library
            || FT_New_Face(m_freeType->library, file.path.c_str(), file.index, &face) != 0)
            return nullptr;
        return face;
    }

    void CloseFace(FT_Face face)
    {
        std::lock_guard lock(m_freeType->mutex);
        FT_Done_Face(face);
    }

    // A negative height is the em size itself; a positive one is the cell
    // (ascent + descent), met by the largest em whose cell does not exceed it.
    int PixelSizeFor(const FaceFile& file, int height)
    {
        if (height == 0)
            return kDefaultPixelSize;
        if (height < 0)
            return static_cast<int>(std::min<long long>(-static_cast<long long>(height), kMaxPixelSize));

        int em = std::min(height, kMaxPixelSize);
        FT_Face probe = OpenFace(file);
        if (!probe)
            return em;
        for (; em > 1; --em)
            if (FT_Set_Pixel_Sizes(probe, 0, static_cast<FT_UInt>(em)) == 0 && MetricsHeight(probe) <= height)
                break;
        CloseFace(probe);
        return em;
    }

    std::shared_ptr<GlyphCache> Opened(const FaceFile& file, int pixelSize)
    {
        auto key = std::make_pair(file, pixelSize);
        auto found = m_opened.find(key);
        if (found != m_opened.end())
            return found->second;
        std::shared_ptr<GlyphCache> cache;
        if (FT_Face face = OpenFace(file)) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0)
                cache = std::make_shared<GlyphCache>(m_freeType, face, file.path, pixelSize);
            else
                CloseFace(face);
        }
        m_opened.emplace(std::move(key), cache);
        return cache;
    }

    std::mutex m_mutex;
    FaceCache m_faces;
    bool m_fontconfigRead = false;
    const FontconfigFunctions* m_fc = nullptr;
    FcConfig* m_fontconfig = nullptr;   // null once read: fontconfig's default configuration
    std::shared_ptr<FreeType> m_freeType;
    std::map<std::string, std::optional<FaceFile>> m_located;
    std::map<std::pair<FaceFile, int>, std::shared_ptr<GlyphCache>> m_opened;
    std::map<std::pair<std::string, int>, std::shared_ptr<GlyphCache>> m_requests;
};

} // namespace

std::shared_ptr<const Font> Font::Create(const FontRequest& request)
{
    std::shared_ptr<GlyphCache> cache = FontLibrary::Instance().CacheFor(request.face, request.height);
    if (!cache)
        return nullptr;
    return std::shared_ptr<const Font>(new Font(request, std::move(cache)));
}

Font::Font(const FontRequest& request, std::shared_ptr<GlyphCache> cache)
    : m_request(request), m_cache(std::move(cache)) {}

Font::~Font() = default;

std::string Font::FileName() const { return m_cache->FileName(); }
int Font::PixelSize() const { return m_cache->PixelSize(); }
int Font::Ascent() const { return m_cache->Ascent(); }
int Font::Descent() const { return m_cache->Descent(); }
int Font::TextWidth(std::string_view utf8) const { return m_cache->TextWidth(utf8); }
const Font::Glyph& Font::GlyphFor(char32_t codepoint) const { return m_cache->GlyphFor(codepoint); }

} // namespace platform
