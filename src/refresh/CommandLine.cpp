#include "refresh/CommandLine.h"

#include <QFileInfo>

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

    if (viewer.size() > 1 && QFileInfo(viewer[1]).isFile())
        line.ConfigFile = viewer[1];

    for (qsizetype i = 1; i < viewer.size(); ++i) {
        const QString& argument = viewer[i];
        if (!line.HasDateTime && argument.startsWith(DateTimeSwitch, Qt::CaseInsensitive)) {
            line.HasDateTime = true;
            line.DateTimeText = argument.mid(DateTimeSwitch.size());
        }
        line.Debug = line.Debug || IsSwitch(argument, u"/DEBUG"_s);
        line.ShowAllEntries = line.ShowAllEntries || IsSwitch(argument, u"/SHOWALLENTRIES"_s);
        line.ShowChangeLog = line.ShowChangeLog || IsSwitch(argument, u"/SHOWCHANGELOG"_s);
    }
    return line;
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
