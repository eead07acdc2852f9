#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMainWindow;
class QSettings;

namespace desktop {

// The desktop's own settings, apart from the module's pel.dat: the main
// window's place, size, bars and docks, the folder each file dialog last
// opened in, the window function audio files are analysed with, the
// picture style, and the files opened last. They
// live in pel/desktop.conf of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), beside the default host
// configuration.
std::unique_ptr<QSettings> DesktopSettings();

void SaveWindowLayout(const QMainWindow& window);
// False when nothing was saved yet, or what was saved does not fit.
bool RestoreWindowLayout(QMainWindow& window);

// The folder a file dialog of this name last used; empty when none, or
// when it is gone.
QString RememberedFolder(const QString& dialog);
void RememberFolder(const QString& dialog, const QString& folder);

// The window function chosen for audio files, by the name the module knows
// it by; empty when none was chosen yet.
QString RememberedAudioWindow();
void RememberAudioWindow(const QString& name);

// The picture style chosen on the host's bar: a perceptual map's name
// (empty for the settings' colour mode) and whether the legend is drawn.
struct PictureStyleChoice {
    QString colourMap;
    bool legend = false;
};
PictureStyleChoice RememberedPictureStyle();
void RememberPictureStyle(const PictureStyleChoice& style);

// The analyst's choice of analysis, as the module's options on one line
// ("--fft 4096 --hop 512"); empty for the classic analysis.
QString RememberedAnalysisChoice();
void RememberAnalysisChoice(const QString& options);

// The records and audio files opened last, the newest first, at most
// kRecentFiles of them.
inline constexpr int kRecentFiles = 8;
QStringList RecentFiles();
// Puts the file at the front of the list (moving it there when listed).
void RememberRecentFile(const QString& path);
void ForgetRecentFile(const QString& path);

} // namespace desktop
