#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// Formatted input over the bytes of a line, as the C library reads it in the
// "C" locale: a read of a value skips white space (blank, tab, line feed,
// vertical tab, form feed, carriage return) first, a literal character does
// not. A read that fails takes nothing but the white space before it. The
// set of white space does not follow the user's locale: the files read with
// it are the same bytes wherever they were written.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_text(text) {}

    // The next byte, if it is c.
    bool Literal(char c);

    // The longest number at the position, with an optional sign ("+-" is
    // none); an integer that does not fit is no match. What follows the
    // number is left for the next read.
    std::optional<double> Double();
    std::optional<int> Int();

    // A number that fills the whole next word, after one optional leading
    // '+': "12abc" is no number.
    std::optional<double> WordDouble();
    std::optional<int> WordInt();

    // A non-empty run of bytes up to white space or the end.
    std::optional<std::string_view> Word();

    // The rest of the current line after the white space, without its line
    // end; nothing when only white space is left. A CR belongs to the line
    // end only before a line feed; at the end of the text it is data, so
    // that what is written back reads the same. Everything after the line
    // is passed over.
    std::optional<std::string_view> RestOfLine();

private:
    void SkipSpace();
    std::string_view NextWord();   // after the white space, not taken
    template <typename T>
    std::optional<T> Number();
    template <typename T>
    std::optional<T> WordNumber();

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace platform
