#pragma once

#include "host/OwnTexts.h"

// What "pel-cli render" says, in both interface languages ("{}": a value,
// host::Filled). "不能建立文件" is the system's own text and stays as it is.
enum class RenderText {
    NoFolder,             // {} the file, {} its folder
    NotAFolder,           // {} the file, {} what stands for its folder
    WriteFailed,          // {} the file, {} the reason
    PngFailed,            // {} the reason
    Unfinished,           // {} what went wrong
    Stopped,              // {} the signal, {} inputs not rendered, {} all the inputs
    ListLost,             // standard output failed
    ShardForm,            // --shard: {} the value, for each of the three
    ShardCount,
    ShardIndex,
    OverviewSummary,      // {} the word
    RangeForm,            // {} the value
    RangeOrder,           // {} the value
    ColourMode,           // {} the value
    FormatWord,           // {} the value
    ChannelNumber,        // {} the value
    StartSeconds,         // {} the value
    OneList,              // {} the first list, {} the second
    ListMissing,
    DateForm,             // {} the value
    ThreadCount,          // {} the most threads, {} the value
    NoRecord,
    RangeAndFit,
    PagesAndOverview,
    PagesAndStart,
    OverviewAndStart,
    OverviewClassic,
    OverviewAndTimePanel,
    SpanAndOthers,        // {} the other option
    SpanAndHop,
    SummaryWithoutSpan,
    SpanSummary,          // {} the word
    SpanTimePanel,
    SpanOfARecord,
    NotAnInput,
    SameOutput,           // {} the file
    OverInput,            // {} the output, {} the input it is
    PictureName,          // {} the -o value
    FolderNotMade,        // {} the folder
    ListZeroByte,         // --from: {} the line, {} the list's name
    ListLineTooLong,      // {} the line, {} the list's name, {} the most bytes
    ListRepeat,           // {} the line, {} the list's name, {} the line first naming it
    ListUnreadable,       // {} the list's name, {} the system's reason
    ListUnopened,         // {} the list's name, {} the system's reason
    ListEmpty,            // {} the list's name
    StandardInputList,    // the list's name when it is standard input
    DbfsOfARecord,
    TimePanelHop,         // {} the hop
    Progress,             // {} done, {} of all, {} the time so far, {} the time left
    NotCreated,           // {} the file, {} the system's reason
    NotCreatedSilent,     // {} the file, no reason known
    CalibrationRefused,   // {} why
    SelectForm,           // {} the value
    OneSelectionFile,     // {} the first file, {} the second
    SelectionsUnread,     // {} the file, {} the reason
    SelectionsTooLarge,
    SelectionsLine,       // {} the file, {} the line and what is wrong
    BoxRefused,           // {} the box's number, {} why
    BoxNotMeasured,       // {} the box's number, {} why
    BoxesOfOneInput,      // {} the inputs given
    BoxesOfOnePicture,
};

inline constexpr host::TextRow<RenderText> kRenderTexts[] = {
    {RenderText::NoFolder, "不能建立文件 {}：文件夹 {} 不存在", "不能建立文件 {}: the folder {} does not exist"},
    {RenderText::NotAFolder, "不能建立文件 {}：{} 不是文件夹", "不能建立文件 {}: {} is not a folder"},
    {RenderText::WriteFailed, "写入文件出错: {}（{}）", "cannot write the file {} ({})"},
    {RenderText::PngFailed, "PNG 图像不能生成：{}", "the PNG picture cannot be made: {}"},
    {RenderText::Unfinished, "未完成：{}", "not finished: {}"},
    {RenderText::Stopped, "被 {} 中止：{} 个输入没有生成图片（共 {} 个）", "stopped by {}: {} of {} inputs not rendered"},
    {RenderText::ListLost, "标准输出写不进去：写出了什么的清单丢失了",
     "cannot write the standard output: the list of what was written is lost"},
    {RenderText::ShardForm, "--shard：应为 K/N，N 份中的第 K 份，从 0 数起，例如 0/4：{}",
     "--shard: expected K/N, share K of N counted from 0, e.g. 0/4: {}"},
    {RenderText::ShardCount, "--shard：份数 N 必须是 1 或更多：{}", "--shard: N, the number of shares, must be 1 or more: {}"},
    {RenderText::ShardIndex, "--shard：K 从 0 数起，必须小于 N：{}", "--shard: K counts from 0 and must be below N: {}"},
    {RenderText::OverviewSummary, "--overview：应为 mean 或 max：{}", "--overview: expected mean or max: {}"},
    {RenderText::RangeForm, "--range：应为两个分贝数 LOW,HIGH，例如 20,80：{}",
     "--range: expected two numbers LOW,HIGH in dB, e.g. 20,80: {}"},
    {RenderText::RangeOrder, "--range：LOW 不能高于 HIGH：{}", "--range: LOW must not be above HIGH: {}"},
    {RenderText::ColourMode, "--colour：应为颜色模式 0..6：{}（或色图：viridis、magma、inferno、cividis）",
     "--colour: expected a colour mode 0..6: {} (or a map: viridis, magma, inferno, cividis)"},
    {RenderText::FormatWord, "--format：应为 png 或 bmp：{}", "--format: expected png or bmp: {}"},
    {RenderText::ChannelNumber, "--channel：应为声道号，第一个是 1：{}",
     "--channel: expected a channel number, 1 for the first: {}"},
    {RenderText::StartSeconds, "--start：应为从文件开头算起的秒数，0 或更多：{}",
     "--start: expected seconds from the file's start, 0 or more: {}"},
    {RenderText::OneList, "--from：只能有一个清单：{} 和 {}", "--from: one list only: {} and {}"},
    {RenderText::ListMissing, "--from：应为一个文件，或 - 表示标准输入", "--from: expected a file, or - for standard input"},
    {RenderText::DateForm, "--date：应为日期和时间 YYYY-MM-DD HH:MM:SS，例如 '2024-03-05 09:08:07'：{}",
     "--date: expected a date and time YYYY-MM-DD HH:MM:SS, e.g. '2024-03-05 09:08:07': {}"},
    {RenderText::ThreadCount, "--threads：应为线程数，1 到 {}：{}", "--threads: expected a number of threads, 1 to {}: {}"},
    {RenderText::NoRecord, "没有给出记录", "no record given"},
    {RenderText::RangeAndFit, "--range 和 --fit 不能同时使用", "--range and --fit exclude each other"},
    {RenderText::PagesAndOverview, "--pages 和 --overview 不能同时使用", "--pages and --overview exclude each other"},
    {RenderText::PagesAndStart, "--pages 和 --start 不能同时使用：各页从 0 开始，每页接着前一页",
     "--pages and --start exclude each other: the pages start at 0, each where the one before ends"},
    {RenderText::OverviewAndStart, "--overview 和 --start 不能同时使用：概览是整个文件的",
     "--overview and --start exclude each other: the overview is of the whole file"},
    {RenderText::OverviewClassic, "--overview 只用经典分析：1024 点、四种窗、线性频率、分贝",
     "--overview takes the classic analysis only: 1024 points, the four windows, the linear scale in dB"},
    {RenderText::OverviewAndTimePanel,
     "--overview 和 --time-panel 不能同时使用：时域面板显示一帧的样本，而概览的一列代表许多帧",
     "--overview and --time-panel exclude each other: the time panel shows one frame's samples, and an overview "
     "column stands for many frames"},
    {RenderText::SpanAndOthers, "--span 和 {} 不能同时使用：时段决定图片显示哪些样本",
     "--span and {} exclude each other: the span says which samples the picture shows"},
    {RenderText::SpanAndHop, "--span 和 --hop 不能同时使用：时段决定各列，500 列分它的样本",
     "--span and --hop exclude each other: the span sets the columns, 500 over its samples"},
    {RenderText::SummaryWithoutSpan, "--summary 要和 --span 一起用（概览用它自己的：--overview max）",
     "--summary goes with --span (the overview takes its own: --overview max)"},
    {RenderText::SpanSummary, "--summary：应为 mean 或 max：{}", "--summary: expected mean or max: {}"},
    {RenderText::SpanTimePanel,
     "--time-panel：这个时段的列比一帧长，每列代表许多帧；时域面板显示一帧的样本",
     "--time-panel: the span's columns are longer than a frame and each stands for many; the time panel shows "
     "one frame's samples"},
    {RenderText::SpanOfARecord, "--span 用于音频文件：记录只有一张图的样本，它的图全部显示出来",
     "--span is for audio files: a record holds one picture's samples, and its picture shows them all"},
    {RenderText::NotAnInput, "不是记录参数文件的名字（应为 名称#测点号.tsp），也不是音频文件（.wav、.flac 等）",
     "neither a record's parameter file (NAME#POINT.tsp) nor an audio file (.wav, .flac, ...)"},
    {RenderText::SameOutput, "与前面的记录输出到同一个文件：{}", "goes to the same file as an input before it: {}"},
    {RenderText::OverInput, "输出会写在输入文件上：{} 就是 {}，什么都没有写",
     "the output would be written over an input: {} is {}; nothing was written"},
    {RenderText::PictureName, "-o：图片文件名以 .bmp 或 .png 结尾（或 -o 指一个文件夹）：{}",
     "-o: a picture file's name ends in .bmp or .png (or -o names a folder): {}"},
    {RenderText::FolderNotMade, "输出文件夹不能建立：{}", "the output folder cannot be made: {}"},
    {RenderText::ListZeroByte, "--from：清单 {2} 的第 {1} 行含有零字节（名字一行一个）",
     "--from: line {} of the list {} holds a zero byte (the names go one a line)"},
    {RenderText::ListLineTooLong, "--from：清单 {2} 的第 {1} 行比路径可有的长度还长（{3} 字节）",
     "--from: line {} of the list {} is longer than a path can be ({} bytes)"},
    {RenderText::ListRepeat, "--from：清单 {2} 的第 {1} 行重复了第 {3} 行", "--from: line {} of the list {} repeats line {}"},
    {RenderText::ListUnreadable, "--from：不能读取清单 {}{}", "--from: cannot read the list {}{}"},
    {RenderText::ListUnopened, "--from：不能打开清单 {}{}", "--from: cannot open the list {}{}"},
    {RenderText::ListEmpty, "没有给出记录：清单 {} 一个也没有列出", "no record given: the list {} names none"},
    {RenderText::StandardInputList, "（标准输入）", "on standard input"},
    {RenderText::DbfsOfARecord, "--level dbfs 用于满量程已知的音频文件；记录的满量程是其声卡的",
     "--level dbfs is for audio files, whose full scale is known; a record's is its card's"},
    {RenderText::TimePanelHop, "--time-panel：--hop {} 时光标列的帧超出了面板显示的 512000 个样本",
     "--time-panel: with --hop {} the cursor column's frame lies beyond the 512000 samples the panel shows"},
    {RenderText::Progress, "已完成 {1}/{2}，已用 {3}，约剩 {4}", "{} of {} done, {} elapsed, about {} left"},
    {RenderText::NotCreated, "不能建立文件 {}（{}）", "不能建立文件 {} ({})"},
    {RenderText::NotCreatedSilent, "不能建立文件 {}", "不能建立文件 {}"},
    {RenderText::CalibrationRefused, "--calibration：{}", "--calibration: {}"},
    {RenderText::SelectForm, "--select：应为四个数 T0,T1,F0,F1（秒、秒、Hz、Hz），例如 1,1.5,1000,3000：{}",
     "--select: expected four numbers T0,T1,F0,F1 (seconds, seconds, Hz, Hz), e.g. 1,1.5,1000,3000: {}"},
    {RenderText::OneSelectionFile, "--selections：只能有一个文件：{} 和 {}", "--selections: one file only: {} and {}"},
    {RenderText::SelectionsUnread, "--selections：{}：{}", "--selections: {}: {}"},
    {RenderText::SelectionsTooLarge, "大于 64 MB", "larger than 64 MB"},
    {RenderText::SelectionsLine, "--selections：{}，{}", "--selections: {}, {}"},
    {RenderText::BoxRefused, "选区 {} 不能用：{}", "box {} refused: {}"},
    {RenderText::BoxNotMeasured, "选区 {}：{}", "box {}: {}"},
    {RenderText::BoxesOfOneInput, "--select、--selections、--table 和 --labels 只用于一个输入，不是 {} 个",
     "--select, --selections, --table and --labels take one input, not {}"},
    {RenderText::BoxesOfOnePicture,
     "--select、--selections、--table 和 --labels 只用于一张图片：不能与 --pages 或 --overview 同用",
     "--select, --selections, --table and --labels take one picture: not with --pages or --overview"},
};

inline std::string Said(RenderText id, int language, std::initializer_list<std::string_view> values = {})
{
    return host::Filled(host::TextIn(kRenderTexts, id, language), values);
}
