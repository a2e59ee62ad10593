/*
 * Chooses the table files and mode for a database folder: the competition, division and notify
 * names are fixed, and a non-empty export folder from ExportFolder switches the data to that
 * folder with export names, ANSI text and index resets allowed.
 */
#include "TableNames.h"

#include "data/SelvanDB.h"

using namespace Qt::StringLiterals;

namespace sv {

TDatabaseTables DatabaseTables(const QString& DBPath)
{
    TDatabaseTables tables;
    tables.CompetitionTable = u"PR.DBF"_s;
    tables.DivisionTable = u"PR1.DBF"_s;
    tables.NotifyTable = u"NOTIFY.DBF"_s;
    const QString exportFolder = ExportFolder(DBPath);
    if (exportFolder.isEmpty()) {
        tables.Mode = TDatabaseMode::Normal;
        tables.Folder = DBPath;
        tables.EventTable = u"vaa.dbf"_s;
        tables.TestTable = u"aufgaben.dbf"_s;
        tables.LogoTable = u"GRBMP.dbf"_s;
        tables.CharacterSet = csASCII;
        tables.IndexResetAllowed = false;
    } else {
        tables.Mode = TDatabaseMode::Export;
        tables.Folder = exportFolder;
        tables.EventTable = u"va1.dbf"_s;
        tables.Suffix = u"1"_s;
        tables.CharacterSet = csANSI;
        tables.IndexResetAllowed = true;
    }
    return tables;
}

// Example: VNR "12" with suffix "1" gives 12VAPR1.DBF, 12VAFA1.DBF, 12MS1.DBF, 12VAMS1.DBF and
// 12FO1.DBF, in that order.
TEventTables EventTables(const QString& VNR, const QString& suffix)
{
    const auto name = [&](const QString& kind) -> QString { return VNR + kind + suffix + u".DBF"_s; };
    return {name(u"VAPR"_s), name(u"VAFA"_s), name(u"MS"_s), name(u"VAMS"_s), name(u"FO"_s)};
}

} // namespace sv
