#include "records/ParameterFile.h"

#include "platform/FixedText.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view kSavedUnit = "\xA6\xCC" "Pa";   // μPa
constexpr int kSavedBlocks = 1000;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Formatted input over the bytes of a line, as the C library reads it:
// conversions skip white space first, literal characters do not.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : m_text(text) {}

    bool Literal(char c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    std::optional<double> Double() { return Number<double>(); }
    std::optional<int> Int() { return Number<int>(); }

    // A non-empty run of bytes up to white space or the end.
    std::optional<std::string_view> Word()
    {
        SkipSpace();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.substr(start, m_pos - start);
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    // The longest number at the position, with an optional sign; an integer
    // that does not fit is no match.
    template <typename T>
    std::optional<T> Number()
    {
        SkipSpace();
        std::size_t pos = m_pos;
        if (pos < m_text.size() && m_text[pos] == '+')
            ++pos;
        if (pos > m_pos && pos < m_text.size() && m_text[pos] == '-')
            return std::nullopt;
        T value{};
        const char* begin = m_text.data() + pos;
        const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        if (error != std::errc())
            return std::nullopt;
        m_pos = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

ParameterLine ReadParameterLine(std::string_view text)
{
    LineScanner in(text);
    RecordParameters p;
    int ignored = 0;
    int field = 0;
    // One of the fields 1 to 8: a number, and the comma right after it.
    const auto take = [&](const auto& value, auto& target) {
        ++field;
        if (!value || !in.Literal(','))
            return false;
        target = *value;
        return true;
    };
    const bool numbers = take(in.Double(), p.sampleRate) && take(in.Int(), p.formatCode)
        && take(in.Int(), p.blocks) && take(in.Int(), ignored) && take(in.Int(), ignored)
        && take(in.Double(), p.gain) && take(in.Int(), ignored) && take(in.Double(), p.calibration);
    if (!numbers)
        return {std::nullopt, field};

    field = 9;
    std::optional<std::string_view> word;
    if (!in.Literal('"') || !(word = in.Word()))
        return {std::nullopt, field};
    p.unitField = std::string(word->substr(0, word->find('"')));
    return {std::move(p), 0};
}

std::string FormatParameterLine(double sampleRate, int formatCode, double gain, double calibration)
{
    std::string line;
    platform::AppendFixed(line, sampleRate);
    line += ',' + std::to_string(formatCode) + ',' + std::to_string(kSavedBlocks) + ",0,1,";
    platform::AppendFixed(line, gain);
    line += ",1,";
    platform::AppendFixed(line, calibration);
    line += ",\"";
    line += kSavedUnit;
    line += '"';
    return line;
}
