#pragma once

#include "platform/text/LanguageText.h"

// What the analysis says when it refuses a choice, a calibration file, a
// span or a selection box, in both interface languages ("{}": a value,
// platform::Filled). The options' names and words stay as typed.
namespace analysis {

enum class AnalysisText {
    ExpectedWord,         // {} the option, {} the words it takes, {} the value
    ExpectedHz,           // {} the option, {} the value
    FftPoints,            // {} the value
    FrameSamples,         // {} the value
    HopSamples,           // {} the value
    WindowFrom,           // {} the window, {} the lowest, {} the highest, {} an example, {} the value
    WindowAbove,          // the same, the lowest not taken
    WindowName,           // {} the value
    OptionSays,           // {} the option, {} what it says
    CalibrationMissing,
    UnknownOption,        // {} the option
    FrameOverFft,         // {} the frame, {} the transform
    FminOverFmax,         // {} fmin, {} fmax
    LogFmin,              // {} fmin
    FmaxOverNyquist,      // {} fmax, {} half the rate
    FminOverFmaxHz,       // {} fmin, {} fmax
    OptionAndValue,       // {} the rest of the text
    CalibrationLine,      // {} the line, {} what is wrong with it
    CalibrationAtZero,
    CalibrationFalling,
    CalibrationEmpty,
    CalibrationTooLarge,
    CalibrationFile,      // {} the file, {} the reason
    CalibrationIn,        // {} the file, {} the line's reason
    SpanForm,             // {} the value
    SpanNegative,         // {} the value
    SpanOrder,            // {} the value
    SpanStartPast,        // {} T0, {} the file's length
    SpanEndPast,          // {} T1, {} the file's length
    SpanShort,            // {} its length, {} its samples
    Seconds,              // {} a number of seconds
    TableLine,            // {} the line, {} what is wrong with it
    TableColumn,          // {} the column
    TableNoNumber,        // {} the column, {} the field
    FrequencyAlone,
    FrequencyForm,
    NeitherTableNorLabels,
    BoxTimes,             // {} begin, {} end
    BoxFrequencies,       // {} low, {} high
    BoxOutsideStretch,    // {} start, {} end
    BoxOutsideBand,       // {} low, {} high
    BoxNoColumn,          // {} the columns' spacing
    BoxNoRow,
    BoxSilent,
    DbfsOnlyOfAudio,      // a window's dBFS of a record
    HopBeyondHeld,        // {} the hop, {} the samples a window holds
    NoPictureToMeasure,
};

inline constexpr platform::TextRow<AnalysisText> kAnalysisTexts[] = {
    {AnalysisText::ExpectedWord, "{}：应为 {}：{}", "{}: expected {}: {}"},
    {AnalysisText::ExpectedHz, "{}：应为频率（Hz），0 或更多：{}", "{}: expected a frequency in Hz, 0 or more: {}"},
    {AnalysisText::FftPoints, "--fft：应为 64 到 65536 之间的 2 的幂：{}",
     "--fft: expected a power of two from 64 to 65536: {}"},
    {AnalysisText::FrameSamples, "--frame：应为每帧的样本数，16 或更多（至多 --fft）：{}",
     "--frame: expected samples per frame, 16 or more (at most --fft): {}"},
    {AnalysisText::HopSamples, "--hop：应为相邻两帧相隔的样本数，1 或更多：{}",
     "--hop: expected samples from one frame to the next, 1 or more: {}"},
    {AnalysisText::WindowFrom, "{} 的参数从 {} 到 {}，例如 {}：{}", "{} takes a parameter from {} to {}, e.g. {}: {}"},
    {AnalysisText::WindowAbove, "{} 的参数大于 {}、至多 {}，例如 {}：{}",
     "{} takes a parameter above {} to {}, e.g. {}: {}"},
    {AnalysisText::WindowName,
     "应为 rect、hann、hamming、blackman、blackman-harris、flattop、kaiser:BETA、gauss:SIGMA 或 tukey:ALPHA：{}",
     "expected rect, hann, hamming, blackman, blackman-harris, flattop, kaiser:BETA, gauss:SIGMA or "
     "tukey:ALPHA: {}"},
    {AnalysisText::OptionSays, "{}：{}", "{}: {}"},
    {AnalysisText::CalibrationMissing, "--calibration：应为一个文件", "--calibration: expected a file"},
    {AnalysisText::UnknownOption, "未知选项：{}", "unknown option: {}"},
    {AnalysisText::FrameOverFft, "--frame：{} 个样本的帧比变换长（--fft {}）",
     "--frame: a frame of {} samples is longer than the transform (--fft {})"},
    {AnalysisText::FminOverFmax, "--fmin {} 必须低于 --fmax {}", "--fmin {} must be below --fmax {}"},
    {AnalysisText::LogFmin, "--fmin：对数刻度从 0 Hz 以上开始：{}", "--fmin: the log scale starts above 0 Hz: {}"},
    {AnalysisText::FmaxOverNyquist, "--fmax {} Hz 高于采样率的一半（{} Hz）",
     "--fmax {} Hz is above half the sample rate ({} Hz)"},
    {AnalysisText::FminOverFmaxHz, "--fmin {} Hz 必须低于 --fmax {} Hz", "--fmin {} Hz must be below --fmax {} Hz"},
    {AnalysisText::OptionAndValue, "应为选项和它的值：{}", "expected an option and its value: {}"},
    {AnalysisText::CalibrationLine, "第 {} 行：{}", "line {}: {}"},
    {AnalysisText::CalibrationAtZero, "频率必须高于 0 Hz", "the frequency must be above 0 Hz"},
    {AnalysisText::CalibrationFalling, "频率必须逐行升高", "the frequencies must rise from line to line"},
    {AnalysisText::CalibrationEmpty, "没有一行写着频率（Hz）和偏差（dB）",
     "no line holds a frequency in Hz and a deviation in dB"},
    {AnalysisText::CalibrationTooLarge, "大于 16 MB，不是校准文件", "larger than 16 MB, not a calibration file"},
    {AnalysisText::CalibrationFile, "{}：{}", "{}: {}"},
    {AnalysisText::CalibrationIn, "{}，{}", "{}, {}"},
    {AnalysisText::SpanForm, "--span：应为从文件开头算起的秒数 T0,T1，例如 60,70（或 T0,end）：{}",
     "--span: expected T0,T1 in seconds from the file's start, e.g. 60,70 (or T0,end): {}"},
    {AnalysisText::SpanNegative, "--span：T0 必须是 0 或更多：{}", "--span: T0 must be 0 or more: {}"},
    {AnalysisText::SpanOrder, "--span：T1 必须在 T0 之后：{}", "--span: T1 must be after T0: {}"},
    {AnalysisText::SpanStartPast, "--span：T0 {} 秒已过文件末尾（{}）",
     "--span: T0 {} s is past the end of the file ({})"},
    {AnalysisText::SpanEndPast, "--span：T1 {} 秒已过文件末尾（{}）；T0,end 到文件末尾为止",
     "--span: T1 {} s is past the end of the file ({}); T0,end ends at its end"},
    {AnalysisText::SpanShort, "--span：{} 只有 {} 个样本；时段至少要 500 个，每列一个",
     "--span: {} holds {} samples; a span takes at least 500, one a column"},
    {AnalysisText::Seconds, "{} 秒", "{} s"},
    {AnalysisText::TableLine, "第 {} 行：{}", "line {}: {}"},
    {AnalysisText::TableColumn, "选区表没有“{}”一栏", "the selection table has no column \"{}\""},
    {AnalysisText::TableNoNumber, "“{}”不是数：“{}”", "\"{}\" is no number: \"{}\""},
    {AnalysisText::FrequencyAlone, "频率行（\\⇥低⇥高）前面没有标注", "a frequency line (\\⇥low⇥high) that follows no label"},
    {AnalysisText::FrequencyForm, "频率行应为 \\⇥低⇥高，两个数", "a frequency line needs \\⇥low⇥high, two numbers"},
    {AnalysisText::NeitherTableNorLabels, "既不是选区表也不是标注：标注行是 起点⇥终点⇥标注，前两个是数",
     "neither a selection table nor labels: a label line is start⇥end⇥label, two numbers first"},
    {AnalysisText::BoxTimes, "它的起始时间 {} 秒不在结束时间 {} 秒之前",
     "its begin time {} s is not before its end time {} s"},
    {AnalysisText::BoxFrequencies, "它的下限频率 {} Hz 不低于上限频率 {} Hz",
     "its low frequency {} Hz is not below its high frequency {} Hz"},
    {AnalysisText::BoxOutsideStretch, "它在分析的时段 {} 到 {} 秒之外",
     "it lies outside the stretch analysed, {} to {} s"},
    {AnalysisText::BoxOutsideBand, "它在分析的频带 {} 到 {} Hz 之外", "it lies outside the band analysed, {} to {} Hz"},
    {AnalysisText::BoxNoColumn, "没有一列的帧从它里面开始（列与列相隔 {} 秒）",
     "no column's frame starts within it (columns are {} s apart)"},
    {AnalysisText::BoxNoRow, "没有一行的中心在它里面", "no row's centre lies within it"},
    {AnalysisText::BoxSilent, "它里面没有信号（静音）：没有可测量的", "it holds no signal (silence): nothing to measure"},
    {AnalysisText::DbfsOnlyOfAudio, "--level dbfs 用于满量程已知的音频文件；记录的满量程是其声卡的",
     "--level dbfs is for audio files, whose full scale is known; a record's is its card's"},
    {AnalysisText::HopBeyondHeld, "--hop {}：最后一列的帧超出了窗口保存的 {} 个样本",
     "--hop {}: the last column's frame lies beyond the {} samples the window holds"},
    {AnalysisText::NoPictureToMeasure, "没有可以在上面测量的图", "there is no picture to measure it on"},
};

inline std::string Said(AnalysisText id, int language, std::initializer_list<std::string_view> values = {})
{
    return platform::Filled(platform::TextIn(kAnalysisTexts, id, language), values);
}

} // namespace analysis
