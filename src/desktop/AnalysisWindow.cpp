#include "desktop/AnalysisWindow.h"

#include "desktop/HostTexts.h"
#include "desktop/Images.h"
#include "desktop/SpanMaker.h"
#include "desktop/SpanZoom.h"
#include "desktop/TileMaker.h"

#include "platform/window/Resources.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDateTime>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace desktop {

namespace {

// A view that invalidates itself while it paints gets a few rounds, not a hang.
constexpr int kPaintRounds = 4;

// The memory the tiles of the spans shown before may hold: some 50 views
// of summarised columns, some 13 of one frame a column (their samples
// too), so that with the file's summary (up to 160 MB) a window of a
// 4-hour file stays within 300 MB.
constexpr std::size_t kTileCacheBytes = std::size_t{32} << 20;
// Threads the tiles are made on: a view's tiles side by side.
constexpr unsigned kMostTileThreads = 16;

// A span whose tiles come slowly is shown as far as it is made this often:
// each showing paints the whole picture again.
constexpr int kFillInMs = 50;

int TileThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostTileThreads));
}

// The local files among dragged data, in the order given.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

} // namespace

AnalysisWindow* AnalysisWindow::Open(platform::DocTemplate& docTemplate, QMdiArea& area,
                                     const HostTexts& texts)
{
    auto* window = new AnalysisWindow(docTemplate, area, texts);
    if (!window->IsOpen()) {
        delete window;
        return nullptr;
    }
    // Added before Start, because Activate makes this the area's active sub-window, which works
    // only for a window the area already holds.
    area.addSubWindow(window);
    window->Start(docTemplate.ResourceId());
    return window;
}

AnalysisWindow::AnalysisWindow(platform::DocTemplate& docTemplate, QMdiArea& area,
                               const HostTexts& texts)
    : m_area(area), m_texts(texts),
      m_window(std::max(1, area.viewport()->width()), std::max(1, area.viewport()->height())),
      m_document(docTemplate.OpenDocument()),
      m_surface(new SurfaceWidget(m_window, *this)), m_zoom(new SpanZoom(*this, *m_surface)),
      m_maker(new TileMaker(this, TileThreads())), m_spanMaker(new SpanMaker(this)), m_fillIn(new QTimer(this)),
      m_tiles(kTileCacheBytes)
{
    m_fillIn->setSingleShot(true);
    connect(m_fillIn, &QTimer::timeout, this, [this] { TakeTiles(); });
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setWidget(m_zoom);
}

AnalysisWindow::~AnalysisWindow()
{
    // The view writes its settings back while its window still exists.
    m_document = {};
    // Left to Qt, the widget would go in the base class's destructor, after m_window, on which it
    // was built, had already been destroyed.
    delete m_surface;
}

// The order of the framework's first update of a new frame.
void AnalysisWindow::Start(int resourceId)
{
    if (const platform::Bitmap* icon = platform::FindIcon(resourceId))
        setWindowIcon(QPixmap::fromImage(ImageOf(*icon)));
    m_document.frame->AttachSite(this);
    View().AttachWindow(&m_window);
    // One handler for all three steps: an exception in the first update skips the title and the
    // activation, and is reported once.
    RunHandler([this] {
        View().OnInitialUpdate();
        m_document.frame->OnUpdateFrameTitle(true);
        m_document.frame->ActivateFrame(platform::kShowNormal);
    });
}

template <typename Handler>
void AnalysisWindow::Guarded(Handler&& handler)
{
    // Nothing may escape into Qt's event loop.
    try {
        handler();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, m_texts.appTitle, m_texts.handlerFailed.arg(e.what()));
    } catch (...) {
        QMessageBox::critical(this, m_texts.appTitle, m_texts.handlerFailed.arg("?"));
    }
}

void AnalysisWindow::GuardedCall(const std::function<void()>& call)
{
    Guarded(call);
}

template <typename Handler>
void AnalysisWindow::RunHandler(Handler&& handler)
{
    ++m_busy;
    Guarded(handler);
    --m_busy;
    NoteShown();
    Present();
    if (m_busy == 0 && m_closePending) {
        m_closePending = false;
        close();
    }
}

bool AnalysisWindow::Command(int id)
{
    bool handled = false;
    RunHandler([&] { handled = View().OnCommand(id); });
    MeasureBoxesAgain();
    return handled;
}

bool AnalysisWindow::OpenAudioFile(const std::string& path, int channel, double startSeconds)
{
    CancelSpan();
    std::optional<platform::AudioPlace> place;
    RunHandler([&] { place = View().OnOpenAudioFile(path, {channel, startSeconds, m_audioWindow}); });
    MeasureBoxesAgain();
    if (!place)
        return false;
    m_pages.emplace(path, channel, *place);
    m_spanShown = false;
    m_band = {};
    m_pageCapacity = place->capacity;
    FollowSummary();
    TellPagesMoved();
    if (m_fileListener)
        m_fileListener(path);
    return true;
}

bool AnalysisWindow::ShowAudioSpan(const ViewSpan& span)
{
    return ShowAudioSpan(span, ShownBand());
}

bool AnalysisWindow::ShowAudioSpan(const ViewSpan& span, const platform::FrequencyBand& band)
{
    CancelSpan();
    if (!ShowsAudio())
        return false;
    const AudioPages shown = *m_pages;
    const double rate = shown.Place().sampleRate;
    std::optional<platform::AudioPlace> place;
    RunHandler([&] {
        place = View().OnShowAudioSpan(shown.Path(), {shown.Channel(), static_cast<double>(span.First()) / rate,
                                                      static_cast<double>(span.First() + span.Count()) / rate,
                                                      m_audioWindow, band});
    });
    if (!place)
        return false;
    TakeSpanPlace(*place, band);
    return true;
}

void AnalysisWindow::RequestAudioSpan(const ViewSpan& span)
{
    RequestAudioSpan(span, ShownBand());
}

void AnalysisWindow::RequestAudioSpan(const ViewSpan& span, const platform::FrequencyBand& band)
{
    if (!ShowsAudio())
        return;
    // A zoomed band's rows are a choice's own: its span is made in one piece.
    if (!band.IsChosen() || !RequestTiles(span))
        RequestWholeSpan(span, band);
}

bool AnalysisWindow::RequestTiles(const ViewSpan& asked)
{
    const AudioPages shown = *m_pages;
    FollowSummary();
    // A wide span lies on the summary's blocks where that moves it little.
    const std::optional<std::pair<std::int64_t, std::int64_t>> onSummary =
        m_summary ? View().AudioSpanOnSummary(*m_summary, asked.First(), asked.Count()) : std::nullopt;
    const ViewSpan span = onSummary ? ViewSpan(onSummary->first, onSummary->second, asked.Total()) : asked;
    std::vector<platform::ColumnTile> tiles =
        View().AudioSpanTiles(shown.Channel(), m_audioWindow, span.First(), span.Count());
    std::vector<TileMaker::Job> jobs;
    std::vector<std::shared_ptr<const platform::MadeTile>> made(tiles.size());
    m_tiles.Depend(TileContext());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        made[i] = m_tiles.Find(tiles[i]);
        if (!made[i])
            jobs.push_back({static_cast<int>(i), View().AudioTileMaker(shown.Path(), tiles[i], m_summary)});
    }
    const bool makesAll = !tiles.empty() && std::all_of(jobs.begin(), jobs.end(), [](const TileMaker::Job& job) {
        return static_cast<bool>(job.make);
    });
    if (!makesAll)
        return false;
    CancelSpan();
    ++m_requests;
    m_requested = span;
    m_requestedBand = {};
    m_asked = std::move(tiles);
    m_made = std::move(made);
    const bool someKept = jobs.size() < m_asked.size();
    if (jobs.empty()) {
        TakeTiles();
        return true;
    }
    m_maker->Request(std::move(jobs), [this](int index, std::shared_ptr<const platform::MadeTile> tile) {
        TileCame(index, std::move(tile));
    });
    // The tiles kept show at once, the others as they come.
    m_fillIn->start(someKept ? 0 : kFillInMs);
    return true;
}

void AnalysisWindow::RequestWholeSpan(const ViewSpan& span, const platform::FrequencyBand& band)
{
    const AudioPages shown = *m_pages;
    const double rate = shown.Place().sampleRate;
    const platform::AudioSpan asked{shown.Channel(), static_cast<double>(span.First()) / rate,
                                    static_cast<double>(span.First() + span.Count()) / rate, m_audioWindow, band};
    SpanMaker::Make make = View().AudioSpanMaker(shown.Path(), asked);
    if (!make) {
        ShowAudioSpan(span, band);
        return;
    }
    CancelSpan();
    ++m_requests;
    m_requested = span;
    m_requestedBand = band;
    m_spanMaker->Request(std::move(make), [this, band, path = shown.Path()](const platform::MadeSpan& made) {
        m_requested.reset();
        std::optional<platform::AudioPlace> place;
        if (ShowsAudio() && m_pages->Path() == path)
            RunHandler([&] { place = View().TakeAudioSpan(path, made); });
        if (place)
            TakeSpanPlace(*place, band);
        else
            m_zoom->Follow();
    });
}

void AnalysisWindow::FollowSummary()
{
    const SummaryOf now{TileContext(), m_pages->Channel(), m_audioWindow};
    if (now == m_summaryOf && (m_summary || m_summaryMaker.joinable()))
        return;
    m_summaryOf = now;
    m_summary = nullptr;
    std::function<std::shared_ptr<const platform::MadeTile>(const std::stop_token&)> make =
        View().AudioSummaryMaker(now.file.path, now.channel, now.window);
    m_summaryMaker = {};   // an older one stops first
    if (make)
        m_summaryMaker = std::jthread([this, make = std::move(make), now](const std::stop_token& stop) {
            std::shared_ptr<const platform::MadeTile> summary = make(stop);
            if (!summary || summary->Failed())
                return;
            QMetaObject::invokeMethod(this, [this, summary = std::move(summary), now] {
                if (now == m_summaryOf)
                    m_summary = summary;
            }, Qt::QueuedConnection);
        });
}

TileCache::Context AnalysisWindow::TileContext() const
{
    const QFileInfo file(QString::fromStdString(m_pages->Path()));
    return {m_pages->Path(), file.exists() ? file.size() : -1,
            file.exists() ? file.lastModified().toMSecsSinceEpoch() : 0, m_choice};
}

void AnalysisWindow::TileCame(int index, std::shared_ptr<const platform::MadeTile> tile)
{
    if (!m_requested)
        return;
    m_tiles.Keep(m_asked[static_cast<std::size_t>(index)], tile);
    m_made[static_cast<std::size_t>(index)] = std::move(tile);
    // The last one shows once the others that came with it are in.
    if (std::all_of(m_made.begin(), m_made.end(), [](const auto& made) { return made != nullptr; }))
        m_fillIn->start(0);
}

void AnalysisWindow::TakeTiles()
{
    if (!m_requested || !ShowsAudio())
        return;
    const ViewSpan span = *m_requested;
    const bool all = std::all_of(m_made.begin(), m_made.end(), [](const auto& tile) { return tile != nullptr; });
    if (std::none_of(m_made.begin(), m_made.end(), [](const auto& tile) { return tile != nullptr; })) {
        m_fillIn->start(kFillInMs);
        return;
    }
    const bool failed = std::any_of(m_made.begin(), m_made.end(), [](const auto& tile) { return tile && tile->Failed(); });
    std::optional<platform::AudioPlace> place;
    const std::string path = m_pages->Path();
    const auto made = m_made;
    const std::uint64_t request = m_requests;
    RunHandler([&] { place = View().TakeAudioTiles(path, span.First(), span.Count(), made); });
    // A message about a tile that failed lets a newer request come meanwhile: it stays.
    if (request != m_requests)
        return;
    if (all || failed || !place)
        CancelSpan();
    else
        m_fillIn->start(kFillInMs);
    if (place)
        TakeSpanPlace(*place, {});
    else
        m_zoom->Follow();
}

void AnalysisWindow::CancelSpan()
{
    m_maker->Cancel();
    m_spanMaker->Cancel();
    m_fillIn->stop();
    m_requested.reset();
    m_asked.clear();
    m_made.clear();
}

int AnalysisWindow::TilesMade() const
{
    return m_maker->Made();
}

int AnalysisWindow::SpansMade() const
{
    return m_spanMaker->Made();
}

int AnalysisWindow::SpansStopped() const
{
    return m_spanMaker->Stopped();
}

void AnalysisWindow::TakeSpanPlace(const platform::AudioPlace& shown, const platform::FrequencyBand& band)
{
    m_band = band;
    platform::AudioPlace place = shown;
    // The pages step by the span's width from now on.
    place.capacity = place.frames;
    const AudioPages shownBefore = *m_pages;   // emplace ends the old pages first
    m_pages.emplace(shownBefore.Path(), shownBefore.Channel(), place);
    m_spanShown = true;
    TellPagesMoved();
    // The boxes are measured on the picture shown.
    MeasureBoxesAgain();
}

std::optional<ViewSpan> AnalysisWindow::ShownSpan() const
{
    if (!ShowsAudio())
        return std::nullopt;
    if (m_requested)
        return m_requested;
    const platform::AudioPlace& place = m_pages->Place();
    return ViewSpan(place.firstFrame, m_spanShown ? place.frames : place.capacity, place.totalFrames);
}

AudioPages AnalysisWindow::PagesAsked() const
{
    if (!m_requested)
        return *m_pages;
    platform::AudioPlace place = m_pages->Place();
    place.firstFrame = m_requested->First();
    place.frames = m_requested->Count();
    place.capacity = place.frames;   // as TakeSpanPlace leaves it
    return {m_pages->Path(), m_pages->Channel(), place};
}

bool AnalysisWindow::MoveAudioTo(double startSeconds)
{
    if (!m_pages)
        return false;
    const AudioPages shown = *m_pages;
    // A span asked for and not yet shown moves as one shown.
    if (!(m_spanShown || m_requested) || !ShowsAudio())
        return OpenAudioFile(shown.Path(), shown.Channel(), startSeconds);
    RequestAudioSpan(ShownSpan()->From(std::llround(startSeconds * shown.Place().sampleRate)));
    return true;
}

bool AnalysisWindow::ShowPage()
{
    if (!ShowsAudio())
        return false;
    const AudioPages shown = *m_pages;
    const platform::AudioPlace& place = shown.Place();
    const std::int64_t last = std::max<std::int64_t>(0, place.totalFrames - m_pageCapacity);
    const double start = static_cast<double>(std::min(place.firstFrame, last)) / place.sampleRate;
    return OpenAudioFile(shown.Path(), shown.Channel(), start);
}

void AnalysisWindow::TellPagesMoved()
{
    m_zoom->Follow();
    if (m_pagesListener)
        m_pagesListener();
}

bool AnalysisWindow::ReloadAudio()
{
    if (!ShowsAudio())
        return false;
    if (m_spanShown) {
        RequestAudioSpan(*ShownSpan());
        return true;
    }
    const AudioPages shown = *m_pages;
    return OpenAudioFile(shown.Path(), shown.Channel(), shown.StartSeconds());
}

bool AnalysisWindow::OpenFile(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    if (!name.endsWith(QStringLiteral(".tsp"), Qt::CaseInsensitive))
        return OpenAudioFile(path);
    bool taken = false;
    RunHandler([&] { taken = View().OnDropFiles({path}); });
    MeasureBoxesAgain();
    if (taken && m_fileListener)
        m_fileListener(path);
    return taken;
}

void AnalysisWindow::SetPictureStyle(const platform::PictureStyle& style)
{
    RunHandler([&] { View().SetPictureStyle(style); });
}

platform::ChoiceOutcome AnalysisWindow::SetAnalysisChoice(const std::string& options)
{
    platform::ChoiceOutcome outcome;
    RunHandler([&] { outcome = View().SetAnalysisChoice(options); });
    if (outcome.problem.empty()) {
        // The tiles made before belong to the choice they were made with.
        m_choice = outcome.kept;
        // A span is made again from its file with the choice, over the choice's own band.
        if (m_spanShown && ShowsAudio())
            ShowAudioSpan(*ShownSpan(), {});
    }
    return outcome;
}

void AnalysisWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dropsAccepted && !LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

// Checked again on each move, as m_dropsAccepted may change while the drag is over the window.
void AnalysisWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_dropsAccepted && !LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void AnalysisWindow::dropEvent(QDropEvent* event)
{
    if (!m_dropsAccepted)
        return;
    // The view takes the first file, as it does when files are dropped on it.
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty())
        return;
    if (OpenFile(paths.front()))
        event->acceptProposedAction();
}

void AnalysisWindow::Present()
{
    PaintInvalid();
    m_surface->update();
}

void AnalysisWindow::PaintInvalid()
{
    // Guarded rather than RunHandler, which would call Present and so come back here.
    for (int round = 0; round < kPaintRounds && m_window.NeedsPaint(); ++round)
        Guarded([this] { View().OnPaint(); });
}

void AnalysisWindow::KeyDown(unsigned key)
{
    RunHandler([&] { View().OnKeyDown(key, 1, 0); });
}

void AnalysisWindow::LButtonDown(unsigned flags, platform::Point point)
{
    RunHandler([&] { View().OnLButtonDown(flags, point); });
}

platform::Rect AnalysisWindow::MdiClientRect() const
{
    const QRect client = m_area.viewport()->rect();
    return {0, 0, client.width(), client.height()};
}

void AnalysisWindow::MoveWindow(const platform::Rect& r, bool repaint)
{
    const QSize before = m_surface->size();
    setGeometry(r.left, r.top, r.Width(), r.Height());
    // Covers a move that leaves the surface's size as it was.
    if (repaint && m_surface->size() == before)
        m_window.Invalidate();
}

void AnalysisWindow::SetWindowText(const std::string& text)
{
    m_frameTitle = text;
    ShowTitle();
}

void AnalysisWindow::NoteShown()
{
    if (!IsOpen())
        return;
    const platform::ShownData shown = View().Shown();
    if (shown == m_shown)
        return;
    const bool otherFile = shown.file != m_shown.file || shown.kind == platform::ShownData::Kind::Run;
    // Boxes not saved are offered to the file they were made on first.
    if (otherFile && m_boxesChanged && !m_boxes.empty() && !m_shown.file.empty() && m_unsavedBoxesListener)
        m_unsavedBoxesListener();
    m_shown = shown;
    if (shown.kind == platform::ShownData::Kind::Record)
        m_pages.reset();
    // Boxes belong to the file they were made on.
    if (otherFile) {
        SetBoxes({}, false);
        if (!shown.file.empty() && m_shownFileListener)
            m_shownFileListener();
    }
    ShowTitle();
    if (m_pagesListener)
        m_pagesListener();
}

bool AnalysisWindow::ShowsAudio() const
{
    if (!m_pages || !IsOpen())
        return false;
    const platform::ShownData shown = m_document.view->Shown();
    return shown.kind == platform::ShownData::Kind::AudioFile && shown.name == m_pages->Path();
}

QString AnalysisWindow::ShownName() const
{
    switch (m_shown.kind) {
    case platform::ShownData::Kind::AudioFile: return QFileInfo(QString::fromStdString(m_shown.name)).fileName();
    case platform::ShownData::Kind::Record: return QString::fromStdString(m_shown.name);
    case platform::ShownData::Kind::Run:
    case platform::ShownData::Kind::Nothing: break;
    }
    return {};
}

void AnalysisWindow::ShowTitle()
{
    const QString name = ShownName();
    const QString frame = QString::fromStdString(m_frameTitle);
    setWindowTitle(name.isEmpty() ? frame : m_texts.titleWithName.arg(frame, name));
}

void AnalysisWindow::Activate(int)
{
    show();
    m_area.setActiveSubWindow(this);
    m_surface->setFocus();
}

void AnalysisWindow::SetCloseEnabled(bool enable)
{
    m_closeEnabled = enable;
    // A run's picture has no boxes: those of the picture before go as it starts.
    if (!enable)
        SetBoxes({}, false);
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions())
            if (action->shortcuts().contains(QKeySequence(QKeySequence::Close)))
                action->setEnabled(enable);
    }
}

void AnalysisWindow::StopRun()
{
    // During a run the view's click handler clears the running flag before it looks at the point,
    // so any point will do. Without the check, a click outside a run could move the cursor.
    if (!m_closeEnabled)
        LButtonDown(platform::kLeftButton, {0, 0});
}

void AnalysisWindow::closeEvent(QCloseEvent* event)
{
    // This test comes before the busy test, so a close asked for during a run is dropped and not
    // remembered in m_closePending.
    if (!m_closeEnabled) {
        event->ignore();
        return;
    }
    if (m_busy > 0) {
        m_closePending = true;
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace desktop
