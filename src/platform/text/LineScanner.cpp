/*
 * Reads values one after another from m_text, with m_pos as the only state that changes between
 * calls. Each read of a value skips white space, parses from there and moves m_pos past the value
 * only on success. Number takes what it can from the front of the remaining text, while WordNumber
 * insists on the whole word that NextWord finds.
 */
#include "platform/text/LineScanner.h"

#include <charconv>
#include <system_error>

namespace platform {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool LineScanner::Literal(char c)
{
    if (m_pos >= m_text.size() || m_text[m_pos] != c)
        return false;
    ++m_pos;
    return true;
}

std::optional<double> LineScanner::Double() { return Number<double>(); }
std::optional<int> LineScanner::Int() { return Number<int>(); }
std::optional<double> LineScanner::WordDouble() { return WordNumber<double>(); }
std::optional<int> LineScanner::WordInt() { return WordNumber<int>(); }

std::optional<std::string_view> LineScanner::Word()
{
    const std::string_view word = NextWord();
    if (word.empty())
        return std::nullopt;
    m_pos += word.size();
    return word;
}

std::optional<std::string_view> LineScanner::RestOfLine()
{
    // White space includes line feeds, so blank lines are passed over too and a line that is found
    // is never empty.
    SkipSpace();
    if (m_pos >= m_text.size())
        return std::nullopt;
    const std::size_t end = m_text.find('\n', m_pos);
    std::string_view line = m_text.substr(m_pos, end == std::string_view::npos ? end : end - m_pos);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = m_text.size();
    return line;
}

void LineScanner::SkipSpace()
{
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
        ++m_pos;
}

std::string_view LineScanner::NextWord()
{
    SkipSpace();
    std::size_t end = m_pos;
    while (end < m_text.size() && !IsSpace(m_text[end]))
        ++end;
    return m_text.substr(m_pos, end - m_pos);
}

template <typename T>
std::optional<T> LineScanner::Number()
{
    SkipSpace();
    std::size_t pos = m_pos;
    // std::from_chars takes no '+', so it is stepped over here; the check below keeps "+-5" from
    // reading as -5.
    if (pos < m_text.size() && m_text[pos] == '+')
        ++pos;
    if (pos > m_pos && pos < m_text.size() && m_text[pos] == '-')
        return std::nullopt;
    T value{};
    const char* begin = m_text.data() + pos;
    const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    // Int on "1.5" gives 1 and leaves ".5" for the next read.
    m_pos = static_cast<std::size_t>(end - m_text.data());
    return value;
}

template <typename T>
std::optional<T> LineScanner::WordNumber()
{
    std::string_view word = NextWord();
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "12abc" stops at 'a', short of the word's end, and m_pos stays at the word's start.
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    // The word is a view into m_text, so end gives a position in it.
    m_pos = static_cast<std::size_t>(end - m_text.data());
    return value;
}

} // namespace platform
