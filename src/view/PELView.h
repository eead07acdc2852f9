#pragma once

#include "analysis/SelectionMeasures.h"
#include "analysis/AnalysisChoice.h"
#include "analysis/ChosenColumns.h"
#include "analysis/ChosenView.h"
#include "analysis/LongTermProfile.h"
#include "analysis/WindowFunction.h"
#include "display/DrawingCache.h"
#include "drivers/CardDriver.h"
#include "drivers/ChannelSetupBlock.h"
#include "host/HostApplication.h"
#include "platform/files/FileSystem.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/DrawContext.h"
#include "platform/speed/LargeMemory.h"
#include "platform/window/View.h"
#include "records/AudioRecord.h"
#include "records/SignalLoad.h"
#include "state/AnalysisSettings.h"
#include "state/PictureShape.h"
#include "state/SampleBuffer.h"
#include "state/SettingsFile.h"
#include "state/Signal.h"
#include "state/SpectrogramMatrix.h"
#include "view/Globals.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using COLORREF = platform::ColorRef;

struct LiveRun;
class CInputParamDlg;

// Everything one analysis window knows, and the handlers of its commands.
// Large (about 6.4 MB): always made on the heap, in huge pages where the
// system has them, since the constructor fills it all. Constructed from the
// host application it runs in, with that host's card driver and
// hardware-access kit.
class CPELView : public platform::View {
public:
    // The view reads its settings from "pel.dat" and writes them back when
    // it closes. Given settings, it starts from them instead and has no
    // settings file: it reads none and writes none, nor the channel table
    // (batch work that must leave the user's settings alone).
    explicit CPELView(host::HostApplication& hostApp, std::optional<AnalysisSettings> settings = std::nullopt);
    ~CPELView() override;
    static void* operator new(std::size_t bytes) { return platform::AllocateLarge(bytes); }
    static void operator delete(void* memory, std::size_t bytes) noexcept { platform::FreeLarge(memory, bytes); }
    CPELView(const CPELView&) = delete;
    CPELView& operator=(const CPELView&) = delete;

    // --- framework hooks and message map ---------------------------------
    void OnInitialUpdate() override;
    void OnDraw(platform::DrawContext* pDC) override;
    void OnPaint() override;
    bool OnCommand(int id) override;
    void Dump(std::ostream& out) const override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnLButtonDown(unsigned nFlags, platform::Point point) override;
    bool OnDropFiles(const std::vector<std::string>& paths) override;   // a record or an audio file
    std::optional<platform::AudioPlace> OnOpenAudioFile(const std::string& path,
                                                        const platform::AudioStretch& stretch) override;
    std::optional<platform::AudioPlace> OnShowAudioSpan(const std::string& path,
                                                        const platform::AudioSpan& span) override;
    std::function<std::unique_ptr<platform::MadeSpan>(const std::stop_token&)> AudioSpanMaker(
        const std::string& path, const platform::AudioSpan& span) const override;
    std::optional<platform::AudioPlace> TakeAudioSpan(const std::string& path,
                                                      const platform::MadeSpan& made) override;
    std::optional<platform::FrequencyBand> BandBetween(const platform::FrequencyBand& band, double from,
                                                       double to) const override;
    std::optional<platform::BandRoom> RoomAbout(const platform::FrequencyBand& band) const override;
    std::vector<platform::ColumnTile> AudioSpanTiles(int channel, const std::string& window, std::int64_t first,
                                                     std::int64_t count) const override;
    std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)>
    AudioTileMaker(const std::string& path, const platform::ColumnTile& tile,
                   std::shared_ptr<const platform::MadeTile> summary) const override;
    std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)>
    AudioSummaryMaker(const std::string& path, int channel, const std::string& window) const override;
    std::optional<std::pair<std::int64_t, std::int64_t>> AudioSpanOnSummary(const platform::MadeTile& summary,
                                                                           std::int64_t first,
                                                                           std::int64_t count) const override;
    std::optional<platform::AudioPlace> TakeAudioTiles(const std::string& path, std::int64_t first, std::int64_t count,
                                                       std::span<const std::shared_ptr<const platform::MadeTile>> tiles)
        override;
    platform::Rect PlotRect() const override;
    std::function<platform::Bitmap()> AudioOverviewMaker(const std::string& path, int channel,
                                                         int rows) const override;
    std::optional<std::pair<double, double>> AudioOverviewBand(const platform::FrequencyBand& band) const override;
    void SetPictureStyle(const platform::PictureStyle& style) override;
    platform::ChoiceOutcome SetAnalysisChoice(const std::string& options) override;
    std::string SelectionText() const override;   // the cursor column's spectrum
    platform::ShownData Shown() const override { return m_shown; }
    // The host's boxes on the picture, in Boxes.cpp.
    void SetBoxes(const std::vector<platform::PictureBox>& boxes, int selected) override;
    std::optional<platform::PictureAxes> BoxAxes() const override;
    platform::MeasuredBoxes MeasureBoxes(const std::vector<platform::PictureBox>& boxes) const override;
    std::string BoxLabels(const std::vector<platform::PictureBox>& boxes) const override;
    std::optional<std::vector<platform::PictureBox>> ReadBoxes(std::string_view text,
                                                               std::string* error) const override;
    bool OnPreparePrinting(platform::PrintInfo& info) override;

    // --- settings file "pel.dat" ------------------------------------------
    void LoadSettings();
    bool SaveSettings();   // false when the file was not written: it could not be, or is kept
    // The rate the next run asks for, as the card can give it; data held
    // keeps the rate it was taken with, which labels it.
    void RequestRate(double rate, bool held);

    // --- spectrogram computation ------------------------------------------
    void ComputeSpectrumColumn(double ref, int column, double* imag);
    void ProcessLiveBlock(double ref);
    // A record's frames are rectangular; an audio file's may be weighted.
    void RecomputeSpectrogram(int t, double ref, analysis::WindowFunction window = analysis::WindowFunction::Rect);

    // A span made apart from the view shown in its picture, the display
    // range kept (records/SpanShow.cpp); nothing while a run goes.
    std::optional<platform::AudioPlace> ShowMadeSpan(const std::string& path, const platform::AudioPlace& place);

    // --- the analyst's choice of analysis (view/ChosenAnalysis.cpp) --------
    // Which columns a load of a record or an audio stretch makes: none when
    // the choice makes its own (AnalyseAsChosen right after).
    LoadColumns ColumnsToLoad() const;
    // After a load (with ColumnsToLoad): its columns made as chosen when the
    // choice is not the classic one, the classic ones when the choice does
    // not fit what was loaded, and the profile strip's curves of all columns.
    void AnalyseAsChosen();
    // At a run's start, and again when its device gives another rate: the
    // rows, level, weighting and calibration of the choice for its columns,
    // which keep the run's transform and hop; and its curves from nothing.
    void PrepareLiveChoice(double ref);
    // The profile strip's curve of the run's columns so far, at each shift.
    void ShowRunCurves();

    // --- acquisition run ----------------------------------------------------
    void OnAnalysis();
    // After each live block: every fifth one shifts, scrolls, repaints the
    // strip and pumps the messages.
    void AfterLiveBlock(LiveRun& run);
    void PaintEmptyPicture();
    void WriteRunMark(const LiveRun& run);   // "语图分析!" at the top right
    // A source that opened its device at another rate than the run started
    // with: the picture and the progress show the device's, before the first block.
    void ShowRunRate(const LiveRun& run);
    // The sources; each loops while g_bRunning is 1.
    void RunSoundCard(LiveRun& run);
    void RunAdCardDirect(LiveRun& run);
    void RunAdCardDriver(LiveRun& run);

    // --- cursor -----------------------------------------------------------
    // --- cursor, click and playback ---------------------------------------
    void DrawCursor(int oldCol, int oldLine, int newCol, int newLine);
    // Plays the signal from the column's frame on through the card's
    // loudspeaker output, for the play length.
    void PlayFromColumn(int column);

    // --- colours ----------------------------------------------------------
    void OnColorSet();

    // --- clipboard copy ---------------------------------------------------
    void OnCopyGraph();

    // --- parameters -------------------------------------------------------
    void OnSetParameter();
    void FillParameterDialog(CInputParamDlg& dialog) const;
    void ApplyParameterDialog(const CInputParamDlg& dialog);

    // --- bitmap export ----------------------------------------------------
    void OnSaveBitmap();
    virtual unsigned char* BitmapToDib(const platform::Bitmap& bitmap, int compression,
                                       const void* palette);   // malloc'd; free() it
    virtual int WriteDibFile(const std::string& path, const unsigned char* dib);

    // --- test records ------------------------------------------------------
    void OnLoadRecord();
    void OnSaveRecord();
    int CheckSameNameFile(std::uint32_t* existingBytes);   // 1: the user stops the save
    int CheckDiskSpace(std::uint32_t existingBytes);        // 1: too little room (shown)
    // The file system that saves check and write through; tests simulate a disk.
    void SetFileSystem(platform::FileSystem& fileSystem) { m_pFileSystem = &fileSystem; }

    // --- the analysis state, in declaration order --------------------------
    // Everything starts zeroed; the constructor then sets the defaults.
    // The signal shown, with its analysis: the member names below for
    // its samples, matrix, extremes, rate and unit refer into it.
    Signal m_signal;
    int m_bPlayback{};
    int m_nPlaySeconds{};
    int m_nCardType{};
    host::HostApplication* m_pHostApp{};
    COLORREF m_clrBk{}, m_clrWaveBk{}, m_clrWaveLine{}, m_clrGrid{}, m_clrText{}, m_clrCursor{};
    COLORREF m_clrWaveFill{}, m_clrAxis{};
    int m_nCardInfo1{};
    int m_nGainCount{};
    int m_nCardInfo2{}, m_nCardInfo3{};
    int m_nCardCaps{};
    int m_nInputRangeMv{};
    double m_dGainTable[20] = {};
    double m_dMaxSampleRate{};
    double m_dCardInfo4{};
    ChannelSetupBlock m_ChannelSetup{};
    char (&m_szUnit)[100] = m_signal.unit;   // GBK
    // The fields the settings file keeps, under their own names:
    // m_settings.m_dDbLow and so on.
    AnalysisSettings m_settings;
    int m_bExportDraw{};
    std::string m_strHostDir;
    int m_nDataState{};
    platform::DrawContext* m_pMemDC{};
    platform::Bitmap* m_pMemBitmap{};
    int m_nTraceRangeMv{};
    int m_nLiveColumn{};
    int m_nScrollDx{};
    int m_nCursorCol{};
    int m_nCursorLine{};
    double (&m_dColMax)[Signal::kExtremeSlots] = m_signal.columnMax;
    double (&m_dColMin)[Signal::kExtremeSlots] = m_signal.columnMin;
    double m_dBlock[32768] = {};
    double m_dImag[1024] = {};
    SpectrogramMatrix& m_dSpectrogram = m_signal.spectrogram;
    SampleBuffer& m_dSamples = m_signal.samples;
    int m_nBlue{}, m_nGreen{}, m_nRed{};
    int& m_nBlockIndex = m_signal.samples.m_nBlockIndex;   // the ring's, under the view's name
    double m_dLevel{};
    int m_nTimerCount{};
    double m_dRunRate{};
    int& m_nHop = m_signal.samples.m_nHop;   // the ring's, under the view's name
    double& m_dSampleRate = m_signal.sampleRate;
    double m_dRequestedRate{};

    // --- beyond the analysis state -----------------------------------------
    // Where the time scales start, in seconds: 0 except for a stretch of an
    // audio file taken from later in the file.
    double& m_dStartSeconds = m_signal.startSeconds;
    // Where the data shown came from: it names an audio file's picture, and
    // a host's window.
    platform::ShownData m_shown;
    // "设参数" accepted while data was held: the next run takes the unit
    // "μPa" the dialog sets, which the held data kept from it.
    int m_bRunUnitPending{};

    // The host's picture style: a perceptual map's colours in place of the
    // colour mode's (null for the mode), and the legend, which takes a
    // band at the bottom of the window's picture.
    const std::array<COLORREF, 256>* m_pPerceptualColors = nullptr;
    bool m_bLegend = false;
    // The client rectangle less the legend's band: what the screen layout
    // of the picture, its clicks and its runs are computed from.
    platform::Rect PictureRect() const;

    // The host's boxes, drawn over the raster when no run goes, and the
    // one marked (-1: none).
    std::vector<analysis::SelectionBox> m_boxes;
    int m_nSelectedBox = -1;
    // The analyst's choice, its calibration file as read when it was
    // chosen, and what the picture shows of it; the stretch of the audio
    // file shown (its channel, start and the host's window), which a chosen
    // analysis reads again; a run's columns summed up for the profile strip
    // from its start on, when the choice asks for its curves.
    analysis::AnalysisChoice m_choice;
    std::optional<analysis::Calibration> m_calibration;
    analysis::ChosenView m_chosen;
    AudioChoice m_audioChoice;
    analysis::RunningProfile m_runProfile;
    // A run's columns as chosen, and where they are made: none, the classic rows.
    std::optional<analysis::ChosenAnalysis> m_liveRows;
    std::vector<double> m_liveFrame;
    std::vector<double> m_livePower;

    drivers::CardDriver& Driver() const { return m_driver; }

    // What drawings keep from one to the next; no part of the analysis
    // state. m_pMemBitmap points to its picture while a paint or a copy draws.
    mutable display::DrawingCache m_drawingCache;

private:
    bool m_bSettingsFile = true;
    // The settings file as the view found it: one that could not be read is
    // never replaced, one read with a fault is kept before it is.
    SettingsFileOrigin m_settingsOrigin;
    drivers::CardDriver& m_driver;
    drivers::HardwareKit& m_kit;
    platform::FileSystem* m_pFileSystem = &platform::SystemFileSystem();
};
