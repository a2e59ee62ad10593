// How the engine reads the files: names, compare semantics, code pages, errors.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "data/DataError.h"
#include "data/DbfEngine.h"
#include "query_Fixture.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

// Each test gets its own EventFolder and a fresh engine, so cached state never carries over
// between tests.
class QueryEngine : public ::testing::Test
{
protected:
    // Only the rows are returned, and the default charset matches the one the fixture wrote with.
    Rows run(const QString& sql, TCharacterSet charset = csASCII)
    {
        return engine.Run(event.path(), sql, charset).rows;
    }

    EventFolder event;
    TDbfEngine engine;
};

// The 01 entries count 7, being E1–E5, E8 and E9, since E6 is deleted. PLATZ<>'' matches E1 and
// E2, and PLATZ='' matches the other 6. Adding '001 ' to the IN list brings in E2, for 7.
TEST_F(QueryEngine, TrailingBlanksAreIgnoredWhenComparing)
{
    struct Case
    {
        const char* condition;
        const char* count;
    } cases[] = {
        {"PRNUM='02' AND ABTEILUNG=' '", "1"}, // a blank division quoted as one blank
        {"PRNUM='02' AND ABTEILUNG=''", "1"},  {"PRNUM='01 '", "7"}, {"PLATZ<>''", "2"}, {"PLATZ=''", "6"},
        {"PLATZ IN ('', '001 ')", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(run(u"SELECT COUNT(*) FROM '123VAPR.DBF' WHERE "_s + QString::fromUtf8(c.condition)),
                  Rows{{QString::fromUtf8(c.count)}});
    }
}

// E6 is deleted and so is missing, and each row comes once even though several lists could match
// it.
TEST_F(QueryEngine, InListsGiveEveryMatchingRowOnce)
{
    EXPECT_EQ(run(u"SELECT IDCODE FROM '123VAPR.DBF' WHERE PRNUM IN ('01','02') AND ABTEILUNG IN ('A','') "
                  u"AND IDCODE IN ('E1','E3','E6','E7','E9')"_s),
              (Rows{{u"E1"_s}, {u"E3"_s}, {u"E7"_s}, {u"E9"_s}}));
}

TEST_F(QueryEngine, TextIsComparedAndReturnedInTheCodePageOfTheMode)
{
    EXPECT_EQ(run(u"SELECT IDCODE, NAME FROM '123VAPR.DBF' WHERE PFNAM='Äskulap'"_s),
              (Rows{{u"E1"_s, u"Müller, Jörg"_s}}));
    // Read as Windows-1252, the OEM bytes are other characters and the literal no longer matches.
    EXPECT_EQ(run(u"SELECT COUNT(*) FROM '123VAPR.DBF' WHERE PFNAM='Äskulap'"_s, csANSI), Rows{{u"0"_s}});
    // The expectation is built by encoding the name in the OEM page and decoding those bytes as
    // ANSI, which is what reading in the wrong mode yields.
    EXPECT_EQ(run(u"SELECT NAME FROM '123VAPR.DBF' WHERE IDCODE='E1'"_s, csANSI),
              Rows{{codepage::decode(codepage::encode(u"Müller, Jörg", csASCII), csANSI)}});
    // A character the code page cannot hold matches nothing and is no error.
    EXPECT_EQ(run(u"SELECT COUNT(*) FROM '123VAPR.DBF' WHERE PFNAM='€'"_s), Rows{{u"0"_s}});
}

// There are 300 rows with ids 1000 down to 701. When i%3 is 0 the state is out, otherwise active;
// odd i get PLATZ "001". The expected order takes active before out, then blank before "001", and
// within each group keeps file order. So i=1 (id 999) comes before i=2 (id 998), and the sort must
// be stable.
TEST_F(QueryEngine, RowsWithEqualSortKeysKeepTheirNaturalOrder)
{
    std::vector<QStringList> rows;
    Rows expected;
    for (int i = 0; i < 300; ++i) {
        const QString id = QString::number(1000 - i);
        rows.push_back(
            {id, u"01"_s, u"A"_s, u""_s, u""_s, u""_s, i % 3 ? active : out, i % 2 ? u"001"_s : u""_s});
    }
    for (const QString& state : {active, out}) {
        for (const char* platz : {"", "001"}) {
            for (const QStringList& row : rows) {
                if (row[6] == state && row[7] == QString::fromUtf8(platz))
                    expected.push_back({row[0]});
            }
        }
    }
    // Each row gives the first eight entry columns, and the rest stay blank.
    writeTable(event.path() + u"/999VAPR.DBF"_s, EventFolder::entryFields(), EventFolder::entryColumns(),
               rows);
    EXPECT_EQ(run(u"SELECT IDCODE FROM '999VAPR.DBF' WHERE PRNUM='01' ORDER BY SBEREIT,PLATZ"_s), expected);
}

TEST_F(QueryEngine, FileNamesResolveWithoutRegardToCase)
{
    // Bare, single-quoted and double-quoted names, and the bare name without extension, must all
    // open pr.dbf. The count is 3 because it includes the row of event 124.
    for (const char* from : {"PR.DBF", "pr.dbf", "'PR.dbf'", "\"Pr.DbF\"", "PR"}) {
        SCOPED_TRACE(from);
        EXPECT_EQ(run(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(from)), Rows{{u"3"_s}});
    }
}

TEST_F(QueryEngine, ValuesThatLookLikeFileNamesStayValues)
{
    // The literal in both the select list and the WHERE clause must stay text, and no row has that
    // title, so all 3 rows pass.
    EXPECT_EQ(run(u"SELECT 'from PR1.DBF', COUNT(*) FROM PR.DBF WHERE PRFBEZ<>'FROM PR1.DBF'"_s),
              (Rows{{u"from PR1.DBF"_s, u"3"_s}}));
}

TEST_F(QueryEngine, TableNamesWithAPathAreRefused)
{
    // Parent-folder, subfolder (with either separator), drive-relative and absolute names must all
    // be rejected with the same message.
    for (const char* name :
         {"'../vaa.dbf'", "'sub/vaa.dbf'", "'sub\\vaa.dbf'", "'C:vaa.dbf'", "'/etc/passwd'"}) {
        SCOPED_TRACE(name);
        try {
            run(u"SELECT * FROM "_s + QString::fromUtf8(name));
            ADD_FAILURE() << "no DataError";
        } catch (const DataError& e) {
            EXPECT_EQ(e.problem(), u"a table name must not hold a path"_s);
        }
    }
}

// The file in the error is the one found on disk, with its lower-case name, even though the
// statement names PR.DBF. The problem text includes both the column and the whole statement.
TEST_F(QueryEngine, ErrorsNameTheFileAndTheStatement)
{
    const QString badColumn = u"SELECT NOSUCH FROM PR.DBF WHERE vnr='123'"_s;
    try {
        run(badColumn);
        ADD_FAILURE() << "no DataError";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.file().endsWith(u"/pr.dbf"_s)) << e.what();
        EXPECT_TRUE(e.problem().contains(u"NOSUCH"_s)) << e.what();
        EXPECT_TRUE(e.problem().contains(badColumn)) << e.what();
    }
    try {
        run(u"SELECT * FROM 'NOTHERE.DBF'"_s);
        ADD_FAILURE() << "no DataError";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.file().endsWith(u"/NOTHERE.DBF"_s)) << e.what();
        EXPECT_EQ(e.problem(), u"table not found"_s);
    }
    // A folder that does not exist and a statement that cannot be parsed both throw DataError.
    EXPECT_THROW(engine.Run(event.path() + u"/missing"_s, u"SELECT * FROM PR.DBF"_s, csASCII), DataError);
    EXPECT_THROW(run(u"SELECT FROM WHERE"_s), DataError);
}

// A key read from a damaged table may hold a NUL: SQLite would read the statement only
// up to it and report a token that is not there.
TEST_F(QueryEngine, AValueHoldingANulIsRefusedBeforeTheStatementRuns)
{
    const QString sql = u"SELECT PRFBEZ FROM PR.DBF WHERE PRNR='0"_s + QChar(0) + u"1' AND vnr='123'"_s;
    try {
        run(sql);
        ADD_FAILURE() << "no DataError";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.problem().contains(u"NUL"_s)) << e.what();
        // The expected message shows the NUL as the two characters \0 inside the quoted part of
        // the statement.
        EXPECT_TRUE(e.problem().contains(u"PRNR='0\\01' AND vnr='123'"_s)) << e.what();
    }
}

TEST_F(QueryEngine, OnlyOneReadingStatementRuns)
{
    const QString attached = event.path() + u"/attached.db"_s;
    for (const QString& sql : QStringList{
             u"DELETE FROM PR.DBF"_s, u"CREATE TABLE t(a)"_s, u"ATTACH '"_s + attached + u"' AS other"_s,
             u"PRAGMA writable_schema=1"_s, u"SELECT 1 FROM PR.DBF; SELECT 2 FROM PR.DBF"_s}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(run(sql), DataError);
    }
    EXPECT_FALSE(QFile::exists(attached));
    EXPECT_EQ(run(u"SELECT COUNT(*) FROM PR.DBF;"_s), Rows{{u"3"_s}});
}

// An appended record and then a table rebuilt with a different layout must each show up in the
// very next statement.
TEST_F(QueryEngine, EachStatementSeesTheFileAsItIsNow)
{
    const QString path = event.path() + u"/pr.dbf"_s;
    EXPECT_EQ(run(u"SELECT COUNT(*) FROM PR.DBF"_s), Rows{{u"3"_s}});
    DbfWriter(path).append({{u"PRNR"_s, u"09"_s}});
    EXPECT_EQ(run(u"SELECT COUNT(*) FROM PR.DBF"_s), Rows{{u"4"_s}});
    // The tournament system rebuilt the table with another layout.
    writeTable(path, {textField(u"PRNR"_s, 2), textField(u"NEU"_s, 4)}, {{u"05"_s, u"neu"_s}});
    EXPECT_EQ(run(u"SELECT PRNR, NEU FROM PR.DBF"_s), (Rows{{u"05"_s, u"neu"_s}}));
}

TEST_F(QueryEngine, ChangesInPlaceAreSeenByTheNextStatement)
{
    const QString count = u"SELECT COUNT(*) FROM '123VAPR.DBF' WHERE PLATZ<>''"_s;
    EXPECT_EQ(run(count), Rows{{u"2"_s}});
    // Record 4 is E4, which gets a place. The file keeps its size and may keep its time stamp, so
    // change detection cannot rely on size and time alone.
    DbfWriter(event.path() + u"/123VAPR.DBF"_s).setField(4, u"PLATZ", u"003"_s); // same size, same second
    EXPECT_EQ(run(count), Rows{{u"3"_s}});
}

TEST_F(QueryEngine, SettledFilesAreReadAgainOnlyWhenChanged)
{
    const QString path = event.path() + u"/123VAPR.DBF"_s;
    // A failed assertion here ends only the lambda, not the test.
    const auto age = [&](int minutes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes),
                                     QFileDevice::FileModificationTime));
    };
    // Setting the time an hour back makes the file settled, so two snapshots in a row must be
    // equal.
    age(60);
    const auto first = engine.Snapshot(path);
    EXPECT_EQ(engine.Snapshot(path), first);
    DbfWriter(path).setField(4, u"PLATZ", u"003"_s);
    age(30);
    const auto changed = engine.Snapshot(path);
    EXPECT_NE(changed, first);
    // rowid matches the record number, so rowid 4 reads E4's new place.
    EXPECT_EQ(run(u"SELECT PLATZ FROM '123VAPR.DBF' WHERE rowid=4"_s), Rows{{u"003"_s}});
}

// Swapped by a rename: the same size, the same time stamp, but another file (here with
// another field) that must not be taken for the one read before.
TEST_F(QueryEngine, ATableSwappedForOneOfTheSameSizeAndTimeIsReadAgain)
{
    // The replacement has the same layout but renames the second field, so its size matches and
    // only the content differs.
    const QString path = event.path() + u"/vaa.dbf"_s;
    const QString swap = event.path() + u"/vaa.new"_s;
    std::vector<DbfField> fields = layout::eventFields();
    fields[1].name = u"NEU"_s;
    writeTable(swap, fields, {u"VNR"_s, u"NEU"_s}, {{u"123"_s, u"Anders"_s}});
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& file : {path, swap}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(swap).size(), QFileInfo(path).size());
    EXPECT_EQ(run(u"SELECT Ort FROM vaa.dbf"_s), Rows{{u"Mühlen"_s}});
    ASSERT_EQ(std::rename(QFile::encodeName(swap).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(QFileInfo(path).lastModified(), stamp);
    EXPECT_EQ(run(u"SELECT NEU FROM vaa.dbf"_s), Rows{{u"Anders"_s}});
}

TEST_F(QueryEngine, ColumnsCarryTheDeclaredSizesOfTheirFields)
{
    const TQueryResult result = engine.Run(
        event.path(), u"SELECT prnr, PLATZTXT, COUNT(*) FROM PR1.DBF GROUP BY PRNR, PLATZTXT"_s, csASCII);
    EXPECT_EQ(result.columns.size(), 3);
    // The text fields report their declared widths, 2 and 20, while COUNT(*) has no field behind
    // it and reports 0.
    EXPECT_EQ(result.sizes, (std::vector<int>{2, 20, 0}));
}

} // namespace
} // namespace sv::test
