// The settings value and its line in the settings file:
//
//   calibration dbLow dbHigh channel gainIndex rateIndex timePanel colourMode
//   testName testNo pointNo dataPath

#include "state/AnalysisSettings.h"

#include "state/NameFields.h"
#include "state/SampleRates.h"

#include "platform/Files.h"
#include "platform/FixedText.h"
#include "platform/Text.h"

#include <cctype>
#include <charconv>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kMaxNameBytes = 49;   // test name, test number, point number
constexpr double kDefaultCalibration = 0.05;
constexpr double kDefaultRangeDb = 60.0;

// Cuts a GBK word to at most kMaxNameBytes bytes without splitting a
// double-byte character. A word is never cut to nothing: the file would then
// get two blanks in a row and every later field would shift, so a lone lead
// byte is kept as it is.
std::string CutName(std::string_view gbk)
{
    std::size_t end = 0;
    while (end < gbk.size()) {
        std::size_t width = static_cast<unsigned char>(gbk[end]) >= 0x81 ? 2 : 1;
        if (end + width > kMaxNameBytes || end + width > gbk.size())
            break;
        end += width;
    }
    if (end == 0 && !gbk.empty())
        end = 1;
    return std::string(gbk.substr(0, end));
}

// Reads the fields in order as formatted input would: each read skips
// blanks and line ends first; a read that fails ends the reading, and the
// fields not read keep their values.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    std::optional<double> Double() { return Number<double>(); }
    std::optional<int> Int() { return Number<int>(); }

    std::optional<std::string> Word()
    {
        std::string_view token = Token();
        if (token.empty())
            return std::nullopt;
        m_pos += token.size();
        return std::string(token);
    }

    // The rest of the current line after the blanks, without its line end.
    // A CR belongs to the line end only before a line feed; at the end of
    // the file it is data, so that what is written back reads the same.
    std::optional<std::string> RestOfLine()
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        std::size_t end = m_text.find('\n', m_pos);
        std::string_view line = m_text.substr(m_pos, end == std::string_view::npos ? end : end - m_pos);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = m_text.size();
        return std::string(line);
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    std::string_view Token()
    {
        SkipSpace();
        std::size_t end = m_pos;
        while (end < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[end])))
            ++end;
        return m_text.substr(m_pos, end - m_pos);
    }

    // A number must fill its whole word: "12abc" is not a number.
    template <typename T>
    std::optional<T> Number()
    {
        std::string_view token = Token();
        if (!token.empty() && token.front() == '+')
            token.remove_prefix(1);
        T value{};
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (token.empty() || error != std::errc() || end != token.data() + token.size())
            return std::nullopt;
        m_pos = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::string AnalysisSettings::DefaultDataPath()
{
    return platform::HomeDirectory() + "/KOVAOUT";
}

void AnalysisSettings::Normalise()
{
    if (m_dCalibration == 0.0)
        m_dCalibration = kDefaultCalibration;
    WidenEmptyRange();
}

void AnalysisSettings::WidenEmptyRange()
{
    if (m_dDbHigh == m_dDbLow)
        m_dDbHigh = m_dDbLow + kDefaultRangeDb;
}

std::optional<double> AnalysisSettings::RequestedRate() const
{
    if (m_nRateIndex < 0 || m_nRateIndex >= kSampleRateCount)
        return std::nullopt;
    return kSampleRates[m_nRateIndex];
}

std::string AnalysisSettings::Line() const
{
    std::string line;
    for (double v : {m_dCalibration, m_dDbLow, m_dDbHigh}) {
        platform::AppendFixed(line, v);
        line += ' ';
    }
    for (int v : {m_nChannel, m_nGainIndex, m_nRateIndex, m_bShowTimeDomain, m_nColorMode}) {
        line += std::to_string(v);
        line += ' ';
    }
    for (const std::string* s : {&m_strTestName, &m_strTestNo, &m_strPointNo}) {
        line += platform::Utf8ToGbk(*s);
        line += ' ';
    }
    line += platform::Utf8ToGbk(m_strDataPath);
    return line;
}

AnalysisSettings::LineRead AnalysisSettings::FromLine(std::string_view gbk)
{
    LineRead read;
    AnalysisSettings& s = read.settings;
    std::string& refused = read.refused;
    FieldReader in(gbk);
    [&] {
        double* doubles[] = {&s.m_dCalibration, &s.m_dDbLow, &s.m_dDbHigh};
        for (double* field : doubles) {
            auto v = in.Double();
            if (!v)
                return;
            *field = *v;
        }
        int* ints[] = {&s.m_nChannel, &s.m_nGainIndex, &s.m_nRateIndex, &s.m_bShowTimeDomain, &s.m_nColorMode};
        for (int* field : ints) {
            auto v = in.Int();
            if (!v)
                return;
            *field = *v;
        }
        const std::pair<std::string*, const char*> names[] = {
            {&s.m_strTestName, kTestNameLabel}, {&s.m_strTestNo, kTestNoLabel}, {&s.m_strPointNo, kPointNoLabel}};
        for (const auto& [field, label] : names) {
            auto v = in.Word();
            if (!v)
                return;
            std::string name = platform::GbkToUtf8(CutName(*v));
            if (IsFileNamePart(name))
                *field = std::move(name);
            else
                refused += std::string(refused.empty() ? "" : "\r\n") + "pel.dat 中的" + label
                    + "不能含有“/”或空字符，改用“" + *field + "”。";
        }
        if (auto v = in.RestOfLine())
            s.m_strDataPath = platform::GbkToUtf8(*v);
    }();
    return read;
}
