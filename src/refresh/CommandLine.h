#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "refresh/RefreshCycle.h"

namespace sv {

// The program's arguments as the viewer understands them. Switches are compared
// without regard to case; "--" options are the headless tools of this program.
struct TCommandLine
{
    QStringList Arguments; // all of them, argument 0 the program path (logged at start)
    // Argument 1 when it names an existing file, or a ".svcfg" file still to be made
    // (the start says so, and the first save creates it).
    QString ConfigFile;
    bool HasDateTime = false;
    QString DateTimeText;        // text after "/DATETIME:" of the first such argument
    bool Debug = false;          // "/DEBUG"
    bool ShowAllEntries = false; // "/SHOWALLENTRIES"
    bool ShowChangeLog = false;  // "/SHOWCHANGELOG"

    bool Once = false;         // "--once": no window
    QString DumpFile;          // "--dump FILE" ("-" for standard output)
    int ViewWidth = 1920;      // "--view-width N"
    QString ScreenshotFile;    // "--screenshot FILE"
    QString ScreenshotEachDir; // "--screenshot-each DIR": a picture after each full refresh
    bool Headless = false;     // "--headless": the display's refreshes without a window
    QString DumpEachDir;       // "--dump-each DIR": with --headless, the JSON of each full rebuild
    bool Help = false;         // "--help" or "-h": print UsageText() and end
    bool ShowVersion = false;  // "--version": print VersionLine() and end
    QString HtmlDir;           // "--html DIR": with "--once", the result page into DIR
    QString HtmlIndexDir;      // "--html-index DIR": the event index into DIR, no window

    static TCommandLine Parse(const QStringList& arguments);
    // What "--help" prints: the configuration file, the switches and the options.
    static QString UsageText();
    // "SViewer 2.3.0.5": what "--version" prints.
    static QString VersionLine();

    // The clock of the refresh cycle: the system clock, or the fixed "/DATETIME:"
    // moment. A value that does not read makes the clock throw (EConvertError).
    TClock Clock() const;
    TListSwitches ListSwitches() const { return {Debug, ShowAllEntries}; }
};

} // namespace sv
