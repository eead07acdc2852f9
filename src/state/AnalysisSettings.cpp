// The settings value and its line in the settings file:
//
//   calibration dbLow dbHigh channel gainIndex rateIndex timePanel colourMode
//   testName testNo pointNo dataPath

#include "state/AnalysisSettings.h"

#include "state/LevelReference.h"
#include "state/NameFields.h"
#include "state/SampleRates.h"

#include "platform/files/Files.h"
#include "platform/text/FixedText.h"
#include "platform/text/LineScanner.h"
#include "platform/text/Text.h"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr std::size_t kMaxNameBytes = 49;   // test name, test number, point number
constexpr double kDefaultCalibration = 0.05;
constexpr double kDefaultRangeDb = 60.0;

// The fields as the user knows them, for messages about the file.
constexpr const char* kCalibrationLabel = "标定值";
constexpr const char* kDbLowLabel = "显示下限";
constexpr const char* kDbHighLabel = "显示上限";
constexpr const char* kChannelLabel = "通道";
constexpr const char* kGainIndexLabel = "程控倍数序号";
constexpr const char* kRateIndexLabel = "采样频率序号";
constexpr const char* kTimePanelLabel = "时域显示";
constexpr const char* kColorModeLabel = "颜色方式";
constexpr const char* kDataPathLabel = "数据路径";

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

std::string EndedBefore(const char* label)
{
    return std::string("文件在“") + label + "”之前就结束了，从这一项起都用缺省值。";
}

std::string ValueText(double value) { return platform::FixedText(value); }
std::string ValueText(int value) { return std::to_string(value); }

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

bool AnalysisSettings::FitRange(const SpectrogramMatrix& spectrogram)
{
    bool finite = false;
    double highest = -100.0;
    for (int k = 0; k < kColumns; ++k)
        for (const double level : spectrogram.Column(k)) {
            if (!std::isfinite(level))
                continue;
            finite = true;
            if (level > highest)
                highest = level;
        }
    if (!finite)
        return false;
    m_dDbHigh = std::trunc(highest) + 3.0;
    m_dDbLow = m_dDbHigh - 65.0;
    return true;
}

std::optional<double> AnalysisSettings::RequestedRate() const
{
    if (m_nRateIndex < 0 || m_nRateIndex >= kSampleRateCount)
        return std::nullopt;
    return kSampleRates[m_nRateIndex];
}

std::string AnalysisSettings::Line() const
{
    // A number that is not finite would read back as a fault: the file
    // holds the field's default instead, never inf or nan.
    const AnalysisSettings defaults;
    std::string line;
    for (const auto& [v, fallback] : {std::pair{m_dCalibration, defaults.m_dCalibration},
                                     std::pair{m_dDbLow, defaults.m_dDbLow}, std::pair{m_dDbHigh, defaults.m_dDbHigh}}) {
        platform::AppendFixed(line, std::isfinite(v) ? v : fallback);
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
    platform::LineScanner in(gbk);
    std::string kept;   // the fields read as the line gave them
    auto keep = [&kept](const char* label) { kept += std::string(kept.empty() ? "" : "、") + label; };
    auto fault = [&read](std::string text) { read.faults += (read.faults.empty() ? "" : "\r\n") + text; };
    // A word that is no number of its field's kind is passed over; the line
    // ending early leaves the rest.
    auto word = [&](const char* label) -> std::optional<std::string_view> {
        std::optional<std::string_view> w = in.Word();
        if (!w)
            fault(EndedBefore(label));
        return w;
    };
    // The number if there is one, else the fallback and a fault that says so.
    auto number = [&](const char* label, std::string_view text, auto value, auto fallback) {
        if (value) {
            keep(label);
            return *value;
        }
        fault(std::string(label) + "“" + platform::GbkToUtf8(std::string(text)) + "”不是可用的数，用缺省值 "
              + ValueText(fallback) + "。");
        return fallback;
    };
    [&] {
        const std::tuple<double*, const char*, bool (*)(double)> doubles[] = {
            {&s.m_dCalibration, kCalibrationLabel, [](double v) { return GivesFiniteLevels(v); }},
            {&s.m_dDbLow, kDbLowLabel, [](double v) { return std::isfinite(v); }},
            {&s.m_dDbHigh, kDbHighLabel, [](double v) { return std::isfinite(v); }}};
        for (const auto& [field, label, usable] : doubles) {
            const auto w = word(label);
            if (!w)
                return;
            std::optional<double> v = platform::LineScanner(*w).WordDouble();
            if (v && !usable(*v))
                v.reset();
            *field = number(label, *w, v, *field);
        }
        const std::pair<int*, const char*> ints[] = {{&s.m_nChannel, kChannelLabel},
                                                     {&s.m_nGainIndex, kGainIndexLabel},
                                                     {&s.m_nRateIndex, kRateIndexLabel},
                                                     {&s.m_bShowTimeDomain, kTimePanelLabel},
                                                     {&s.m_nColorMode, kColorModeLabel}};
        for (const auto& [field, label] : ints) {
            const auto w = word(label);
            if (!w)
                return;
            *field = number(label, *w, platform::LineScanner(*w).WordInt(), *field);
        }
        const std::pair<std::string*, const char*> names[] = {
            {&s.m_strTestName, kTestNameLabel}, {&s.m_strTestNo, kTestNoLabel}, {&s.m_strPointNo, kPointNoLabel}};
        for (const auto& [field, label] : names) {
            const auto w = word(label);
            if (!w)
                return;
            std::string name = platform::GbkToUtf8(CutName(*w));
            if (IsFileNamePart(name)) {
                *field = std::move(name);
                keep(label);
            } else {
                read.refused += std::string(read.refused.empty() ? "" : "\r\n") + "pel.dat 中的" + label
                    + "不能含有“/”或空字符，改用“" + *field + "”。";
            }
        }
        if (auto v = in.RestOfLine()) {
            s.m_strDataPath = platform::GbkToUtf8(*v);
            keep(kDataPathLabel);
        } else {
            fault(EndedBefore(kDataPathLabel));
        }
    }();
    if (!read.faults.empty())
        read.faults += "\r\n" + (kept.empty() ? std::string("没有一项照文件读入。") : "照文件读入的有：" + kept + "。");
    return read;
}
