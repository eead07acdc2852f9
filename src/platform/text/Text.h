#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Files of the GBK code page (936) are read and written as GBK; inside the
// program text is UTF-8. Bytes that do not convert are replaced by '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// Whether UTF-8 text converts to GBK whole, without a '?' in its place.
bool IsGbkText(std::string_view utf8);

// The code point that starts at pos, moving pos past it. A malformed or
// truncated sequence gives U+FFFD and is skipped as one unit (its longest
// valid beginning), so that the text after it is kept. pos must be < size.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

} // namespace platform
