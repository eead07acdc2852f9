#include "platform/text/Text.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation-byte ranges of well-formed UTF-8: the second byte depends on
// the lead byte so that overlong forms, surrogates and values above U+10FFFF
// are rejected; later bytes are always 80..BF.
struct LeadByte {
    int length = 0;            // 0: not a lead byte
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

LeadByte ClassifyLead(unsigned char b)
{
    if (b < 0x80) return {1};
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

bool IsGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsGbkTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// How many input bytes one '?' stands for when the converter stops on them.
// A GBK pair of the right shape that has no character is one unknown
// character; anything else is one bad byte.
std::size_t GbkInvalidLength(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (rest.size() >= 2 && IsGbkLead(lead) && IsGbkTrail(static_cast<unsigned char>(rest[1])))
        return 2;
    return 1;
}

// A character that GBK lacks, or a malformed sequence, is one '?'.
std::size_t Utf8InvalidLength(std::string_view rest)
{
    std::size_t pos = 0;
    NextCodePoint(rest, pos);
    return pos;
}

// Text of ASCII alone reads the same in GBK and in UTF-8, and needs no
// converter, whose first opening loads the system's GBK module: some 80 us
// on the way of every picture, whose unit ("mV") is such text.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Converts with iconv; where the converter stops on input it cannot take,
// writes '?' and skips what invalidLength says, then goes on.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::size_t (*invalidLength)(std::string_view))
{
    if (IsAscii(input))
        return std::string(input);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input);

    std::string out;
    char buffer[1024];
    const char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t result = iconv(cd, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end of the input.
        out.push_back('?');
        const std::size_t skip = invalidLength(std::string_view(in, inLeft));
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    return Convert("UTF-8", "GBK", gbk, GbkInvalidLength);
}

std::string Utf8ToGbk(std::string_view utf8)
{
    return Convert("GBK", "UTF-8", utf8, Utf8InvalidLength);
}

bool IsGbkText(std::string_view utf8)
{
    if (IsAscii(utf8))
        return true;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    bool whole = true;
    while (inLeft > 0 && whole) {
        char buffer[1024];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        whole = iconv(cd, const_cast<char**>(&in), &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)
            || errno == E2BIG;
    }
    iconv_close(cd);
    return whole;
}

char32_t NextCodePoint(std::string_view utf8, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    const LeadByte kind = ClassifyLead(lead);
    if (kind.length == 0) return kReplacement;
    if (kind.length == 1) return lead;

    char32_t value = lead & (0xFFu >> (kind.length + 1));
    for (int i = 1; i < kind.length; ++i) {
        if (pos >= utf8.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(utf8[pos]);
        const unsigned char low = i == 1 ? kind.secondLow : 0x80;
        const unsigned char high = i == 1 ? kind.secondHigh : 0xBF;
        if (b < low || b > high) return kReplacement;
        value = (value << 6) | (b & 0x3Fu);
        ++pos;
    }
    return value;
}

} // namespace platform
