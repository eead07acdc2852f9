/*
 * Builds the picture's label strings and works out the times and frequencies some of them show.
 * Numbers and names go through Format, date parts through Strftime. The one state kept between
 * calls is the clock pointer, which SetLocalClock replaces and CurrentLocalTime calls.
 */
#include "display/Labels.h"

#include "display/Layout.h"
#include "display/PictureDate.h"
#include "platform/text/Text.h"
#include "state/PictureShape.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace display {

namespace {

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // vsnprintf uses up its argument list, so the measuring pass takes args and the writing pass
    // takes this copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string Strftime(const char* format, const std::tm& time)
{
    char buffer[64];
    // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &time);
    return std::string(buffer, length);
}

// SOURCE_DATE_EPOCH, when it holds a time, stands for the clock; a value
// that holds none is the front end's to report (render refuses it).
std::tm SystemLocalTime()
{
    if (const std::optional<std::tm> fixed = SourceDateOf(std::getenv(kSourceDateEpoch)).time)
        return *fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Never null: SetLocalClock turns null into SystemLocalTime, so CurrentLocalTime can call it
// untested.
LocalClock g_clock = SystemLocalTime;

} // namespace

std::string FrequencyLabel(int i, double fs)
{
    if (i == 0)
        return "0Hz";
    // A whole number of kHz reads "kHz"; the rest in Hz. The Hz factor is the
    // double just above 0.08, as the kHz factor times 1000 gives it.
    const double kHz = i * fs * 8e-05;
    // Label 5 at fs 50000 gives 20 and reads "20kHz"; label 1 at 44100 gives 3.528 and reads
    // "3528Hz".
    if (kHz - std::floor(kHz) < 0.001)
        return Format("%dkHz", TruncToInt(kHz));
    return Format("%.0fHz", i * fs * 0.08000000000000002);
}

std::string SecondsLabel(double seconds) { return Format("%.3fS", seconds); }

std::string ScaleStartLabel(double startSeconds)
{
    return startSeconds == 0.0 ? "0S" : SecondsLabel(startSeconds);
}

double ColumnScaleSeconds(int hop, int i, double fs) { return (hop * i * 50.0) / fs; }

double TraceScaleSeconds(int i, double fs) { return (i * 102.4) / fs; }

std::string HzLabel(double hz)
{
    if (hz >= 1000.0)
        return Format("%gkHz", std::round(hz) / 1000.0);
    // Rounding first sets the precision, as %g drops trailing zeros: one decimal below 10, none
    // from there up, so 2.54 reads "2.5Hz" and 31.5 reads "32Hz".
    return Format("%gHz", hz < 10.0 ? std::round(hz * 10.0) / 10.0 : std::round(hz));
}

std::string ReadoutText(int k, int j, int hop, double fs, double db, std::string_view unitGbk,
                        double startSeconds, std::span<const double> rowHz)
{
    // In samples a long file's overview counts beyond an int.
    const double t = startSeconds + static_cast<double>(hop) * k / fs;
    const double f = rowHz.empty() ? j * fs * 0.0009765625 : rowHz[j];
    if (unitGbk == kUnitMicroPascal)
        return Format("第%d条谱线      t =%.3fs      f =%.2fHz    A =%.2fdB", k + 1, t, f, db);
    const std::string unit = platform::GbkToUtf8(unitGbk);
    return Format("第%d条谱线      t =%.3fs      f =%.2fHz    A =%.2fdB(%s)", k + 1, t, f, db,
                  unit.c_str());
}

std::string IdentificationText(const std::string& testName, const std::string& testNo,
                               const std::string& pointNo)
{
    // The fixed words keep the result from being empty even for three empty names;
    // DrawingCache::Identification relies on this to tell a line already made from none.
    return Format("试验名: %s  试验号: %s   测点号: %s", testName.c_str(), testNo.c_str(),
                  pointNo.c_str());
}

std::string DateTimeText(const std::tm& now)
{
    const std::string date = Format("%s-%s-%s", Strftime("%Y", now).c_str(),
                                    Strftime("%m", now).c_str(), Strftime("%d", now).c_str());
    // %X follows the C library's current locale; in the "C" locale it reads like 14:05:09.
    return "日期：" + date + "      时间：" + Strftime("%X", now);
}

std::string MinMaxText(double minimum, double maximum)
{
    return Format("min=%.2f max=%.2f", minimum, maximum);
}

std::string FullScaleLabel(int mv) { return Format("%dmv", mv); }

std::string NegativeFullScaleLabel(int mv) { return Format("-%dmv", mv); }

void SetLocalClock(LocalClock clock) { g_clock = clock ? clock : SystemLocalTime; }

std::tm CurrentLocalTime() { return g_clock(); }

} // namespace display
