/*
 * Copies text up to each '{', then puts a value or the brace itself there; inserted values are not
 * scanned again.
 */
#include "platform/text/LanguageText.h"

namespace platform {

std::string Filled(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    std::size_t next = 0;
    for (std::size_t at; (at = text.find('{')) != std::string_view::npos;) {
        filled.append(text.substr(0, at));
        text.remove_prefix(at);
        // "{}" the next value, "{2}" the second, where a language orders them otherwise.
        const bool numbered = text.size() >= 3 && text[1] >= '1' && text[1] <= '9' && text[2] == '}';
        const std::size_t index = numbered ? static_cast<std::size_t>(text[1] - '1') : next;
        if ((!numbered && !text.starts_with("{}")) || index >= values.size()) {
            // Only the brace is passed over, so the scan goes on right behind it.
            filled += '{';
            text.remove_prefix(1);
            continue;
        }
        filled.append(values.begin()[index]);
        text.remove_prefix(numbered ? 3 : 2);
        // A numbered place moves the count too: with a, b, c, "{2} {}" gives "b c".
        next = index + 1;
    }
    return filled.append(text);
}

} // namespace platform
