#pragma once

#include <memory>

#include <QString>

#include "config/SvSettings.h"
#include "support/LogFile.h"

namespace sv {

struct TCommandLine;

// What the start of the viewer sets up before any window exists: the settings
// read from the configuration file, the log "SViewer.log" in the data folder with
// the program's version, the instance GUID and every argument in it, and the
// language switched.
struct TViewerStart
{
    std::unique_ptr<TSvSettings> Settings;
    std::unique_ptr<LogFile> Log;
    // The reading report of LoadSettings; empty when the file read well.
    QString SettingsReport;
    // "Cannot create <path>" when the data folder could not be made; the viewer runs
    // on without its log file, settings file and HTML pages there.
    QString FolderProblem;
};

// Both problems are in the log (its list at least); none of them stops the start.
TViewerStart StartViewer(const TCommandLine& commandLine);

} // namespace sv
