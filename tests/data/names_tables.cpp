// Database folder, mode and table names, and the table names a statement mentions.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/SelvanDB.h"
#include "data/TableNames.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

// Opens the file write-only and replaces its contents, which the test below relies on when it
// writes the pointer file a second time. A failed open ends only this helper, not the calling
// test, so the expectations that follow still run.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing pointer file or an empty folder argument gives an empty folder. Only the first line
// counts, so an empty first line means normal mode even when a later line holds a path. The
// non-ASCII byte must come back as the umlaut in the expectation. The file is still found after it
// is renamed to upper case.
TEST(Names, ExportFolderIsTheFirstLineOfThePointerFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(ExportFolder(dir.path()), QString());
    EXPECT_EQ(ExportFolder(QString()), QString());
    writeFile(dir.path() + u"/expfold.sel"_s, "\r\nX:\\later\r\n");
    EXPECT_EQ(ExportFolder(dir.path()), QString()); // empty first line: normal mode
    writeFile(dir.path() + u"/expfold.sel"_s, "X:\\Export\\M\xfcnster\r\nsecond line\r\n");
    EXPECT_EQ(ExportFolder(dir.path()), u"X:\\Export\\Münster"_s);
    QFile::rename(dir.path() + u"/expfold.sel"_s, dir.path() + u"/EXPFOLD.SEL"_s);
    EXPECT_EQ(ExportFolder(dir.path()), u"X:\\Export\\Münster"_s);
}

// A missing pointer file gives normal mode on the given folder. Once the pointer file names a
// folder, export mode takes that folder, adds suffix "1" to the event table, drops the test and
// logo tables, switches to csANSI and allows an index reset.
TEST(Names, NormalAndExportModeTables)
{
    QTemporaryDir dir;
    const TDatabaseTables normal = DatabaseTables(dir.path());
    EXPECT_EQ(normal.Mode, TDatabaseMode::Normal);
    EXPECT_EQ(normal.Folder, dir.path());
    EXPECT_EQ(normal.EventTable, u"vaa.dbf"_s);
    EXPECT_EQ(normal.Suffix, QString());
    EXPECT_EQ(normal.TestTable, u"aufgaben.dbf"_s);
    EXPECT_EQ(normal.LogoTable, u"GRBMP.dbf"_s);
    EXPECT_EQ(normal.CharacterSet, csASCII);
    EXPECT_FALSE(normal.IndexResetAllowed);

    writeFile(dir.path() + u"/expfold.sel"_s, "/srv/export\n");
    const TDatabaseTables exported = DatabaseTables(dir.path());
    EXPECT_EQ(exported.Mode, TDatabaseMode::Export);
    EXPECT_EQ(exported.Folder, u"/srv/export"_s);
    EXPECT_EQ(exported.EventTable, u"va1.dbf"_s);
    EXPECT_EQ(exported.Suffix, u"1"_s);
    EXPECT_EQ(exported.TestTable, QString());
    EXPECT_EQ(exported.LogoTable, QString());
    EXPECT_EQ(exported.CharacterSet, csANSI);
    EXPECT_TRUE(exported.IndexResetAllowed);

    // The competition, division and notify table names do not depend on the mode.
    for (const TDatabaseTables& tables : {normal, exported}) {
        EXPECT_EQ(tables.CompetitionTable, u"PR.DBF"_s);
        EXPECT_EQ(tables.DivisionTable, u"PR1.DBF"_s);
        EXPECT_EQ(tables.NotifyTable, u"NOTIFY.DBF"_s);
    }
}

// Each name starts with the event number, and the suffix goes right before the extension, so "123"
// with suffix "1" gives "123VAPR1.DBF".
TEST(Names, PerEventTablesCarryEventNumberAndSuffix)
{
    const TEventTables normal = EventTables(u"123"_s, QString());
    EXPECT_EQ(
        QStringList({normal.Starters, normal.Driving, normal.TeamResults, normal.Teams, normal.SingleMarks}),
        QStringList({u"123VAPR.DBF"_s, u"123VAFA.DBF"_s, u"123MS.DBF"_s, u"123VAMS.DBF"_s, u"123FO.DBF"_s}));
    const TEventTables exported = EventTables(u"123"_s, u"1"_s);
    EXPECT_EQ(QStringList({exported.Starters, exported.Driving, exported.TeamResults, exported.Teams,
                           exported.SingleMarks}),
              QStringList({u"123VAPR1.DBF"_s, u"123VAFA1.DBF"_s, u"123MS1.DBF"_s, u"123VAMS1.DBF"_s,
                           u"123FO1.DBF"_s}));
}

// Single-quoted, double-quoted and bare names all count, and their spelling is kept as written. A
// statement that names no table gives an empty list.
TEST(Names, ExtractTableNamesFindsQuotedAndBareNames)
{
    struct Case
    {
        QString sql;
        QStringList names;
    } cases[] = {
        {u"SELECT PRUEFUNG,SATZ FROM 'NOTIFY.DBF' WHERE CLNAME=''"_s, {u"NOTIFY.DBF"_s}},
        {u"select ANZLEK, ANZRI, ENDEA from aufgaben.dbf"_s, {u"aufgaben.dbf"_s}},
        {u"select a from \"x.DbF\" where b='c.dbf'"_s, {u"x.DbF"_s, u"b=c.dbf"_s}},
        {u"select 1"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(ExtractTableNames(c.sql), c.names);
    }
}

} // namespace
} // namespace sv
