/*
 * Fills a message's {} places with values, left to right.
 */
#include "host/OwnTexts.h"

namespace host {

std::string Filled(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    const std::string_view* value = values.begin();
    // Surplus places stay as {}, surplus values are dropped, and braces inside a value are not
    // filled.
    for (std::size_t at; (at = text.find("{}")) != std::string_view::npos && value != values.end(); ++value) {
        filled.append(text.substr(0, at)).append(*value);
        text.remove_prefix(at + 2);
    }
    return filled.append(text);
}

} // namespace host
