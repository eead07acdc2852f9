// The settings value and its line in the settings file:
//
//   calibration dbLow dbHigh channel gainIndex rateIndex timePanel colourMode
//   testName testNo pointNo dataPath

#include "state/AnalysisSettings.h"

#include "state/NameFields.h"
#include "state/SampleRates.h"

#include "platform/Files.h"
#include "platform/FixedText.h"
#include "platform/LineScanner.h"
#include "platform/Text.h"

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
    // The fields in order, each a whole word after white space; a read that
    // fails ends the reading, and the fields not read keep their values.
    platform::LineScanner in(gbk);
    [&] {
        double* doubles[] = {&s.m_dCalibration, &s.m_dDbLow, &s.m_dDbHigh};
        for (double* field : doubles) {
            auto v = in.WordDouble();
            if (!v)
                return;
            *field = *v;
        }
        int* ints[] = {&s.m_nChannel, &s.m_nGainIndex, &s.m_nRateIndex, &s.m_bShowTimeDomain, &s.m_nColorMode};
        for (int* field : ints) {
            auto v = in.WordInt();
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
