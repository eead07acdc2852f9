#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Texts in the two interface languages (0 Chinese, 1 English), kept in
// tables of rows by id; a "{}" in a text stands for the next value, "{2}"
// for the second (where a language orders them otherwise), filled in by
// Filled(). The analysis words its refusals with them as the programs do.
namespace platform {

template <typename Id>
struct TextRow {
    Id id;
    std::string_view chinese;
    std::string_view english;
};

// The languages there are; any other is refused where it is given.
inline constexpr int kChinese = 0;
inline constexpr int kEnglish = 1;
inline constexpr bool IsInterfaceLanguage(int language) { return language == kChinese || language == kEnglish; }

// The text of id in a table, in the language (English for any but Chinese).
template <typename Id, std::size_t N>
constexpr std::string_view TextIn(const TextRow<Id> (&table)[N], Id id, int language)
{
    for (const TextRow<Id>& row : table)
        if (row.id == id)
            return language == kChinese ? row.chinese : row.english;
    return {};
}

// text with each "{}" replaced by the next of values and each "{N}" by the
// N-th (1 to 9); a place with no value stays as it is.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace platform
