/*
 * Turns whole strings into numbers, refusing the text when a character does not fit. ParseInt
 * strips the sign and hex prefix, then gathers the magnitude in a long long against a limit;
 * ParseSize runs it on both sides of the first 'x'.
 */
#include "platform/text/NumberText.h"

#include <charconv>
#include <climits>
#include <system_error>

namespace platform {

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above either base, so the digit check in ParseInt refuses it.
    return 99;
}

} // namespace

std::optional<int> ParseInt(std::string_view text, IntegerForm form)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (form.plusSign && !text.empty() && text.front() == '+'))
        text.remove_prefix(1);
    int base = 10;
    // A bare "0x" stays decimal and fails on its 'x'.
    if (form.hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;

    // The magnitude of INT_MIN is one more than INT_MAX, so "-2147483648" is taken and
    // "2147483648" is not.
    const long long limit = negative ? -static_cast<long long>(INT_MIN)
        : base == 16 && form.hexWraps ? 0xFFFFFFFFLL
                                      : INT_MAX;
    long long value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value stays far below what a long long holds however long
        // the text is.
        if (value > limit)
            return std::nullopt;
    }
    if (negative) value = -value;
    return static_cast<int>(static_cast<unsigned int>(value));
}

std::optional<double> ParseDouble(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

bool ParseSize(std::string_view text, int* width, int* height)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const std::optional<int> w = ParseInt(text.substr(0, x));
    const std::optional<int> h = ParseInt(text.substr(x + 1));
    if (!w || !h)
        return false;
    *width = *w;
    *height = *h;
    // Both outputs are already written when the range refuses them.
    return *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384;
}

} // namespace platform
