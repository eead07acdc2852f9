/*
 * Keeps the desktop's choices between runs as keys and values in QSettings. The functions open a
 * settings object of their own through DesktopSettings(), whose destructor writes pending changes
 * out, so nothing is held open between calls. The keys below are part of the stored format:
 * renaming one leaves the values saved under it unread.
 */
#include "desktop/DesktopSettings.h"

#include <QDir>
#include <QMainWindow>
#include <QSettings>

namespace desktop {

namespace {

constexpr char kOrganisation[] = "pel";
constexpr char kApplication[] = "desktop";
constexpr char kGeometry[] = "mainWindow/geometry";
constexpr char kState[] = "mainWindow/state";
constexpr char kFolders[] = "fileDialogs/";
constexpr char kAudioWindow[] = "audioFiles/window";
constexpr char kAnalysisChoice[] = "analysis/choice";
constexpr char kRecent[] = "recentFiles/list";
constexpr char kColourMap[] = "picture/colourMap";
constexpr char kLegend[] = "picture/legend";

} // namespace

std::unique_ptr<QSettings> DesktopSettings()
{
    return std::make_unique<QSettings>(kOrganisation, kApplication);
}

void SaveWindowLayout(const QMainWindow& window)
{
    const std::unique_ptr<QSettings> settings = DesktopSettings();
    settings->setValue(kGeometry, window.saveGeometry());
    settings->setValue(kState, window.saveState());
}

bool RestoreWindowLayout(QMainWindow& window)
{
    const std::unique_ptr<QSettings> settings = DesktopSettings();
    const QByteArray geometry = settings->value(kGeometry).toByteArray();
    const QByteArray state = settings->value(kState).toByteArray();
    // Nothing saved at all counts as not restored; one part missing alone does not, and the other
    // is still applied.
    if (geometry.isEmpty() && state.isEmpty())
        return false;
    const bool placed = geometry.isEmpty() || window.restoreGeometry(geometry);
    // Worked out apart from the geometry's result, so that the bars are restored even when the
    // geometry was refused.
    const bool barsSet = state.isEmpty() || window.restoreState(state);
    return placed && barsSet;
}

QString RememberedFolder(const QString& dialog)
{
    const QString folder = DesktopSettings()->value(kFolders + dialog).toString();
    // A saved folder may have gone since, so it is checked on each read; the stored entry stays
    // and counts again once the folder is back.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void RememberFolder(const QString& dialog, const QString& folder)
{
    DesktopSettings()->setValue(kFolders + dialog, folder);
}

QString RememberedAudioWindow()
{
    return DesktopSettings()->value(kAudioWindow).toString();
}

void RememberAudioWindow(const QString& name)
{
    DesktopSettings()->setValue(kAudioWindow, name);
}

PictureStyleChoice RememberedPictureStyle()
{
    const std::unique_ptr<QSettings> settings = DesktopSettings();
    return {settings->value(kColourMap).toString(), settings->value(kLegend, false).toBool()};
}

void RememberPictureStyle(const PictureStyleChoice& style)
{
    const std::unique_ptr<QSettings> settings = DesktopSettings();
    settings->setValue(kColourMap, style.colourMap);
    settings->setValue(kLegend, style.legend);
}

QString RememberedAnalysisChoice()
{
    return DesktopSettings()->value(kAnalysisChoice).toString();
}

void RememberAnalysisChoice(const QString& options)
{
    DesktopSettings()->setValue(kAnalysisChoice, options);
}

QStringList RecentFiles()
{
    // The limit holds on reading too, so a longer stored list still comes back as at most eight.
    return DesktopSettings()->value(kRecent).toStringList().mid(0, kRecentFiles);
}

void RememberRecentFile(const QString& path)
{
    QStringList files = RecentFiles();
    // Removing first keeps a path from standing twice. Paths match as exact strings, so two
    // spellings of one file are two entries.
    files.removeAll(path);
    files.prepend(path);
    DesktopSettings()->setValue(kRecent, files.mid(0, kRecentFiles));
}

void ForgetRecentFile(const QString& path)
{
    QStringList files = RecentFiles();
    files.removeAll(path);
    DesktopSettings()->setValue(kRecent, files);
}

} // namespace desktop
