/*
 * Reads the shipped version history into records and finds its file below the program folder.
 */
#include "update/VersionHistory.h"

#include <QDir>
#include <QFile>

#include "support/Exception.h"

using namespace Qt::StringLiterals;

namespace sv {

QList<THistoryRecord> ReadVersionHistory(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(file.errorString() + u": "_s + path);
    QList<THistoryRecord> records;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Drops the carriage return of Windows line ends so it does not stay at the end of the
        // change text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'|');
        // value() gives an empty string for a missing field, so a line without "|" still yields a
        // record; joining from field 2 onward restores any "|" inside the change text.
        records.append({fields.value(0), fields.value(1), fields.mid(2).join(u'|')});
    }
    return records;
}

QString VersionHistoryFile(const QString& programFolder)
{
    return QDir(programFolder).filePath(u"history/versionhistory.txt"_s);
}

} // namespace sv
