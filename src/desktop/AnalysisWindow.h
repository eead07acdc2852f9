#pragma once

#include "desktop/AudioPages.h"
#include "desktop/SurfaceWidget.h"
#include "desktop/TileCache.h"
#include "desktop/ViewSpan.h"

#include "platform/window/DocTemplate.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

class QMdiArea;
class QTimer;

namespace desktop {

struct HostTexts;
class SpanMaker;
class SpanZoom;
class TileMaker;

// One analysis window: a sub-window of the main window's MDI area holding a
// document of the module's template. It is the frame's site (place, title,
// activation), presents the view's surface and routes paints, keys, clicks
// and commands to the view. Closing it destroys the document, frame and
// view, and the view writes its settings back.
//
// A window whose view is inside a handler (a modal dialog, a run that pumps
// messages) does not close until the handler has returned.
class AnalysisWindow : public QMdiSubWindow, public platform::FrameSite, private SurfaceClient {
public:
    // Opens a document of the template in the area and shows it; null when
    // the template could not make one.
    static AnalysisWindow* Open(platform::DocTemplate& docTemplate, QMdiArea& area,
                                const HostTexts& texts);
    ~AnalysisWindow() override;

    platform::View& View() { return *m_document.view; }
    platform::Window& Surface() { return m_window; }
    SurfaceWidget& Client() { return *m_surface; }

    // A menu command or accelerator for the view; false when the view does
    // not handle it and it goes on to the host.
    bool Command(int id);
    // Has the view paint the invalid region and shows the surface, which the
    // view may also have drawn on outside of paint.
    void Present();
    // Loads a stretch of an audio file into the view, analysed with the
    // window's audio window function: a file dropped on the window or opened
    // for it from its start, and each page. The window then pages through
    // that file, also after a record or a run has replaced its picture;
    // false, and the pages stay, when the view did not take it.
    bool OpenAudioFile(const std::string& path, int channel = 0, double startSeconds = 0.0);
    // Shows a span of the file the window pages through, zoomed or panned
    // to, its rows over a band (the band shown unless given): the pages
    // are then spans of its width (Ctrl+PageUp/PageDown step by it).
    // false, and all stays, when no file is shown or the view did not take
    // it.
    bool ShowAudioSpan(const ViewSpan& span);
    bool ShowAudioSpan(const ViewSpan& span, const platform::FrequencyBand& band);
    // The same made on threads, as zooming and panning ask for it: the
    // classic picture in tiles of columns (TileMaker), the tiles kept from
    // the spans shown before (TileCache) at once and the others as they
    // come; a span over a zoomed band, or one the analysis choice makes
    // its own columns, rows or profile for, in one piece (SpanMaker) as
    // ShowAudioSpan makes it. A newer request, or any other stretch loaded
    // meanwhile, cancels it.
    void RequestAudioSpan(const ViewSpan& span);
    void RequestAudioSpan(const ViewSpan& span, const platform::FrequencyBand& band);
    bool SpanPending() const { return m_requested.has_value(); }
    // Tiles the threads have made so far (those shown and those a newer
    // request dropped).
    int TilesMade() const;
    // ... and spans made in one piece (SpanMaker).
    int SpansMade() const;
    int SpansStopped() const;
    const TileCache& Tiles() const { return m_tiles; }
    // Whether the summary of the file shown, from which wide spans are
    // made, has been made (it is made on a thread when a file is shown).
    bool SummaryMade() const { return m_summary != nullptr; }
    // What is shown of the file the window pages through, in frames, or
    // the span asked for while it is being made; nothing while it shows no
    // file.
    std::optional<ViewSpan> ShownSpan() const;
    // The band of frequencies the rows show, or the one asked for while it
    // is being made: the analysis choice's until a frequency zoom, and
    // again after a page or file is loaded or another choice taken.
    platform::FrequencyBand ShownBand() const { return m_requested ? m_requestedBand : m_band; }
    // The stretch shown from another time on: a page, or a span of the
    // width shown, asked for as a zoom step is (RequestAudioSpan), so that
    // paging back and forth shows the tiles kept. False when the page was
    // not loaded.
    bool MoveAudioTo(double startSeconds);
    // The page of a window's capacity from where the stretch shown starts,
    // the last page at most, as paging loads it.
    bool ShowPage();
    // A file dropped on the window or named on the desktop's command line:
    // a record's parameter file (*.tsp) loads as "调入" would, through the
    // view's drop; any other file opens as an audio file.
    bool OpenFile(const std::string& path);
    // The audio file the window pages through; null before one was loaded.
    const AudioPages* Pages() const { return m_pages ? &*m_pages : nullptr; }
    // The pages as the span asked for leaves them, once it is shown, so that
    // a page turned while it is made turns from it; Pages() when none is
    // asked for. Only while Pages() is not null.
    AudioPages PagesAsked() const;
    // The window function audio files load with from now on, by the name
    // the module knows it by ("rect" until one is set).
    void SetAudioWindow(std::string name) { m_audioWindow = std::move(name); }
    // Whether the picture is the stretch of the pages, and not a run's that
    // came after it. A record's picture ends the pages.
    bool ShowsAudio() const;
    // What the picture shows, by name: an audio file's name, a record's
    // ("ABC1#1"); empty for a run or nothing. The window's title carries it
    // after the frame's.
    QString ShownName() const;
    // The style every picture of the view draws with from now on; the
    // window is drawn again with it.
    void SetPictureStyle(const platform::PictureStyle& style);
    // The view's analysis choice from now on (platform::View::SetAnalysisChoice).
    platform::ChoiceOutcome SetAnalysisChoice(const std::string& options);
    // The stretch shown, loaded again (the same file, channel and start)
    // with the audio window function, a span asked for as a zoom step is;
    // false when no stretch is shown or the view did not take the page.
    bool ReloadAudio();
    // Called whenever another stretch has been loaded, or the view shows
    // other data.
    void SetPagesListener(std::function<void()> listener) { m_pagesListener = std::move(listener); }
    // Called with the path of each record or audio file the window took
    // by its name (opened, dropped, paged).
    void SetFileListener(std::function<void(const std::string&)> listener)
    {
        m_fileListener = std::move(listener);
    }
    // The close command: while it is greyed (a run holds the window) every
    // way of closing the window is refused, not put off.
    void SetCloseEnabled(bool enable);
    bool CloseEnabled() const { return m_closeEnabled; }
    // Ends a run that holds the window as a click on the picture does;
    // nothing when none does.
    void StopRun();
    // Whether files dragged onto the window are taken; refused while a run
    // holds the user-interface thread.
    void SetDropsAccepted(bool accept) { m_dropsAccepted = accept; }

    // The boxes on the picture, in WindowBoxes.cpp. They belong to the
    // record or audio file the picture shows (BoxesFile(); empty for a run
    // or nothing), are measured on the picture's analysis and numbered from
    // 1 in their order; a run clears them as it starts, and other data
    // shown (another file, a run's) takes them away.
    const std::vector<platform::PictureBox>& Boxes() const { return m_boxes; }
    const platform::MeasuredBoxes& MeasuredBoxes() const { return m_measured; }
    int SelectedBox() const { return m_selectedBox; }
    const std::string& BoxesFile() const { return m_shown.file; }
    // Whether the boxes changed since they were last saved or read.
    bool BoxesChanged() const { return m_boxesChanged; }
    void SetBoxes(std::vector<platform::PictureBox> boxes, bool changed);
    void SelectBox(int index);   // -1: none
    void DeleteBoxes(std::vector<int> indexes);
    void AnnotateBox(int index, const std::string& annotation);
    void MarkBoxesSaved() { m_boxesChanged = false; }
    // Called whenever the boxes, their measurements or the selection change.
    void SetBoxesListener(std::function<void()> listener) { m_boxesListener = std::move(listener); }
    // Called when the picture shows another record or audio file, to offer
    // the boxes kept beside it.
    void SetShownFileListener(std::function<void()> listener) { m_shownFileListener = std::move(listener); }
    // Called before boxes changed since their last save go because the
    // picture shows other data: BoxesFile() and MeasuredBoxes() are still
    // theirs.
    void SetUnsavedBoxesListener(std::function<void()> listener) { m_unsavedBoxesListener = std::move(listener); }

    platform::Rect MdiClientRect() const override;
    void MoveWindow(const platform::Rect& r, bool repaint) override;
    void SetWindowText(const std::string& text) override;
    void Activate(int showCommand) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Local files dragged from a file manager are offered to the view.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    AnalysisWindow(platform::DocTemplate& docTemplate, QMdiArea& area, const HostTexts& texts);
    bool IsOpen() const { return m_document.view != nullptr; }
    void Start(int resourceId);
    // After each handler: what the view shows now names the window, and
    // pages of a file the view replaced by a record are dropped.
    void NoteShown();
    void ShowTitle();
    // After another stretch was loaded: the zoom's controls, the listeners.
    void TellPagesMoved();
    void TakeSpanPlace(const platform::AudioPlace& shown, const platform::FrequencyBand& band);
    void CancelSpan();
    // A span requested in tiles, when the view makes it so (false: it does not).
    bool RequestTiles(const ViewSpan& span);
    // ... else in one piece.
    void RequestWholeSpan(const ViewSpan& span, const platform::FrequencyBand& band);
    // What the tiles of the file shown depend on, as it is now.
    TileCache::Context TileContext() const;
    void TileCame(int index, std::shared_ptr<const platform::MadeTile> tile);
    // The summary of the file, channel and window shown, made anew on its
    // thread when they changed.
    void FollowSummary();
    // The span asked for shown from its tiles made so far: all of them once
    // the last has come, else every little while (m_fillIn).
    void TakeTiles();

    // A view handler: kept from closing the window, exceptions reported,
    // the surface presented afterwards.
    template <typename Handler>
    void RunHandler(Handler&& handler);
    template <typename Handler>
    void Guarded(Handler&& handler);
    void GuardedCall(const std::function<void()>& call);

    void PaintInvalid() override;
    void KeyDown(unsigned key) override;
    void LButtonDown(unsigned flags, platform::Point point) override;
    bool BoxPress(platform::Point point, bool shift) override;
    void BoxDrag(platform::Point point) override;
    void BoxRelease(platform::Point point) override;
    bool BoxDoubleClick(platform::Point point) override;
    bool DeleteBox() override;
    // The boxes to the view, drawn at once; measured again with measure.
    void ShowBoxes(bool measure);
    // After a handler that may have changed the data (a load, a page, the
    // parameters): the boxes measured again.
    void MeasureBoxesAgain();

    // A Shift+drag on the picture: a new box (index -1 until it is made)
    // or the edges of one.
    struct BoxGrab {
        int index = -1;
        unsigned edges = 0;
        platform::Point from;
        platform::PictureBox start;
        platform::PictureAxes axes;
        bool moved = false;
    };

    QMdiArea& m_area;
    const HostTexts& m_texts;
    platform::Window m_window;
    platform::DocumentWindow m_document;   // after the window: it goes first
    SurfaceWidget* m_surface;              // owned by the sub-window
    int m_busy = 0;
    bool m_closePending = false;
    bool m_closeEnabled = true;
    bool m_dropsAccepted = true;
    std::optional<AudioPages> m_pages;
    bool m_spanShown = false;   // a zoomed span, not a page
    std::int64_t m_pageCapacity = 0;
    std::optional<ViewSpan> m_requested;   // being made
    platform::FrequencyBand m_requestedBand;   // ... over this band
    platform::FrequencyBand m_band;            // the band shown
    std::uint64_t m_requests = 0;          // made so far
    std::vector<platform::ColumnTile> m_asked;                    // its tiles
    std::vector<std::shared_ptr<const platform::MadeTile>> m_made;   // those made so far
    std::string m_choice;       // the view's analysis choice, as it kept it
    SpanZoom* m_zoom;           // the surface's frame, owned by the sub-window
    TileMaker* m_maker;         // owned by the sub-window
    SpanMaker* m_spanMaker;     // ... and this one, for spans made in one piece
    QTimer* m_fillIn;           // owned by the sub-window
    TileCache m_tiles;
    struct SummaryOf {
        TileCache::Context file;
        int channel = 0;
        std::string window;
        bool operator==(const SummaryOf&) const = default;
    };
    SummaryOf m_summaryOf;
    std::shared_ptr<const platform::MadeTile> m_summary;   // null until made
    std::jthread m_summaryMaker;   // last: it goes first
    platform::ShownData m_shown;   // as the last handler left it
    std::string m_frameTitle;
    std::string m_audioWindow = "rect";
    std::function<void()> m_pagesListener;
    std::function<void(const std::string&)> m_fileListener;
    std::vector<platform::PictureBox> m_boxes;
    platform::MeasuredBoxes m_measured;
    int m_selectedBox = -1;
    bool m_boxesChanged = false;
    std::optional<BoxGrab> m_grab;
    std::function<void()> m_boxesListener;
    std::function<void()> m_shownFileListener;
    std::function<void()> m_unsavedBoxesListener;
};

} // namespace desktop
