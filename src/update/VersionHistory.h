#pragma once

#include <QList>
#include <QString>

namespace sv {

// One row of the program's version history; record 0 of the table is its header.
struct THistoryRecord
{
    QString Version; // up to 9 characters, with its leading blank (" 2.3.05")
    QString Date;    // day.month.two-digit year
    QString Change;  // up to 255 characters
};

// The version history shipped beside the program: UTF-8, one record per line as
// version|date|change, the change text being the rest of the line. Blanks are part
// of the values. Throws EInOutError when the file cannot be read.
QList<THistoryRecord> ReadVersionHistory(const QString& path);
// The file in the program folder.
QString VersionHistoryFile(const QString& programFolder);

} // namespace sv
