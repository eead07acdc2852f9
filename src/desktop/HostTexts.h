#pragma once

#include <QString>

namespace desktop {

// The desktop host's own texts, in the interface language the utility
// library answers (0 Chinese, otherwise English).
struct HostTexts {
    QString appTitle;          // main window, message box captions
    QString ready;             // status pane 0 when nothing is going on
    QString toolbarTitle;
    QString aboutCaption;
    QString aboutText;         // %1: the version
    QString noMainMenu;        // "调入主菜单", "返回主菜单"
    QString noOtherModules;    // "语图分析", "测混响时间"
    QString noHelp;            // "帮助主题"
    QString windowNotOpened;   // a new analysis window could not be made
    QString handlerFailed;     // %1: the reason
    QString saveFileCaption;
    QString openFileCaption;
    QString colourCaption;     // the colour-settings dialog
    QString ok;
    QString cancel;
    QString printFailed;       // pages that could not be delivered
    QString hostToolbarTitle;  // the bar of the host's own items
    QString openAudioFile;     // the button for an audio file
    QString openAudioTip;
    QString audioFileFilter;   // file dialog filter, "Description|*.a;*.b||"
    QString copySpectrum;      // the item for the cursor column's spectrum as text
    QString copySpectrumTip;
    QString noSpectrum;        // nothing to copy yet
    QString windowFunction;    // the window audio files are analysed with: the box's label
    QString windowFunctionTip;
    QString windowRect;        // the windows the box offers
    QString windowHann;
    QString windowHamming;
    QString windowBlackman;
    QString previousPage;      // paging through the audio file
    QString previousPageTip;
    QString nextPage;
    QString nextPageTip;
    QString wholeFile;         // zooming out to the whole file, back to a page
    QString wholeFileTip;
    QString pageSize;
    QString pageSizeTip;
    QString pageStart;         // where the stretch starts: the box's name
    QString pageStartUnit;     // after the number in the box
    QString pageStartTip;
    // The page pane: %1 the file's name, %2 the page, %3 the pages, %4 to
    // %5 the stretch and %6 the file's length.
    QString pagesStatus;
    // A start typed past the last page's: %1 the time typed, %2 the last
    // page's start, in seconds.
    QString pageStartBeyond;
    // A window's title with what it shows: %1 the title, %2 the name.
    QString titleWithName;
    QString pngNotWritten;     // %1: the file, %2: the reason
    // The status bar during a live run: %1 the device, %2 blocks per second.
    QString runProgress;
    // Added while a run has lost blocks (it was held up): %1 how many.
    QString runLost;
    QString deviceGenerator;   // 123
    QString deviceSoundCard;   // 800
    QString deviceAdCard;      // 653
    QString deviceNone;        // 616
    QString deviceOther;       // %1: its code
    // "打印设置": the host's own page-setup dialog.
    QString pageSetupCaption;
    QString paperSize;
    QString orientation;
    QString portrait;
    QString landscape;
    QString marginLeft;
    QString marginTop;
    QString marginRight;
    QString marginBottom;
    QString millimetres;       // after the number in a margin's box
    QString pageSetupRefused;  // the printer cannot take that page
    QString recentFiles;       // the files opened last, in "文件"
    QString recentFilesTip;
    QString recentFileGone;    // %1: the file, no longer there
    // The boxes on the picture and their panel.
    QString boxPanel;              // the dock's title
    QString boxAnnotationCaption;
    QString boxAnnotationLabel;    // %1: the box's number
    QString boxLoad, boxSave, boxCopy, boxDelete;   // the panel's buttons
    QString boxFileFilter;         // file dialog filter: tables, then labels
    QString boxNoPicture;          // a load or a save with no file shown
    QString boxFileUnread;         // %1: the file, %2: why
    QString boxFileUnwritten;      // %1: the file, %2: why
    QString boxOffer;              // %1: the table beside the file opened
    QString boxesUnsaved;          // %1: the table they would be saved in
    QString inputLevel;        // the level meter: %1 the peak, %2 the RMS, in dBFS
    QString inputClipped;      // after it, once a sample reached full scale
    QString colourMap;         // the picture's colour map: the box's label
    QString colourMapOfSettings;   // its first entry: the settings' colour mode
    QString colourMapTip;
    QString legend;            // the colour legend of the display range
    QString legendTip;
    // "分析设置": the analyst's choice of analysis, and its dialog's fields.
    QString analysisChoice;
    QString analysisChoiceTip;
    QString analysisChoiceStatus;   // the status bar's pane: %1 the options
    QString choiceFft;
    QString choiceFrame;
    QString choiceHop;
    QString choiceWindow;
    QString choiceWindowParameter;
    QString choiceScale;
    QString choiceFmin;
    QString choiceFmax;
    QString choiceLevel;
    QString choiceWeighting;
    QString choiceCalibration;
    QString choiceBrowse;
    QString choiceProfile;
    QString choiceDefault;          // an empty field: the default
    QString choiceDefaults;         // the button that sets every field to its default
    QString choiceRefused;          // the message box's caption
    QString choiceNotTaken;         // the kept choice refused: %1 the module's reason
};

const HostTexts& HostTextsFor(int interfaceLanguage);

} // namespace desktop
