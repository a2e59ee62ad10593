// The dBase writer: tables it makes read back as written, by our reader and by
// an independent one; changes land in place and the header follows them.

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "data/DataError.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

// Nine fields covering the types the writer is tested with, including the binary I, Y, B and T
// types.
const std::vector<DbfField> entryFields = {
    {u"PRNUM"_s, 'C', 2}, {u"NAME"_s, 'C', 30}, {u"FEHLER"_s, 'N', 6, 2},
    {u"DATUM"_s, 'D', 8}, {u"AKTIV"_s, 'L', 1}, {u"SATZ"_s, 'I', 4},
    {u"PREIS"_s, 'Y', 8}, {u"WERT"_s, 'B', 8},  {u"ZEIT"_s, 'T', 8},
};

// Every field of one record as text, in descriptor order, decoded with csASCII unless another
// charset is passed.
QStringList row(const DbfFile& t, int recno, TCharacterSet charset = csASCII)
{
    QStringList values;
    for (int f = 0; f < t.fieldCount(); ++f)
        values << t.fieldText(recno, f, charset);
    return values;
}

// Each test gets its own temporary directory, removed along with the fixture.
class DbfWriterTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(DbfWriterTest, TablesReadBackAsWritten)
{
    // create writes a new table with these fields; setDate sets the header date that lastUpdate
    // reads back.
    DbfWriter w = DbfWriter::create(path(u"123VAPR.DBF"_s), entryFields);
    w.setDate(QDate(2026, 5, 17));
    // append returns the new record's number, 1 here; field names match regardless of case, as
    // "prnum" shows.
    EXPECT_EQ(w.append({{u"prnum"_s, u"01"_s},
                        {u"NAME"_s, u"Müller, Jörg"_s},
                        {u"FEHLER"_s, u"4.25"_s},
                        {u"DATUM"_s, u"20260517"_s},
                        {u"AKTIV"_s, u"T"_s},
                        {u"SATZ"_s, u"-3"_s},
                        {u"PREIS"_s, u"150.5"_s},
                        {u"WERT"_s, u"0.125"_s},
                        {u"ZEIT"_s, u"20260517143005"_s}}),
              1);
    // Only NAME is given; the other eight fields get their blank values.
    EXPECT_EQ(w.append({{u"NAME"_s, u"Weiß"_s}}), 2);

    const DbfFile t = DbfFile::open(path(u"123VAPR.DBF"_s));
    EXPECT_EQ(t.version(), 0x03);
    EXPECT_EQ(t.languageDriver(), 0x02); // code page 850 for other readers
    EXPECT_EQ(t.lastUpdate(), QDate(2026, 5, 17));
    // The header count follows each append.
    EXPECT_EQ(t.headerRecordCount(), 2u);
    ASSERT_EQ(t.recordCount(), 2);
    // Y values read back with four decimals, so 150.5 becomes 150.5000.
    EXPECT_EQ(row(t, 1), (QStringList{u"01"_s, u"Müller, Jörg"_s, u"4.25"_s, u"20260517"_s, u"T"_s, u"-3"_s,
                                      u"150.5000"_s, u"0.125"_s, u"20260517143005"_s}));
    // Fields not given are blank (binary ones zero).
    EXPECT_EQ(row(t, 2), (QStringList{QString(), u"Weiß"_s, QString(), QString(), u"?"_s, u"0"_s, u"0.0000"_s,
                                      u"0"_s, QString()}));
    // Stored as the tournament system stores it: code page 850, numbers right-aligned.
    EXPECT_EQ(t.rawField(1, 1).first(12), QByteArrayView("M\x81ller, J\x94rg"));
    // FEHLER is N with length 6 and 2 decimals, so 4.25 is padded on the left to "  4.25".
    EXPECT_EQ(t.rawField(1, 2), QByteArrayView("  4.25"));
    // A new record's flag byte is a blank, the live flag.
    EXPECT_EQ(t.rawRecord(2)[0], ' ');
}

TEST_F(DbfWriterTest, ChangesRecordsInPlace)
{
    const QString file = path(u"GRBMP.dbf"_s);
    {
        // The block ends this writer before a second one opens the same file; csANSI is passed
        // both times so Café keeps its é.
        DbfWriter w = DbfWriter::create(
            file, {{u"VNR"_s, 'C', 6}, {u"BMPVIEWER"_s, 'C', 70}, {u"VIEWTIME"_s, 'F', 5, 1}}, csANSI);
        w.append(
            {{u"VNR"_s, u"123"_s}, {u"BMPVIEWER"_s, u"C:\\Logos\\Café.png"_s}, {u"VIEWTIME"_s, u"20"_s}});
        w.append({{u"VNR"_s, u"124"_s}});
    }
    // Opening an existing table takes its record count from the file.
    DbfWriter w(file, csANSI);
    EXPECT_EQ(w.recordCount(), 2);
    w.setDate(QDate(2027, 1, 2));
    // Record 2's field is replaced in place; the field name is matched regardless of case.
    w.setField(2, u"bmpviewer", u"D:/b.png"_s);
    // Deleting only sets the flag: record 1 keeps its data, as the reads below check.
    w.markDeleted(1);
    EXPECT_EQ(w.append({{u"VNR"_s, u"125"_s}}), 3);

    // The file is read while w is still open, so each change must already be on disk.
    const DbfFile t = DbfFile::open(file);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.lastUpdate(), QDate(2027, 1, 2));
    EXPECT_TRUE(t.isDeleted(1));
    EXPECT_EQ(t.fieldText(1, u"BMPVIEWER", csANSI), u"C:\\Logos\\Café.png"_s);
    EXPECT_EQ(t.fieldText(2, u"BMPVIEWER", csANSI), u"D:/b.png"_s);
    EXPECT_EQ(t.fieldText(3, u"VNR", csANSI), u"125"_s);
    // false clears the deletion flag again.
    w.markDeleted(1, false);
    EXPECT_FALSE(DbfFile::open(file).isDeleted(1));
}

TEST_F(DbfWriterTest, AppendsAfterTheCountedRecordsOnly)
{
    // A torn append left a half record behind; the next append replaces it.
    const QString file = path(u"NOTIFY.DBF"_s);
    // Record length is 1 + 10 + 5 = 16; the temporary writer appends one record and is gone before
    // the file is touched.
    DbfWriter::create(file, {{u"CLNAME"_s, 'C', 10}, {u"SATZ"_s, 'N', 5}}).append({{u"CLNAME"_s, u"A"_s}});
    {
        QFile f(file);
        // Appending " half" after what the writer left mimics a writer interrupted mid-record.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(" half");
    }
    DbfWriter w(file);
    // The new record goes right after the one counted record, so it is number 2.
    EXPECT_EQ(w.append({{u"CLNAME"_s, u"B"_s}, {u"SATZ"_s, u"7"_s}}), 2);
    const DbfFile t = DbfFile::open(file);
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldText(2, u"SATZ"), u"7"_s);
    // The file ends after the header, two 16-byte records and one more byte, so no part of " half"
    // is left.
    EXPECT_EQ(QFileInfo(file).size(), t.headerLength() + 2 * t.recordLength() + 1);
}

TEST_F(DbfWriterTest, RefusesWhatDoesNotFit)
{
    const QString file = path(u"PR.DBF"_s);
    DbfWriter w = DbfWriter::create(file, entryFields);
    // Each value is refused: too wide for N(6,2), not YYYYMMDD, not an accepted logical letter,
    // not an integer, not a timestamp, or a field the table lacks.
    const std::vector<std::pair<QString, QString>> refused = {
        {u"FEHLER"_s, u"1234.567"_s}, {u"DATUM"_s, u"17.05.2026"_s}, {u"AKTIV"_s, u"X"_s},
        {u"SATZ"_s, u"zwei"_s},       {u"ZEIT"_s, u"morgen"_s},      {u"NOFIELD"_s, u"1"_s},
    };
    for (const auto& [field, value] : refused) {
        SCOPED_TRACE(field.toStdString());
        // Each refusal must throw with the file name and leave no record behind, so the count is
        // still 0 afterwards.
        try {
            w.append({{field, value}});
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), file);
        }
    }
    EXPECT_EQ(w.recordCount(), 0);
    // Character values are cut to the field, as the tournament system does.
    w.append({{u"PRNUM"_s, u"123"_s}});
    // PRNUM has length 2, so "123" is stored as "12".
    EXPECT_EQ(DbfFile::open(file).fieldText(1, u"PRNUM"), u"12"_s);
    // Record 2 does not exist, and record numbers start at 1, so both calls throw.
    EXPECT_THROW(w.setField(2, u"PRNUM", u"1"_s), DataError);
    EXPECT_THROW(w.markDeleted(0), DataError);
    // An eleven-character field name is refused at create.
    EXPECT_THROW(DbfWriter::create(path(u"x.dbf"_s), {{u"ELEVENCHARS"_s, 'C', 1}}), DataError);
    // The opening constructor throws for a file that does not exist.
    EXPECT_THROW(DbfWriter(path(u"missing.dbf"_s)), DataError);
}

TEST_F(DbfWriterTest, ChangesForeignTablesWithoutBreakingThem)
{
    // A Visual FoxPro table with the backlink area, copied out of the corpus.
    const QString file = path(u"vfp.dbf"_s);
    ASSERT_TRUE(
        QFile::copy(test::dbfCorpusDir() + u"/SebastiaanKlippert-go-foxpro-dbf/dbase_31.dbf"_s, file));
    // QFile::copy keeps the source's permissions, so the copy is made writable first.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const DbfFile before = DbfFile::open(file);
    DbfWriter w(file, csANSI);
    // Whatever field 1 of the foreign table is called, it receives the new value.
    const int recno = w.append({{before.fields()[1].name, u"neu"_s}});
    w.setField(1, before.fields()[1].name, u"geändert"_s);
    const DbfFile after = DbfFile::open(file);
    ASSERT_EQ(after.recordCount(), before.recordCount() + 1);
    EXPECT_EQ(recno, after.recordCount());
    EXPECT_EQ(after.fieldText(recno, 1, csANSI), u"neu"_s);
    EXPECT_EQ(after.fieldText(1, 1, csANSI), u"geändert"_s);
    // Record 2 reads the same as before, so neither the append nor the change shifted other
    // records.
    EXPECT_EQ(row(after, 2, csANSI), row(before, 2, csANSI));

    // dBase 7 keeps integers big-endian with the sign bit flipped.
    const QString dBase7 = path(u"int7.dbf"_s);
    ASSERT_TRUE(QFile::copy(test::dbfCorpusDir() + u"/luads-php-xbase/dBase/dBaseVII_int.dbf"_s, dBase7));
    QFile::setPermissions(dBase7, QFile::ReadOwner | QFile::WriteOwner);
    DbfWriter w7(dBase7);
    // -5 is 0xFFFFFFFB; flipping the top bit gives 0x7FFFFFFB, stored big-endian as 7F FF FF FB.
    w7.setField(2, u"INT", u"-5"_s);
    // 70000 is appended in the same encoding and must read back from the new last record.
    w7.append({{u"INT"_s, u"70000"_s}});
    const DbfFile t7 = DbfFile::open(dBase7);
    ASSERT_TRUE(t7.isDBase7());
    EXPECT_EQ(t7.rawField(2, 0), QByteArrayView("\x7F\xFF\xFF\xFB"));
    EXPECT_EQ(t7.fieldText(2, 0), u"-5"_s);
    EXPECT_EQ(t7.fieldText(t7.recordCount(), 0), u"70000"_s);
    // Record 1 keeps its stored value 1.
    EXPECT_EQ(t7.fieldText(1, 0), u"1"_s);
}

// dbfread (Debian's python3-dbfread) reads what we write; skipped where it is not installed.
TEST_F(DbfWriterTest, AnIndependentReaderReadsOurTables)
{
    // Looks for python3 only in /usr/bin, and checks that dbfread imports before running anything.
    const QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
    if (python.isEmpty() || QProcess::execute(python, {u"-c"_s, u"import dbfread"_s}) != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";

    // dBase III has no B field (dbfread takes it for a memo pointer there).
    std::vector<DbfField> fields = entryFields;
    // Removes WERT, the eighth field, leaving eight.
    fields.erase(fields.begin() + 7);
    const QString file = path(u"123VAPR.DBF"_s);
    DbfWriter w = DbfWriter::create(file, fields);
    w.append({{u"PRNUM"_s, u"01"_s},
              {u"NAME"_s, u"Müller, Jörg"_s},
              {u"FEHLER"_s, u"4.25"_s},
              {u"DATUM"_s, u"20260517"_s},
              {u"AKTIV"_s, u"F"_s},
              {u"SATZ"_s, u"42"_s},
              {u"PREIS"_s, u"1.5"_s},
              {u"ZEIT"_s, u"20260517143005"_s}});
    w.append({{u"NAME"_s, u"Ärger"_s}});
    w.append({{u"NAME"_s, u"gelöscht"_s}});
    // Record 3 is deleted, so dbfread is expected to skip it.
    w.markDeleted(3);

    // The script prints one JSON object on stdout: the encoding dbfread chose, the field names,
    // and each returned record with values as str() or null.
    const char* script = R"(
import json, sys, dbfread
t = dbfread.DBF(sys.argv[1])
rows = [[str(v) if v is not None else None for v in r.values()] for r in t]
print(json.dumps({"encoding": t.encoding, "fields": [f.name for f in t.fields], "rows": rows}))
)";
    QProcess p;
    p.start(python, {u"-c"_s, QString::fromUtf8(script), file});
    // Waits up to 30 seconds; a nonzero exit shows dbfread's stderr.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The writer's language driver byte 0x02 must lead dbfread to cp850.
    EXPECT_EQ(out.value(u"encoding"_s).toString(), u"cp850"_s);
    EXPECT_EQ(out.value(u"fields"_s).toArray().size(), int(fields.size()));
    const QJsonArray rows = out.value(u"rows"_s).toArray();
    ASSERT_EQ(rows.size(), 2); // the deleted record is not returned
    QStringList first;
    for (const QJsonValue& v : rows[0].toArray())
        first << v.toString();
    // dbfread's str() forms: the date as 2026-05-17, F as False, and the timestamp as "2026-05-17
    // 14:30:05".
    EXPECT_EQ(first, (QStringList{u"01"_s, u"Müller, Jörg"_s, u"4.25"_s, u"2026-05-17"_s, u"False"_s, u"42"_s,
                                  u"1.5"_s, u"2026-05-17 14:30:05"_s}));
    // Record 2's NAME, with its Ä, must come back through code page 850.
    EXPECT_EQ(rows[1].toArray()[1].toString(), u"Ärger"_s);
}

} // namespace
} // namespace sv
