#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>

// The texts of the analysis picture, built apart from the drawing so that
// the full paint and the cursor redraw write exactly the same characters.
namespace display {

// Label i (0..5) of the frequency scale: the plot's top is 0.4 * fs.
std::string FrequencyLabel(int i, double fs);

// "%.3fS" of a time in seconds; the time scales' labels.
std::string SecondsLabel(double seconds);
// The plot's time scale at its left end: "0S", or the start of a stretch
// taken from later in a file.
std::string ScaleStartLabel(double startSeconds);
// Label i of the plot's time scale: one interval is 50 columns.
double ColumnScaleSeconds(int hop, int i, double fs);
// Label i of the time panel under the complete picture: 102.4 samples per interval.
double TraceScaleSeconds(int i, double fs);

// A round frequency's label on a scale of the analyst's: "20Hz", "2.5kHz".
std::string HzLabel(double hz);

// The readout of cell (k, j) holding a dB; unitGbk is the unit field's GBK
// bytes, shown after "dB" unless it is "μPa". Times count from start
// seconds; line j's frequency is j fs / 1024, or rowHz[j] when given.
std::string ReadoutText(int k, int j, int hop, double fs, double db, std::string_view unitGbk,
                        double startSeconds = 0.0, std::span<const double> rowHz = {});

std::string IdentificationText(const std::string& testName, const std::string& testNo,
                               const std::string& pointNo);
std::string DateTimeText(const std::tm& now);
std::string MinMaxText(double minimum, double maximum);
// The time panel's full scale, "%dmv" at its top and "-%dmv" at its bottom.
std::string FullScaleLabel(int mv);
std::string NegativeFullScaleLabel(int mv);

// The local time that printed and exported pictures carry, or the time
// SOURCE_DATE_EPOCH gives (PictureDate.h). Tests install a fixed clock;
// null puts the system clock back.
using LocalClock = std::tm (*)();
void SetLocalClock(LocalClock clock);
std::tm CurrentLocalTime();

} // namespace display
