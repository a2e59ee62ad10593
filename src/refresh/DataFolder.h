#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sv {

// What the options dialog shows about a data folder before anything is saved:
// whether it is one, what it holds, who receives its notifications, which courts
// its event uses. Every reading is a short one and leaves no table open.

// Whether folder is a tournament system's data folder: it holds "va.dbf" (any case),
// or the event table the viewer reads in the folder's mode ("vaa.dbf", or "va1.dbf"
// in the folder that "expfold.sel" names).
bool IsDataFolder(const QString& folder);

struct TFolderPreview
{
    bool IsDataFolder = false;
    QString EventName; // VABEZ of the event table (Ort when it has none)
    QString EventDate; // VDATUM as the table holds it
    int Divisions = 0; // of the event in "PR1.DBF"
    QString Problem;   // why there is nothing to show (a data folder that cannot be read)
};

TFolderPreview PreviewFolder(const QString& folder);
// The line the dialog shows under the folder field, translated.
QString PreviewText(const QString& folder, const TFolderPreview& preview);

// One client of the notification table.
struct TNotifyClient
{
    QString CLNAME;
    QString ISAKTIV; // the table's sign-in column, empty where the table has none

    bool operator==(const TNotifyClient&) const = default;
};

// The clients of "NOTIFY.DBF" of the database folder of folder (the export folder
// when "expfold.sel" names one), each name once, in record order; rows without a name
// are left out. None when the table is missing or cannot be read.
QList<TNotifyClient> NotificationClients(const QString& folder);

// The courts (PLATZTXT) of the folder's event in "PR1.DBF", each once, in the order
// the query returns them. A database error ends the list where it stands.
QStringList CourtNames(const QString& folder);

// A court field split into names: at commas and blanks, a name in double quotes whole.
QStringList SplitCourts(const QString& text);

} // namespace sv
