#pragma once

#include <QByteArray>
#include <QString>

namespace sv {

// "Start with the desktop": an XDG autostart entry of the current user that starts the
// display with one configuration file when the user logs in. Each configuration file
// has an entry of its own, so that two displays on two monitors can both start.

// $XDG_CONFIG_HOME/autostart (~/.config/autostart by default).
QString AutostartFolder();
// The entry of configFile in folder.
QString AutostartEntryFile(const QString& configFile, const QString& folder);
// The entry's text: program started with configFile, both written out in full.
QByteArray AutostartEntryText(const QString& program, const QString& configFile);
// Writes the entry (on) or removes it (off); EInOutError when that fails.
void SetStartWithDesktop(bool on, const QString& program, const QString& configFile,
                         const QString& folder = AutostartFolder());

} // namespace sv
