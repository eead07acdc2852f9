/*
 * Supplies the texts of the desktop's windows in Chinese and English. One function per language
 * fills a HostTexts member by member, and HostTextsFor builds both sets once and hands out a
 * reference to the one asked for. The audio file filter is the one text put together here at run
 * time, from the extension list in the platform's audio code. Places marked %1, %2 and so on are
 * filled later by the code that shows the text, so the two languages must agree on what each
 * number stands for.
 */
#include "desktop/HostTexts.h"

#include "platform/media/AudioFile.h"

#include <QStringList>

namespace desktop {

namespace {

// The audio files the sound-file library reads, by their usual names:
// "*.wav;*.flac;...".
QString AudioPatterns()
{
    // Extensions "wav" and "flac" would give "*.wav;*.flac". The length is passed to fromLatin1
    // because a string_view need not end in a null character.
    QStringList patterns;
    for (const std::string_view extension : platform::kAudioFileExtensions)
        patterns << "*." + QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    return patterns.join(';');
}

// Members are set by name, so the compiler does not notice one that is left out: it would keep its
// default value. A new text therefore needs a line here and one in EnglishTexts, which keeps the
// same order for comparison.
HostTexts ChineseTexts()
{
    HostTexts t;
    t.appTitle = "语图分析";
    t.ready = "就绪";
    t.toolbarTitle = "工具栏";
    t.aboutCaption = "关于语图分析";
    // %1 is the program's version, filled in by ShowAbout.
    t.aboutText = "语图分析 %1\n\n声音与振动信号的语图：500 个时间列，407 条频率线，"
                  "每列是一块 1024 点信号的频谱（dB）。";
    t.noMainMenu = "本程序只有语图分析，没有主菜单。";
    t.noOtherModules = "本程序只有语图分析，没有其他模块可选。";
    t.noHelp = "本程序没有帮助文件。";
    t.windowNotOpened = "无法打开新的分析窗口。";
    t.handlerFailed = "命令未能完成：%1";
    t.saveFileCaption = "另存为";
    t.openFileCaption = "打开";
    t.colourCaption = "颜色设置";
    t.ok = "确定";
    t.cancel = "取消";
    t.printFailed = "打印失败：页面未能输出。";
    t.hostToolbarTitle = "音频文件";
    t.openAudioFile = "打开音频文件";
    t.openAudioTip = "把 WAV、FLAC 等音频文件调入当前分析窗口";
    // Descriptions and patterns alternate between bars, and a double bar ends the list. The
    // description carries no patterns of its own, unlike those of boxFileFilter, which already end
    // with theirs in parentheses.
    t.audioFileFilter = "音频文件|" + AudioPatterns() + "|所有文件|*||";
    t.copySpectrum = "复制频谱数据";
    t.copySpectrumTip = "把光标所在列的频谱作为文本（频率和电平，制表符分隔）复制到剪贴板";
    // Told both when no window is active and when the active view has no selection text.
    t.noSpectrum = "还没有语图，没有频谱可复制。";
    t.windowFunction = "窗函数";
    t.windowFunctionTip = "音频文件每帧分析前所加的窗函数；换一个，当前分析窗口里的这一段音频就用它重新分析";
    t.windowRect = "矩形窗";
    t.windowHann = "汉宁窗";
    t.windowHamming = "海明窗";
    t.windowBlackman = "布莱克曼窗";
    t.previousPage = "上一页";
    // Used as tool tip and as status tip alike, as are the tips of the start box, the colour map,
    // the legend and the analysis choice; a line break would not suit the status bar.
    t.previousPageTip = "显示音频文件的上一页：当前一段之前的一个窗口长的样本";
    t.nextPage = "下一页";
    t.nextPageTip = "显示音频文件的下一页：当前一段之后的一个窗口长的样本";
    t.wholeFile = "整个文件";
    t.wholeFileTip = "在图中显示整个音频文件，频率回到分析设置的范围（Ctrl+F）";
    t.pageSize = "原始大小";
    t.pageSizeTip = "回到一个窗口长的一页，从所显示的一段的开始，频率回到分析设置的范围（Ctrl+2）";
    // Also the label of the start box in the tool bar's overflow menu, so it has no trailing
    // space; BuildPagingItems adds one for the prefix. The unit below is a bare suffix and brings
    // its own leading space: "起始 12.00 秒".
    t.pageStart = "起始";
    t.pageStartUnit = " 秒";
    t.pageStartTip = "音频文件从第几秒起显示：输入后按回车";
    // AudioPages::Text receives this pattern; keep all six places when rewording.
    t.pagesStatus = "%1  第 %2/%3 页  %4–%5 / %6";
    // %1 is the start asked for and %2 the last page's start, both with two decimals. Shown only
    // when the start lies more than 0.005 s past the last page's and the move succeeded.
    t.pageStartBeyond = "起始 %1 秒在最后一页之后：最后一页从 %2 秒起";
    t.titleWithName = "%1 - %2";
    t.pngNotWritten = "PNG 文件 %1 未能写入：%2";
    t.runProgress = "%1  %2 块/秒";
    t.runLost = "  丢失 %1 块";
    t.deviceGenerator = "仿真信号发生器";
    t.deviceSoundCard = "声卡";
    t.deviceAdCard = "A/D卡";
    t.deviceNone = "无采集设备";
    t.deviceOther = "设备 %1";
    t.pageSetupCaption = "页面设置";
    t.paperSize = "纸张大小";
    t.orientation = "方向";
    t.portrait = "纵向";
    t.landscape = "横向";
    t.marginLeft = "左边距";
    t.marginTop = "上边距";
    t.marginRight = "右边距";
    t.marginBottom = "下边距";
    t.millimetres = " 毫米";
    t.pageSetupRefused = "打印机不能用这样的页面：纸张或边距不合适。";
    t.recentFiles = "最近的文件";
    t.recentFilesTip = "再次打开最近打开过的记录或音频文件";
    // OpenRecentFile shows this after the entry has been dropped, so the past tense holds.
    t.recentFileGone = "文件 %1 已不存在，已从最近的文件中去掉。";
    t.boxPanel = "选区";
    t.boxAnnotationCaption = "选区注释";
    t.boxAnnotationLabel = "选区 %1 的注释：";
    t.boxLoad = "调入…";
    t.boxSave = "保存…";
    t.boxCopy = "复制";
    t.boxDelete = "删除";
    // WriteBoxFile picks the format by the ending of the chosen path, not by the filter:
    // ".labels.txt" gives label lines, anything else a table. A change of these endings must be
    // matched in IsLabelFile and BoxesFileOf.
    t.boxFileFilter = "选区表 (*.selections.txt)|*.selections.txt|标签 (*.labels.txt)|*.labels.txt|所有文件|*||";
    t.boxNoPicture = "选区属于一个记录或音频文件：先打开一个。";
    // %1 is the path and %2 the reason. Both go into one arg call, which fills the places in a
    // single pass, so a "%2" inside a file name is left as it is.
    t.boxFileUnread = "选区文件 %1 不能读：%2";
    t.boxFileUnwritten = "选区文件 %1 不能写：%2";
    t.boxOffer = "这个文件旁有它的选区表 %1。调入这些选区吗？";
    t.boxesUnsaved = "选区还没有保存。保存到 %1 吗？";
    t.inputLevel = "输入 峰值 %1 dBFS  有效值 %2 dBFS";
    t.inputClipped = "  削波!";
    t.colourMap = "色图";
    // BuildPictureStyle stores this entry with empty data and tells it by that, so the wording can
    // change without touching the kept setting. It comes first in the box and is the fallback for
    // an unknown map name.
    t.colourMapOfSettings = "按显示方式";
    t.colourMapTip = "语图的颜色：参数里选的显示方式，或感知均匀的色图之一（窗口、复制、位图和打印都用它）";
    t.legend = "图例";
    t.legendTip = "在语图下画出显示范围的颜色条和 dB 刻度";
    t.analysisChoice = "分析设置";
    t.analysisChoiceTip = "变换点数、帧长、帧移、窗函数、频率刻度、电平、计权、校准文件和频谱条曲线；"
                          "音频文件和记录按它重新分析，实时分析保留自己的变换点数和帧移";
    // %1 is the option text itself, as kept in the settings. With an empty choice the pane is
    // hidden and this text is not used.
    t.analysisChoiceStatus = "分析设置：%1";
    t.choiceFft = "变换点数";
    t.choiceFrame = "帧长（点）";
    t.choiceHop = "帧移（点）";
    t.choiceWindow = "窗函数";
    t.choiceWindowParameter = "窗参数";
    t.choiceScale = "频率刻度";
    t.choiceFmin = "最低频率（Hz）";
    t.choiceFmax = "最高频率（Hz）";
    t.choiceLevel = "电平";
    t.choiceWeighting = "计权";
    t.choiceCalibration = "校准文件";
    t.choiceBrowse = "浏览...";
    t.choiceProfile = "频谱条";
    t.choiceDefault = "默认";
    t.choiceDefaults = "全部默认";
    t.choiceRefused = "分析设置不能用";
    // %1 is the module's own reason. This appears when a window is given the kept choice and
    // refuses it; a refusal of a choice made in the dialog is returned to the dialog instead.
    t.choiceNotTaken = "保存的分析设置不能用，按默认分析：%1";
    return t;
}

// Word order may differ from the Chinese, but the numbers in the places may not: the callers pass
// the same values in the same order for both languages.
HostTexts EnglishTexts()
{
    HostTexts t;
    t.appTitle = "Spectrogram analysis";
    t.ready = "Ready";
    t.toolbarTitle = "Toolbar";
    t.aboutCaption = "About spectrogram analysis";
    t.aboutText = "Spectrogram analysis %1\n\nSound and vibration signals as a spectrogram: "
                  "500 time columns by 407 frequency lines, each column the spectrum of one "
                  "block of 1024 samples in dB.";
    t.noMainMenu = "This host runs the spectrogram analysis alone; it has no main menu.";
    t.noOtherModules = "This host runs the spectrogram analysis alone; there are no other modules.";
    t.noHelp = "There is no help file.";
    t.windowNotOpened = "A new analysis window could not be opened.";
    t.handlerFailed = "The command could not be completed: %1";
    t.saveFileCaption = "Save As";
    t.openFileCaption = "Open";
    t.colourCaption = "Color Set";
    t.ok = "OK";
    t.cancel = "Cancel";
    t.printFailed = "Printing failed: the pages could not be delivered.";
    t.hostToolbarTitle = "Audio files";
    t.openAudioFile = "Open audio file";
    t.openAudioTip = "Load a WAV, FLAC or other audio file into the active analysis window";
    // With the extensions wav and flac this reads "Audio files|*.wav;*.flac|All files|*||".
    t.audioFileFilter = "Audio files|" + AudioPatterns() + "|All files|*||";
    t.copySpectrum = "Copy spectrum data";
    t.copySpectrumTip = "Copy the cursor column's spectrum as text (frequency and level, tab-separated)";
    t.noSpectrum = "There is no spectrogram yet, so no spectrum to copy.";
    t.windowFunction = "Window";
    t.windowFunctionTip = "The window an audio file's frames are weighted with before they are analysed; "
                          "another one analyses the stretch shown in the active window again with it";
    t.windowRect = "Rectangular";
    t.windowHann = "Hann";
    t.windowHamming = "Hamming";
    t.windowBlackman = "Blackman";
    t.previousPage = "Previous page";
    t.previousPageTip = "Show the audio file's previous page: a window's worth of samples before this one";
    t.nextPage = "Next page";
    t.nextPageTip = "Show the audio file's next page: a window's worth of samples after this one";
    t.wholeFile = "Whole file";
    t.wholeFileTip = "Show the whole audio file in the picture, over the analysis choice's frequencies (Ctrl+F)";
    t.pageSize = "Original size";
    t.pageSizeTip = "Back to a page of a window's worth, from the start of the span shown, over the analysis choice's frequencies (Ctrl+2)";
    // With the added space and the suffix the box reads "From 12.00 s".
    t.pageStart = "From";
    t.pageStartUnit = " s";
    t.pageStartTip = "The time the audio file is shown from, in seconds: type it and press Enter";
    t.pagesStatus = "%1  page %2/%3  %4–%5 / %6";
    // Asking for 500 s when the last page starts at 90 s gives "From 500.00 s is past the last
    // page: it starts at 90.00 s".
    t.pageStartBeyond = "From %1 s is past the last page: it starts at %2 s";
    t.titleWithName = "%1 - %2";
    t.pngNotWritten = "The PNG file %1 could not be written: %2";
    t.runProgress = "%1  %2 blocks/s";
    t.runLost = "  %1 blocks lost";
    t.deviceGenerator = "Signal generator";
    t.deviceSoundCard = "Sound card";
    t.deviceAdCard = "A/D card";
    t.deviceNone = "No device";
    t.deviceOther = "Device %1";
    t.pageSetupCaption = "Page Setup";
    t.paperSize = "Paper size";
    t.orientation = "Orientation";
    t.portrait = "Portrait";
    t.landscape = "Landscape";
    t.marginLeft = "Left margin";
    t.marginTop = "Top margin";
    t.marginRight = "Right margin";
    t.marginBottom = "Bottom margin";
    t.millimetres = " mm";
    t.pageSetupRefused = "The printer cannot take this page: the paper or the margins do not fit.";
    t.recentFiles = "Recent files";
    t.recentFilesTip = "Open a record or an audio file opened lately again";
    t.recentFileGone = "The file %1 is no longer there; it has been taken off the recent files.";
    t.boxPanel = "Selections";
    t.boxAnnotationCaption = "Selection note";
    t.boxAnnotationLabel = "The note of selection %1:";
    t.boxLoad = "Load…";
    t.boxSave = "Save…";
    t.boxCopy = "Copy";
    t.boxDelete = "Delete";
    t.boxFileFilter = "Selection tables (*.selections.txt)|*.selections.txt|Labels (*.labels.txt)|*.labels.txt|All files|*||";
    t.boxNoPicture = "Selections belong to a record or an audio file: open one first.";
    // The reason may come from the system, from the view's reader, or be the plain "> 64 MB" of
    // ReadBoxFile, which is the same in both languages.
    t.boxFileUnread = "The selections file %1 cannot be read: %2";
    t.boxFileUnwritten = "The selections file %1 cannot be written: %2";
    t.boxOffer = "Beside this file is its selection table %1. Load those selections?";
    // %1 is the proposed path beside the file, where a Yes writes without a further file dialog.
    t.boxesUnsaved = "The selections are not saved. Save them to %1?";
    t.inputLevel = "Input peak %1 dBFS  RMS %2 dBFS";
    t.inputClipped = "  clipping!";
    t.colourMap = "Colours";
    t.colourMapOfSettings = "Display mode";
    t.colourMapTip = "The spectrogram's colours: the display mode of the parameters, or one of the perceptual "
                     "colour maps (for the window, the copy, the bitmap and the print)";
    t.legend = "Legend";
    t.legendTip = "Draw the display range's colour bar with its levels in dB under the spectrogram";
    t.analysisChoice = "Analysis";
    t.analysisChoiceTip = "Transform size, frame, hop, window, frequency scale, level, weighting, calibration file and "
                          "the profile strip's curves; audio files and records are analysed again with them, live "
                          "runs keep their own transform size and hop";
    t.analysisChoiceStatus = "Analysis: %1";
    t.choiceFft = "Transform size";
    t.choiceFrame = "Frame (samples)";
    t.choiceHop = "Hop (samples)";
    t.choiceWindow = "Window";
    t.choiceWindowParameter = "Window parameter";
    t.choiceScale = "Frequency scale";
    t.choiceFmin = "Lowest frequency (Hz)";
    t.choiceFmax = "Highest frequency (Hz)";
    t.choiceLevel = "Level";
    t.choiceWeighting = "Weighting";
    t.choiceCalibration = "Calibration file";
    t.choiceBrowse = "Browse...";
    t.choiceProfile = "Profile strip";
    t.choiceDefault = "default";
    t.choiceDefaults = "All defaults";
    t.choiceRefused = "Analysis refused";
    // The message speaks of the last session because GiveAnalysisChoice does not write the
    // settings: the refused choice stays there and is tried again at the next start, unless
    // another is chosen.
    t.choiceNotTaken = "The analysis kept from the last session cannot be used; the default analysis applies: %1";
    return t;
}

} // namespace

const HostTexts& HostTextsFor(int interfaceLanguage)
{
    // Both sets are built at the first call, whichever language it asks for, and live until the
    // program ends, so a caller may hold on to the reference.
    static const HostTexts chinese = ChineseTexts();
    static const HostTexts english = EnglishTexts();
    // Zero means Chinese; every other value, negative ones included, gives English.
    return interfaceLanguage != 0 ? english : chinese;
}

} // namespace desktop
