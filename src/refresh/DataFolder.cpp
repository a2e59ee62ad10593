/*
 * Helpers for the options dialog that inspect a data folder without keeping any table open.
 * IsDataFolder decides from "va.dbf" or from the event table that DatabaseTables names for the
 * folder's mode. PreviewFolder and CourtNames then read the first event record through ReadEvent.
 * They query the division table for that event's VNR with the list query of a TPresentationData. A
 * DataError becomes the preview's Problem text, or ends the court list where it stands.
 * NotificationClients reads the notify table row by row, and SplitCourts is a plain text parser.
 */
#include "refresh/DataFolder.h"

#include <algorithm>

#include <QDir>

#include "data/DataError.h"
#include "data/DbfEngine.h"
#include "data/SelvanDB.h"
#include "data/TableNames.h"
#include "i18n/Translation.h"
#include "presentation/PresentationData.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Only whether ResolveTable throws matters here; the resolved name is dropped.
bool HasTable(const QString& folder, const QString& name)
{
    try {
        TDbfEngine::ResolveTable(folder, name);
        return true;
    } catch (const DataError&) {
        return false;
    }
}

// The event of the folder's mode: its first record, as the refresh reads it.
struct TEventRow
{
    QString VNR;
    QString Name;
    QString Date;
};

// Only the first record is read. VABEZ and VDATUM are looked up before they are read because a
// table may lack them. A missing or empty VABEZ falls back to Ort. A DataError passes on to the
// caller.
TEventRow ReadEvent(const TDatabaseTables& tables)
{
    TSelvanTable event;
    event.DatabaseName = tables.Folder;
    event.TableName = tables.EventTable;
    event.CharacterSet = tables.CharacterSet;
    event.Open();
    event.First();
    TEventRow row;
    row.VNR = event.FieldText(u"VNR");
    row.Name = event.FieldIndex(u"VABEZ") >= 0 ? event.FieldText(u"VABEZ") : QString();
    if (row.Name.isEmpty())
        row.Name = event.FieldText(u"Ort");
    if (event.FieldIndex(u"VDATUM") >= 0)
        row.Date = event.FieldText(u"VDATUM");
    event.Close();
    return row;
}

} // namespace

bool IsDataFolder(const QString& folder)
{
    // A blank path is rejected before any table is looked up.
    if (folder.trimmed().isEmpty())
        return false;
    if (HasTable(folder, u"va.dbf"_s))
        return true;
    const TDatabaseTables tables = DatabaseTables(folder);
    return HasTable(tables.Folder, tables.EventTable);
}

TFolderPreview PreviewFolder(const QString& folder)
{
    TFolderPreview preview;
    preview.IsDataFolder = IsDataFolder(folder);
    if (!preview.IsDataFolder)
        return preview;
    // A folder that passes IsDataFolder can still fail to read. The fields filled before the error
    // stay, so EventName may be set while Divisions stays 0.
    try {
        const TDatabaseTables tables = DatabaseTables(folder);
        const TEventRow event = ReadEvent(tables);
        preview.EventName = event.Name;
        preview.EventDate = event.Date;
        TPresentationData data(tables.Folder, tables.CharacterSet, false);
        preview.Divisions = CountOf(data.ListQuery(), u"select count(*) from "_s + tables.DivisionTable +
                                                          u" where vnr="_s + QuotedSql(event.VNR));
    } catch (const DataError& error) {
        preview.Problem = error.message();
    }
    return preview;
}

QString PreviewText(const QString& folder, const TFolderPreview& preview)
{
    if (!preview.IsDataFolder)
        return Translate(u"@Verzeichnis %s ist kein Selvan-Datenverzeichnis@"_s).replace(u"%s"_s, folder);
    if (!preview.Problem.isEmpty())
        return Translate(u"@Daten nicht lesbar: %s@"_s).replace(u"%s"_s, preview.Problem);
    QStringList parts;
    if (!preview.EventName.isEmpty())
        parts << preview.EventName;
    if (!preview.EventDate.isEmpty())
        parts << preview.EventDate;
    parts << Translate(u"@%d Abteilungen@"_s).replace(u"%d"_s, QString::number(preview.Divisions));
    return parts.join(u", "_s);
}

QList<TNotifyClient> NotificationClients(const QString& folder)
{
    QList<TNotifyClient> clients;
    if (folder.trimmed().isEmpty())
        return clients;
    const TDatabaseTables tables = DatabaseTables(folder);
    try {
        TSelvanTable notify;
        notify.DatabaseName = tables.Folder;
        notify.TableName = tables.NotifyTable;
        notify.CharacterSet = tables.CharacterSet;
        notify.Open();
        // The index is looked up once; -1 leaves ISAKTIV empty for every client.
        const int active = notify.FieldIndex(u"ISAKTIV");
        for (notify.First(); !notify.Eof(); notify.Next()) {
            TNotifyClient client{notify.FieldText(u"CLNAME"),
                                 active >= 0 ? notify.FieldTextByIndex(active) : QString()};
            // A repeated name keeps its first row, including that row's ISAKTIV.
            const bool known = std::any_of(clients.cbegin(), clients.cend(),
                                           [&](const TNotifyClient& c) { return c.CLNAME == client.CLNAME; });
            // A row without name addresses no client: there is nothing to choose.
            if (!known && !client.CLNAME.isEmpty())
                clients.append(client);
        }
        notify.Close();
    } catch (const DataError&) {
        // Without the table the choice help stays empty; the field takes any name.
    }
    return clients;
}

QStringList CourtNames(const QString& folder)
{
    QStringList courts;
    if (!IsDataFolder(folder))
        return courts;
    try {
        const TDatabaseTables tables = DatabaseTables(folder);
        const TEventRow event = ReadEvent(tables);
        TPresentationData data(tables.Folder, tables.CharacterSet, false);
        TSelvanQuery& query = data.ListQuery();
        // "group by" yields each court once. Names read before an error stay in the list.
        const TQueryRun run(query, u"select PLATZTXT from "_s + tables.DivisionTable + u" where vnr="_s +
                                       QuotedSql(event.VNR) + u" group by PLATZTXT"_s);
        for (; !query.Eof(); query.Next())
            courts << query.FieldText(u"PLATZTXT");
    } catch (const DataError&) {
        // The list keeps what it has.
    }
    return courts;
}

QStringList SplitCourts(const QString& text)
{
    QStringList names;
    QString name;
    bool quoted = false;
    bool any = false;
    // A name counts only when `any` is set. Runs of separators therefore add nothing, while ""
    // adds an empty name, because the quote sets `any`.
    const auto end = [&] {
        if (any)
            names << name;
        name.clear();
        any = false;
    };
    for (const QChar c : text) {
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                name += c;
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',' || c.unicode() <= 32) {
            end();
        } else {
            name += c;
            any = true;
        }
    }
    // The last name is added here; an unclosed quote keeps the rest of the text as one name.
    end();
    return names;
}

} // namespace sv
