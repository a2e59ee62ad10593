// The two data sets over the small event: cursor, readers, positioned reads, the
// logo table's changes and the header repair of export tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/DataError.h"
#include "data/SelvanDB.h"
#include "data/dbf/DbfFile.h"
#include "query_Fixture.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

// Each test gets a fresh event folder, and a query and a table both aimed at it; a test sets SQL
// or TableName itself before Open.
class SelvanDataSets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both data sets are given the folder before any test opens them.
        query.DatabaseName = event.path();
        table.DatabaseName = event.path();
    }

    EventFolder event;
    TSelvanQuery query;
    TSelvanTable table;
};

TEST_F(SelvanDataSets, QueryReadsItsRowsByNameAndPosition)
{
    query.SQL =
        u"SELECT PRUEFUNG,SATZ, COUNT(*) AS N FROM 'NOTIFY.DBF' WHERE PRUEFUNG<'999' GROUP BY PRUEFUNG"_s;
    query.Open();
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.TableNames, QStringList{u"NOTIFY.DBF"_s});
    EXPECT_EQ(query.FieldCount(), 3);
    EXPECT_EQ(query.FieldName(1), u"SATZ"_s);
    // Field lookup by name ignores case, so "satz" finds the second column, index 1.
    EXPECT_EQ(query.FieldIndex(u"satz"), 1);
    EXPECT_EQ(query.FieldSize(u"PRUEFUNG"), 3);
    // N comes from COUNT(*), so it has no declared width and the test expects 0.
    EXPECT_EQ(query.FieldSize(u"N"), 0);
    // Two groups pass the WHERE clause, "01A" and "02".
    EXPECT_EQ(query.RecordCount(), 2);

    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_EQ(FieldText(query, u"pruefung"), u"01A"_s);
    EXPECT_EQ(query.FieldInt(u"SATZ"), 2);
    query.Next();
    EXPECT_EQ(FieldTextByIndex(query, 0), u"02"_s);
    EXPECT_EQ(query.FieldInt(u"SATZ"), 7);
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 2); // the cursor stays on the last row

    EXPECT_THROW(query.FieldText(u"NOSUCH"), DataError);
    // After Eof the fields still read the last row, so "02" converts to the integer 2.
    EXPECT_EQ(query.FieldInt(u"PRUEFUNG"), 2); // "02"
    query.First();
    // "01A" is not a whole number, so FieldInt throws.
    EXPECT_THROW(query.FieldInt(u"PRUEFUNG"), DataError); // "01A"
    query.Close();
    EXPECT_FALSE(query.Active());
    // After Close any field read throws, unlike an open but empty result, which reads as empty
    // values.
    EXPECT_THROW(query.FieldText(u"SATZ"), DataError);
}

TEST_F(SelvanDataSets, EmptyResultReadsAsEmptyValues)
{
    query.SQL = u"select RESERVE0, REFNUM from PR.DBF where PRNR='77' AND vnr='123'"_s;
    query.Open();
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(query.RecNo(), 0);
    // Fields of an empty result exist by name and read as empty text and 0 instead of throwing.
    EXPECT_EQ(query.FieldText(u"RESERVE0"), QString());
    EXPECT_EQ(query.FieldInt(u"REFNUM"), 0);
    // MoveBy returns the number of rows actually moved, 0 here.
    EXPECT_EQ(query.MoveBy(3), 0);
}

TEST_F(SelvanDataSets, MoveByStopsAtBothEnds)
{
    query.SQL = u"SELECT PRNR FROM PR.DBF"_s;
    query.Open();
    // From the first of three rows, asking for 10 moves only 2 and sets Eof, while RecNo stays on
    // the last row, 3.
    EXPECT_EQ(query.MoveBy(10), 2);
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 3);
    // One step back from the last row succeeds and clears Eof.
    EXPECT_EQ(query.MoveBy(-1), -1);
    EXPECT_FALSE(query.Eof());
    // From the second row only one step back is possible, so -5 returns -1 and sets Bof; RowIndex
    // counts from 0 where RecNo counts from 1.
    EXPECT_EQ(query.MoveBy(-5), -1);
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(query.RowIndex(), 0);
}

TEST_F(SelvanDataSets, TableCountsLiveRecordsAndReportsPhysicalNumbers)
{
    table.TableName = u"123vapr.dbf"_s;
    table.Open();
    EXPECT_EQ(table.RecordCount(), 8); // record 6 is deleted
    // The seventh live record is physical record 8.
    table.First();
    // MoveBy counts live records: six steps from physical 1 pass 2, 3, 4, 5, skip deleted 6 and
    // reach 7 and then 8, while RecNo reports the physical number.
    EXPECT_EQ(table.MoveBy(6), 6);
    EXPECT_EQ(table.RecNo(), 8);
    EXPECT_EQ(table.FieldText(u"IDCODE"), u"E8"_s);
    // SetRecNo takes a physical number; it fails for deleted 6 and for 99, which does not exist,
    // and leaves the position on 5.
    EXPECT_TRUE(table.SetRecNo(5));
    EXPECT_EQ(table.FieldText(u"IDCODE"), u"E5"_s);
    EXPECT_FALSE(table.SetRecNo(6));
    EXPECT_FALSE(table.SetRecNo(99));
    EXPECT_EQ(table.RecNo(), 5);

    // FieldTextAt takes a zero-based live row and a field index: row 6 is the seventh live record,
    // physical 8, while row 8 would be a ninth live record, past the eight that exist.
    EXPECT_EQ(table.FieldTextAt(6, 0), u"E8"_s); // without moving
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_THROW(table.FieldTextAt(8, 0), DataError);

    // Locate moves to a live match; a miss, including a deleted record, leaves the position where
    // it was.
    EXPECT_TRUE(table.Locate(u"IDCODE", u"E3"_s));
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.FieldText(u"NAME"), u"Weber, Tom"_s);
    EXPECT_FALSE(table.Locate(u"IDCODE", u"E6"_s)); // deleted
    EXPECT_EQ(table.RecNo(), 3);
    // A blank character field reads as the empty text.
    EXPECT_EQ(table.FieldText(u"PLATZ"), QString());
    // FieldSize gives the declared width of the character field.
    EXPECT_EQ(table.FieldSize(u"PFNAM"), 30);
    table.Close();
    // A closed table reports RecNo 0.
    EXPECT_EQ(table.RecNo(), 0);
}

// One record read by its physical number, without opening the table: the same texts
// as the table gives, nothing for a deleted or missing record.
TEST_F(SelvanDataSets, RecordReadAloneByPhysicalNumber)
{
    // An empty idcode means no record is expected: 6 is deleted, 99 lies past the end and 0 is
    // below the first number.
    const struct
    {
        int recno;
        QString idcode; // empty: no record
    } cases[] = {{5, u"E5"_s}, {8, u"E8"_s}, {6, {}}, {99, {}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recno);
        const std::optional<TSelvanRecord> record =
            TSelvanRecord::Read(event.path(), u"123VAPR.DBF"_s, csASCII, c.recno);
        ASSERT_EQ(record.has_value(), !c.idcode.isEmpty());
        if (record) {
            EXPECT_EQ(record->RecNo(), c.recno);
            // Field names are matched regardless of case here as on the table.
            EXPECT_EQ(record->FieldText(u"idcode"), c.idcode);
            EXPECT_THROW(record->FieldText(u"NOSUCH"), DataError);
        }
    }
    const std::optional<TSelvanRecord> third =
        TSelvanRecord::Read(event.path(), u"123vapr.dbf"_s, csASCII, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->FieldText(u"NAME"), u"Weber, Tom"_s);
    EXPECT_EQ(third->FieldText(u"PLATZ"), QString());
    // A missing file throws, whereas a missing or deleted record only gives no value.
    EXPECT_THROW(TSelvanRecord::Read(event.path(), u"nosuch.dbf"_s, csASCII, 1), DataError);
}

TEST_F(SelvanDataSets, LogoTableInsertEditDeleteWithFilter)
{
    table.TableName = u"GRBMP.DBF"_s;
    // Only records matching the filter count; the first match is physical record 1.
    table.Filter = u"VNR='123' AND PRNR='01' AND ABTLG='A'"_s;
    table.Filtered = true;
    int scrolls = 0;
    // AfterScroll counts moves, and opening onto the first row already fires it.
    table.AfterScroll = [&] { ++scrolls; };
    table.Open();
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_GT(scrolls, 0);

    const QString path = u"C:\\Logos\\Müller & Söhne.bmp"_s;
    table.Insert();
    table.SetFieldText(u"VNR", u"123"_s);
    table.SetFieldText(u"PRNR", u"01"_s);
    table.SetFieldText(u"ABTLG", u"A"_s);
    table.SetFieldText(u"BMPVIEWER", path);
    table.SetFieldText(u"VIEWTIME", u"20"_s);
    EXPECT_EQ(table.FieldText(u"BMPVIEWER"), path); // the pending value
    // Post appends the insert as physical record 4; it matches the filter, so the count rises to 3
    // and the cursor stays on it.
    table.Post();
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(table.FieldText(u"BMPVIEWER"), path);

    // Stored in the OEM code page, as the tournament system reads it.
    const DbfFile stored = DbfFile::open(event.path() + u"/GRBMP.dbf"_s);
    // The path has 27 characters, and each takes one byte in the OEM code page, so the first 27
    // bytes of record 4's field must equal the encoded path.
    EXPECT_EQ(QByteArray(stored.rawField(4, stored.fieldIndex(u"BMPVIEWER")).data(), 27),
              codepage::encode(path, csASCII));
    EXPECT_TRUE(QByteArray(stored.rawField(4, 3).data(), 27).contains('\x81')); // cp850 'ü'
    EXPECT_EQ(stored.fieldText(4, u"VIEWTIME"), u"20"_s);

    table.SetFieldText(u"BMPVIEWER", u"D:\\neu.bmp"_s); // starts Edit
    EXPECT_TRUE(table.Modified());
    // Posting an edit keeps the cursor on physical record 4.
    table.Post();
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(table.FieldText(u"BMPVIEWER"), u"D:\\neu.bmp"_s);

    table.First();
    // Delete marks physical record 1 deleted in the file, drops it from the filtered count and
    // moves to the next match.
    table.Delete();
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 3); // the next record of the filter
    EXPECT_TRUE(DbfFile::open(event.path() + u"/GRBMP.dbf"_s).isDeleted(1));

    table.Insert();
    table.SetFieldText(u"PRNR", u"02"_s);
    // Cancel drops the pending insert, so nothing is written and the count stays 2.
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 2);
    table.Filtered = false;
    // Without the filter, three of the four physical records are live, record 1 being deleted.
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(SelvanDataSets, ChangesNeedAnOpenTableAndOneChangeAtATime)
{
    table.TableName = u"GRBMP.dbf"_s;
    // Insert before Open throws.
    EXPECT_THROW(table.Insert(), DataError);
    table.Open();
    table.Insert();
    // While an insert is pending, Delete and Edit throw instead of starting a second change.
    EXPECT_THROW(table.Delete(), DataError);
    EXPECT_THROW(table.Edit(), DataError);
}

// The header of an export table with its structural-index flag set.
class HeaderRepair : public SelvanDataSets
{
protected:
    // Each test starts from a one-record table written in the ANSI set, with the flag byte set and
    // no index file beside it.
    void SetUp() override
    {
        SelvanDataSets::SetUp();
        tablePath = event.path() + u"/va1.dbf"_s;
        writeTable(tablePath, layout::eventFields(), {u"VNR"_s, u"Ort"_s}, {{u"123"_s, u"Köln"_s}}, csANSI);
        setFlags(0x01);
    }

    // Overwrites the single header byte at offset 28 in place.
    void setFlags(char flags)
    {
        QFile file(tablePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(28);
        file.write(&flags, 1);
    }

    int flags() const
    {
        QFile file(tablePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Reads the whole file and returns the byte at offset 28.
        return file.readAll().at(28);
    }

    QString tablePath;
};

TEST_F(HeaderRepair, OpeningClearsTheFlagOfAMissingIndexFile)
{
    table.TableName = u"va1.dbf"_s;
    table.CharacterSet = csANSI;
    // IndexResetAllowed lets Open clear the flag, because no VA1.CDX exists beside the table.
    table.IndexResetAllowed = true;
    table.Open();
    EXPECT_EQ(flags(), 0x00);
    // The record still reads through the ANSI set after the header byte is rewritten.
    EXPECT_EQ(table.FieldText(u"Ort"), u"Köln"_s);
}

TEST_F(HeaderRepair, QueryRepairsTheTablesItNames)
{
    query.SQL = u"SELECT VNR, Ort FROM va1.dbf"_s; // the name stands last
    query.CharacterSet = csANSI;
    query.IndexResetAllowed = true;
    query.Open();
    EXPECT_EQ(flags(), 0x00);
    EXPECT_EQ(query.FieldText(u"Ort"), u"Köln"_s);
}

TEST_F(HeaderRepair, FlagStaysWhenTheIndexExistsOrRepairIsNotAllowed)
{
    table.TableName = u"va1.dbf"_s;
    // Without IndexResetAllowed, opening leaves the flag as written.
    table.Open();
    table.Close();
    EXPECT_EQ(flags(), 0x01);

    // With an index file present, even an empty one, the flag is kept although repair is allowed.
    setFlags(0x03);
    QFile cdx(event.path() + u"/VA1.CDX"_s);
    ASSERT_TRUE(cdx.open(QIODevice::WriteOnly));
    cdx.close();
    table.IndexResetAllowed = true;
    table.Open();
    EXPECT_EQ(flags(), 0x03);
}

// ResetIndexFlag must neither extend a file too short to reach the flag offset nor create a
// missing file.
TEST(ResetIndexFlag, LeavesShortAndMissingFilesAlone)
{
    QTemporaryDir dir;
    const QString shortFile = dir.path() + u"/short.dbf"_s;
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x03\x01\x01", 3);
    file.close();
    ResetIndexFlag(shortFile);
    ResetIndexFlag(dir.path() + u"/none.dbf"_s);
    EXPECT_EQ(QFileInfo(shortFile).size(), 3);
    EXPECT_FALSE(QFile::exists(dir.path() + u"/none.dbf"_s));
}

TEST_F(SelvanDataSets, FieldsWidthMeasuresTheDeclaredSizes)
{
    query.SQL = u"select PRNR,ABTLG,STARTDS,DATUM,PRTEXT1 from PR1.DBF where vnr='123'"_s;
    query.Open();
    QStringList measured;
    // The callback stands in for a text width: at 7 units a character the result is the declared
    // widths 2+1+8+60 of the four named fields, DATUM being left out.
    const int width = FieldsWidth(query,
                                  [&](const QString& text) {
                                      measured << text;
                                      return int(text.size()) * 7;
                                  },
                                  {u"PRNR"_s, u"ABTLG"_s, u"STARTDS"_s, u"PRTEXT1"_s});
    EXPECT_EQ(width, (2 + 1 + 8 + 60) * 7);
    // The first measured text has two characters, the declared width of PRNR.
    EXPECT_EQ(measured.first(), u"AA"_s);
}

} // namespace
} // namespace sv::test

namespace sv::test {
namespace {

// The files of this process open on path (Linux); -1 where that cannot be told.
int openCount(const QString& path)
{
    // Each entry of /proc/self/fd links to an open file, so matching targets against the canonical
    // path counts the descriptors held on it.
    const QDir fds(u"/proc/self/fd"_s);
    if (!fds.exists())
        return -1;
    int count = 0;
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget() == QFileInfo(path).canonicalFilePath();
    return count;
}

// A huge notification table (its header claims 0x7FFFFFFF records, and there are very
// many): the refresh reads its first matching row and must hold no more than that.
TEST(LargeTables, AQueryReadForItsFirstRowsMakesNoMore)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/NOTIFY.DBF"_s;
    // An empty table is written first for its header and field layout; the records are appended by
    // hand below.
    writeTable(path, layout::notifyFields(), {});
    constexpr int records = 100000;
    {
        QByteArray bytes;
        for (int i = 1; i <= records; ++i)
            bytes += ' ' + QByteArray(20, ' ') + "01A" + QByteArray::number(i).rightJustified(8, ' ');
        QFile file(path);
        // Offset 4 holds the header's 32-bit little-endian record count.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4) &&
                    file.write("\xFF\xFF\xFF\x7F", 4) == 4);
        ASSERT_TRUE(file.seek(file.size() - 1)); // over the end marker
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    TSelvanQuery query;
    query.DatabaseName = dir.path();
    query.SQL = u"SELECT PRUEFUNG,SATZ FROM NOTIFY.DBF WHERE CLNAME=''"_s;
    query.Open();
    // Opening makes only the first matching row.
    EXPECT_EQ(query.FieldText(u"SATZ"), u"1"_s);
    EXPECT_EQ(query.RowsMade(), 1);
    // Moving two rows ahead makes exactly rows 2 and 3.
    query.MoveBy(2);
    EXPECT_EQ(query.FieldText(u"SATZ"), u"3"_s);
    EXPECT_EQ(query.RowsMade(), 3);
    EXPECT_FALSE(query.Eof());
    // The file stays open while rows remain to be made; a count of -1 where /proc is missing also
    // passes.
    EXPECT_NE(openCount(path), 0); // the scan is still under way
    query.Close();
    // EXPECT_LE against 0 accepts both a closed file and an unknown count.
    EXPECT_LE(openCount(path), 0);

    // Asked for all, it makes all, and the file is closed once the last row is made.
    query.Open();
    // RecordCount makes every row, and the scan stops at the 100000 rows present, not at the
    // header's claim.
    EXPECT_EQ(query.RecordCount(), records);
    EXPECT_LE(openCount(path), 0);
    query.MoveBy(records);
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.FieldText(u"SATZ"), QString::number(records));
}

} // namespace
} // namespace sv::test
