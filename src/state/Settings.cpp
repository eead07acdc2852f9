// The settings file "pel.dat": one line of blank-separated fields in the
// current directory, read when a view is made and written when it closes.
//
//   calibration dbLow dbHigh channel gainIndex rateIndex timePanel colourMode
//   testName testNo pointNo dataPath
//
// Doubles carry six decimals; the data path is the rest of the line and may
// hold blanks. The file is GBK text.

#include "state/NameFields.h"
#include "state/PELView.h"
#include "state/SampleRates.h"
#include "state/SettingsFile.h"

#include "host/HostApplication.h"
#include "platform/Files.h"
#include "platform/FixedText.h"
#include "platform/KeptFile.h"
#include "platform/Text.h"
#include "platform/Ui.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxNameBytes = 49;   // fields 9 to 11
// A settings line is short; anything longer is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::atomic<bool> g_settingsFileInUse{true};

// Nothing when the current directory cannot be told (it was deleted): the
// settings then have no file at all, rather than one in the root folder.
std::optional<std::string> SettingsPath()
{
    if (!g_settingsFileInUse.load())
        return std::nullopt;
    const std::string folder = platform::CurrentDirectory();
    if (folder.empty())
        return std::nullopt;
    return folder == "/" ? "/pel.dat" : folder + "/pel.dat";
}

double RateOfIndex(int index)
{
    if (index < 0 || index >= kSampleRateCount)
        return kSampleRates[0];
    return kSampleRates[index];
}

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

void SetSettingsFileInUse(bool inUse)
{
    g_settingsFileInUse.store(inUse);
}

void CPELView::LoadSettings()
{
    m_dCalibration = 0.05;
    m_dDbLow = 20.0;
    m_dDbHigh = 80.0;
    m_nChannel = 0;
    m_nGainIndex = 0;
    m_nRateIndex = 0;
    m_bShowTimeDomain = 0;
    m_nColorMode = 0;
    m_strTestName = "ABC";
    m_strTestNo = "1";
    m_strPointNo = "1";
    m_strDataPath = platform::HomeDirectory() + "/KOVAOUT";

    // A file that cannot be read gives the defaults, and it stays as it is
    // when the view closes: the user is told so.
    const std::optional<std::string> path = SettingsPath();
    const platform::KeptRead read = path ? platform::ReadKeptFile(*path, kMaxSettingsBytes)
                                         : platform::KeptRead{};
    if (read.file.state == platform::KeptState::Unreadable) {
        m_strUnreadSettings = *path;
        if (platform::Ui* ui = m_pHostApp->GetUi())
            ui->MessageBox("设置文件 " + *path + " 不能读取（" + read.file.reason
                               + "），本窗口用缺省设置，该文件保持原样。",
                           "语图分析", platform::MessageButtons::Ok);
    }
    std::string refused;   // names that cannot be part of a file name
    if (read.content) {
        FieldReader in(*read.content);
        [&] {
            double* doubles[] = {&m_dCalibration, &m_dDbLow, &m_dDbHigh};
            for (double* field : doubles) {
                auto v = in.Double();
                if (!v)
                    return;
                *field = *v;
            }
            int* ints[] = {&m_nChannel, &m_nGainIndex, &m_nRateIndex, &m_bShowTimeDomain,
                           &m_nColorMode};
            for (int* field : ints) {
                auto v = in.Int();
                if (!v)
                    return;
                *field = *v;
            }
            const std::pair<std::string*, const char*> names[] = {
                {&m_strTestName, kTestNameLabel}, {&m_strTestNo, kTestNoLabel}, {&m_strPointNo, kPointNoLabel}};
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
                m_strDataPath = platform::GbkToUtf8(*v);
        }();
    }
    if (!refused.empty()) {
        if (platform::Ui* ui = m_pHostApp->GetUi())
            ui->MessageBox(refused, {}, platform::MessageButtons::Ok);
    }
    m_dRequestedRate = RateOfIndex(m_nRateIndex);
    m_dSampleRate = m_dRequestedRate;

    int clock = 0;
    m_driver.AdjustRate(m_nCardType, m_dRequestedRate, &clock, &m_dRequestedRate, 1);
    m_dSampleRate = m_dRequestedRate;
}

bool CPELView::SaveSettings()
{
    const std::optional<std::string> path = SettingsPath();
    if (!path || *path == m_strUnreadSettings)
        return false;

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

    // Written whole or not at all: a full disk leaves the old file, and the
    // settings count as not written. So do they when the file is to be
    // kept: the user pinned it read-only, or it could not be read (and the
    // user heard of it when the view opened).
    return static_cast<bool>(platform::RewriteKeptFile(*path, line, kMaxSettingsBytes));
}
