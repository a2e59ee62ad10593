#include "refresh/CommandLine.h"

#include <QFileInfo>

#include "support/ProgramInfo.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

const QString DateTimeSwitch = u"/DATETIME:"_s;

bool IsSwitch(const QString& argument, const QString& name)
{
    return argument.compare(name, Qt::CaseInsensitive) == 0;
}

// The "--" options of the headless modes take their value from the next argument;
// they are removed before the viewer's own arguments are read, so that
// "sviewer --once --dump out.json my.svcfg" still finds the configuration file.
QStringList TakeOwnOptions(const QStringList& arguments, TCommandLine& line)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (i > 0 && IsSwitch(argument, u"--once"_s)) {
            line.Once = true;
        } else if (i > 0 && (IsSwitch(argument, u"--help"_s) || IsSwitch(argument, u"-h"_s))) {
            line.Help = true;
        } else if (i > 0 && IsSwitch(argument, u"--headless"_s)) {
            line.Headless = true;
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--dump-each"_s)) {
            line.DumpEachDir = arguments[++i];
        } else if (i > 0 && IsSwitch(argument, u"--version"_s)) {
            line.ShowVersion = true;
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--dump"_s)) {
            line.DumpFile = arguments[++i];
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--screenshot"_s)) {
            line.ScreenshotFile = arguments[++i];
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--screenshot-each"_s)) {
            line.ScreenshotEachDir = arguments[++i];
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--html"_s)) {
            line.HtmlDir = arguments[++i];
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--html-index"_s)) {
            line.HtmlIndexDir = arguments[++i];
        } else if (i > 0 && hasValue && IsSwitch(argument, u"--view-width"_s)) {
            bool ok = false;
            const int width = arguments[++i].toInt(&ok);
            if (ok && width > 0)
                line.ViewWidth = width;
        } else {
            rest.append(argument);
        }
    }
    return rest;
}

} // namespace

TCommandLine TCommandLine::Parse(const QStringList& arguments)
{
    TCommandLine line;
    line.Arguments = arguments;
    const QStringList viewer = TakeOwnOptions(arguments, line);

    // Only a name with the configuration's extension is taken for a file still to be
    // made, so that a mistyped switch never becomes a file written at exit.
    if (viewer.size() > 1 &&
        (QFileInfo(viewer[1]).isFile() || viewer[1].endsWith(u".svcfg"_s, Qt::CaseInsensitive)))
        line.ConfigFile = viewer[1];

    for (qsizetype i = 1; i < viewer.size(); ++i) {
        const QString& argument = viewer[i];
        if (!line.HasDateTime && argument.startsWith(DateTimeSwitch, Qt::CaseInsensitive)) {
            line.HasDateTime = true;
            line.DateTimeText = argument.mid(DateTimeSwitch.size());
        }
        line.Debug = line.Debug || IsSwitch(argument, u"/DEBUG"_s);
        line.ShowAllEntries = line.ShowAllEntries || IsSwitch(argument, u"/SHOWALLENTRIES"_s);
        // The about box takes this one also with blanks around it.
        line.ShowChangeLog = line.ShowChangeLog || IsSwitch(argument.trimmed(), u"/SHOWCHANGELOG"_s);
    }
    return line;
}

QString TCommandLine::UsageText()
{
    // Also the source of the manual page: the packaging turns each heading into a section
    // and each indented line into an entry, the term split from its text by two blanks.
    return u"Usage: sviewer [CONFIG.svcfg] [switches] [options]\n"
           "The live results display of an equestrian show.\n"
           "\n"
           "It watches the tournament system's folder of dBase tables and shows the running\n"
           "division full screen: the ranking with the last result, the start list, the next\n"
           "starters and the time table. It can also write the result pages, upload them and\n"
           "serve a live feed, with a window or as a service without one.\n"
           "\n"
           "Arguments:\n"
           "  CONFIG.svcfg            the configuration file (default: SViewer.svcfg in the data folder)\n"
           "\n"
           "Switches:\n"
           "  /DATETIME:YYYY-MM-DD HH:MM:SS  run as if it were that moment\n"
           "  /DEBUG                  the start list shows the status columns SBEREIT and AUSGRUND\n"
           "  /SHOWALLENTRIES         the start list is not restricted to entries with a start status\n"
           "  /SHOWCHANGELOG          the about box (Help > Info) shows the version history\n"
           "\n"
           "Options:\n"
           "  --once --dump FILE      one refresh without a window, written as JSON (- for standard output)\n"
           "  --once --html DIR       one refresh: the result page into DIR, uploaded with Upload on; prints "
           "each file written and sent\n"
           "  --html-index DIR        the event index with every division's page into DIR, uploaded with "
           "Upload on; prints each file written and sent\n"
           "  --view-width N          width in pixels the lists are built for (with --once)\n"
           "  --screenshot FILE       open the display off screen, picture after the first refresh, end\n"
           "  --screenshot-each DIR   a picture after each full refresh (off screen where no display is)\n"
           "  --headless              the display's refreshes without a window, one line per refresh\n"
           "  --dump-each DIR         with --headless, the JSON of each full rebuild into DIR\n"
           "  --version               the program's version\n"
           "  --help, -h              this text\n"
           "\n"
           "Environment:\n"
           "  SVIEWER_DATA_DIR        replaces the data folder (default: ZQ/Turnier in $XDG_DATA_HOME)\n"_s;
}

QString TCommandLine::VersionLine()
{
    return ProgramName() + u' ' + ProgramVersionText();
}

TClock TCommandLine::Clock() const
{
    if (!HasDateTime)
        return [] { return QDateTime::currentDateTime(); };
    // Read at every tick: a value that does not read fails every refresh with the
    // conversion error, which the status bar and the log then show.
    return [text = DateTimeText] { return ReadDateTime(text); };
}

} // namespace sv
