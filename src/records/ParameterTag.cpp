/*
 * Packs a parameter file's bytes into printable comment text and unpacks them again. Both
 * directions share IsKeptAsItIs, so the reader accepts just the form the writer makes.
 */
#include "records/ParameterTag.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// '%' is escaped too, as %25, or the reader could not tell it from the start of an escape.
bool IsKeptAsItIs(unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '%'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ParameterComment(std::string_view parameterFile)
{
    std::string comment(kParameterTagPrefix);
    for (const char c : parameterFile) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsKeptAsItIs(byte)) {
            comment += c;
        } else {
            comment += '%';
            // High half first: byte 0xA6 becomes %A6.
            comment += kHex[byte >> 4];
            comment += kHex[byte & 0xF];
        }
    }
    return comment;
}

std::optional<std::string> ParameterFileOfComment(std::string_view comment)
{
    if (!comment.starts_with(kParameterTagPrefix))
        return std::nullopt;
    comment.remove_prefix(kParameterTagPrefix.size());
    std::string file;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        const auto byte = static_cast<unsigned char>(comment[i]);
        if (IsKeptAsItIs(byte)) {
            file += comment[i];
            continue;
        }
        // Only the escapes that ParameterComment writes.
        const int high = comment[i] == '%' && i + 2 < comment.size() ? HexValue(comment[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(comment[i + 2]) : -1;
        // %41 is refused because 'A' is written as itself; a cut-off escape or one with lower-case
        // digits ends here too, with low at -1.
        if (low < 0 || IsKeptAsItIs(static_cast<unsigned char>(high * 16 + low)))
            return std::nullopt;
        file += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return file;
}
