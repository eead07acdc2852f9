#pragma once

#include <QString>

#include <memory>

class QMainWindow;
class QSettings;

namespace desktop {

// The desktop's own settings, apart from the module's pel.dat: the main
// window's place, size, bars and docks, the folder each file dialog last
// opened in, and the window function audio files are analysed with. They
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

} // namespace desktop
