#pragma once

#include <QString>

namespace sv {

// The product name shown in texts and the update server's section ("SViewer").
QString ProgramName();
// The build's project version ("2.3.0.5", which the version history's last record writes
// " 2.3.05"): the about box, the log's start entry, "--version" and the package show this one.
QString ProgramVersionText();
// The folder of the files the program ships (catalogues, templates, styles, help, version
// history, feed schema), without trailing separator: the program's own folder when they
// stand beside it (a build, an unpacked copy), else the installed data folder
// (share/sviewer beside the bin folder).
QString ProgramDataFolder();

} // namespace sv
