// Every table of the shared corpus (written by other programs) against what was
// read from it independently: the header and descriptors as the bytes say them,
// the first and last physical records byte for byte, and the values python's
// dbfread returned. Where we deliberately differ from dbfread, the comparison
// says why.

#include <algorithm>
#include <cmath>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "data/DataError.h"
#include "data/DbfVirtualTable.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfRecordReader.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

QJsonObject loadJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

int hexByte(const QJsonValue& v)
{
    return v.toString().mid(2).toInt(nullptr, 16);
}

struct CorpusTable
{
    QString file; // relative to the corpus folder
    QJsonObject expected;
};

std::vector<CorpusTable> corpusTables()
{
    std::vector<CorpusTable> tables;
    const QString expectedDir = test::dbfCorpusDir() + u"/expected"_s;
    QDirIterator it(expectedDir, {u"*.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"/INDEX.json"_s))
            continue;
        QJsonObject expected = loadJson(path);
        tables.push_back({expected.value(u"file"_s).toString(), expected});
    }
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return tables;
}

// The code page dbfread decoded with, when it is one of ours.
std::optional<TCharacterSet> ourCharset(const QString& encoding)
{
    if (encoding == u"cp850"_s)
        return csASCII;
    if (encoding == u"cp1252"_s)
        return csANSI;
    return std::nullopt;
}

bool isAscii(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Compares one value of ours with dbfread's for the field's type.
void expectSameValue(const DbfField& field, const QString& ours, const QJsonValue& theirs,
                     std::optional<TCharacterSet> charset)
{
    SCOPED_TRACE(field.name.toStdString() + " (" + field.type + ")");
    switch (field.type) {
    case 'C':
        // dbfread strips trailing blanks as we do; other code pages than ours only
        // where the text is plain ASCII. Python leaves five bytes of Windows-1252
        // undefined (U+FFFD); we keep them as the C1 controls of the same value.
        if (charset || isAscii(theirs.toString())) {
            QString want = theirs.toString();
            for (qsizetype i = 0; i < want.size() && i < ours.size(); ++i) {
                if (want[i] == QChar::ReplacementCharacter && ours[i].unicode() >= 0x80 &&
                    ours[i].unicode() < 0xA0)
                    want[i] = ours[i];
            }
            EXPECT_EQ(ours, want);
        }
        break;
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
        if (theirs.isNull()) {
            // dbfread gives no value for blank or unreadable numbers; we give the stored text.
            bool ok = false;
            ours.toDouble(&ok);
            EXPECT_TRUE(ours.isEmpty() || !ok || field.type == 'B') << ours.toStdString();
        } else {
            const double want = theirs.isString() ? theirs.toString().toDouble() : theirs.toDouble();
            bool ok = false;
            const double got = ours.toDouble(&ok);
            EXPECT_TRUE(ok) << ours.toStdString();
            EXPECT_LE(std::abs(got - want), 1e-9 * std::max(1.0, std::abs(want))) << ours.toStdString();
        }
        break;
    case 'I':
        EXPECT_EQ(ours, QString::number(theirs.toInteger()));
        break;
    case 'D':
        // A blank date is null there, the empty text here.
        EXPECT_EQ(ours, theirs.isNull() ? QString() : theirs.toString().remove(u'-'));
        break;
    case 'L':
        EXPECT_EQ(ours, theirs.isNull() ? u"?"_s : theirs.toBool() ? u"T"_s : u"F"_s);
        break;
    case 'T': {
        QString stamp = theirs.toString().left(19);
        stamp.remove(u'-').remove(u':').remove(u'T');
        EXPECT_EQ(ours, stamp);
        break;
    }
    default:
        // Memo, general and picture fields: dbfread reads the memo file, the display
        // shows nothing of them.
        break;
    }
}

// The expected values are keyed by field name: of two fields with the same name
// only the last one is there.
bool shadowed(const DbfFile& table, int field)
{
    for (int later = field + 1; later < table.fieldCount(); ++later) {
        if (table.fields()[later].name == table.fields()[field].name)
            return true;
    }
    return false;
}

class DbfCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tables = corpusTables();
        ASSERT_GE(tables.size(), 150u) << "corpus not found in " << test::dbfCorpusDir().toStdString();
    }
    std::vector<CorpusTable> tables;
};

// A record length smaller than the fields need is the one layout fault in the corpus.
bool layoutIsBroken(const QJsonObject& raw)
{
    return raw.value(u"record_length"_s).toInt() < raw.value(u"sum_of_field_lengths_plus_1"_s).toInt();
}

TEST_F(DbfCorpus, HeaderAndDescriptorsAreReadAsTheBytesSay)
{
    for (const CorpusTable& t : tables) {
        SCOPED_TRACE(t.file.toStdString());
        const QString path = test::dbfCorpusDir() + u'/' + t.file;
        const QJsonObject raw = t.expected.value(u"raw"_s).toObject();
        if (layoutIsBroken(raw)) {
            EXPECT_THROW(DbfFile::open(path), DataError);
            continue;
        }
        const DbfFile table = DbfFile::open(path);
        EXPECT_EQ(table.version(), hexByte(raw.value(u"version_byte"_s)));
        EXPECT_EQ(qint64(table.headerRecordCount()), raw.value(u"header_record_count"_s).toInteger());
        EXPECT_EQ(table.headerLength(), raw.value(u"header_length"_s).toInt());
        EXPECT_EQ(table.recordLength(), raw.value(u"record_length"_s).toInt());
        if (raw.contains(u"flags_byte28"_s)) {
            EXPECT_EQ(table.tableFlags(), hexByte(raw.value(u"flags_byte28"_s)));
            EXPECT_EQ(table.languageDriver(), hexByte(raw.value(u"language_driver_byte29"_s)));
        }
        // The header count, unless the file holds fewer whole records.
        EXPECT_EQ(table.recordCount(), std::min(raw.value(u"header_record_count"_s).toInt(),
                                                raw.value(u"whole_records_in_file"_s).toInt()));

        const QJsonArray fields = t.expected.value(u"raw_fields"_s).toArray();
        ASSERT_EQ(table.fieldCount(), fields.size());
        for (int i = 0; i < table.fieldCount(); ++i) {
            const QJsonObject want = fields[i].toObject();
            const DbfField& got = table.fields()[i];
            SCOPED_TRACE(want.value(u"name"_s).toString().toStdString());
            EXPECT_EQ(got.name, want.value(u"name"_s).toString());
            EXPECT_EQ(QString(QChar::fromLatin1(got.type)), want.value(u"type"_s).toString().toUpper());
            EXPECT_EQ(got.length, want.value(u"length"_s).toInt());
            EXPECT_EQ(got.decimals, want.value(u"decimals"_s).toInt());
            EXPECT_EQ(got.offset, want.value(u"offset"_s).toInt());
            EXPECT_EQ(table.fieldIndex(got.name.toLower()), table.fieldIndex(got.name));
        }
    }
}

TEST_F(DbfCorpus, FirstAndLastRecordsAreReadByteForByte)
{
    for (const CorpusTable& t : tables) {
        SCOPED_TRACE(t.file.toStdString());
        if (layoutIsBroken(t.expected.value(u"raw"_s).toObject()))
            continue;
        const DbfFile table = DbfFile::open(test::dbfCorpusDir() + u'/' + t.file);
        const QJsonObject records = t.expected.value(u"raw_records"_s).toObject();
        for (const QString& group : records.keys()) {
            for (const QJsonValue& r : records.value(group).toArray()) {
                const QJsonObject record = r.toObject();
                const int recno = record.value(u"recno"_s).toInt();
                SCOPED_TRACE(recno);
                // Records beyond the header count are not ours to read.
                if (recno > table.recordCount())
                    continue;
                EXPECT_EQ(table.isDeleted(recno), record.value(u"flag"_s).toString() == u"*"_s);
                const QJsonObject values = record.value(u"fields"_s).toObject();
                for (int f = 0; f < table.fieldCount(); ++f) {
                    const DbfField& field = table.fields()[f];
                    if (shadowed(table, f))
                        continue;
                    EXPECT_EQ(QString::fromLatin1(table.rawField(recno, f)),
                              values.value(field.name).toString())
                        << field.name.toStdString();
                }
            }
        }
    }
}

// The display scans in chunks: whatever the chunk size, every table reads as when read whole.
TEST_F(DbfCorpus, ChunkedReadsAgreeWithTheWholeFile)
{
    QByteArray buffer;
    for (const CorpusTable& t : tables) {
        SCOPED_TRACE(t.file.toStdString());
        const QString path = test::dbfCorpusDir() + u'/' + t.file;
        std::optional<DbfFile> whole;
        try {
            whole.emplace(DbfFile::open(path));
        } catch (const DataError&) {
            EXPECT_THROW(DbfRecordReader(path, buffer), DataError);
            continue;
        }
        for (const qint64 chunkBytes :
             {qint64(1), 3 * qint64(whole->recordLength()) + 5, DbfRecordReader::defaultChunkBytes}) {
            SCOPED_TRACE(chunkBytes);
            DbfRecordReader reader(path, buffer, chunkBytes);
            EXPECT_TRUE(SameLayout(reader.header().fields, whole->fields()));
            ASSERT_EQ(reader.header().recordCount, whole->recordCount());
            for (int recno = 1; recno <= whole->recordCount(); ++recno)
                ASSERT_EQ(reader.record(recno), whole->rawRecord(recno)) << recno;
            EXPECT_TRUE(reader.record(whole->recordCount() + 1).isEmpty());
        }
    }
}

TEST_F(DbfCorpus, ValuesAgreeWithDbfread)
{
    int compared = 0;
    for (const CorpusTable& t : tables) {
        SCOPED_TRACE(t.file.toStdString());
        const QJsonObject theirs = t.expected.value(u"dbfread"_s).toObject();
        if (!theirs.value(u"opened"_s).toBool() || layoutIsBroken(t.expected.value(u"raw"_s).toObject()))
            continue;
        const DbfFile table = DbfFile::open(test::dbfCorpusDir() + u'/' + t.file);
        const auto charset = ourCharset(theirs.value(u"encoding"_s).toString());

        // dbfread returns records flagged ' ' only (a 0x00 flag is live for us) and
        // reads past the header count to the end marker: compare the records both
        // sides agree are live, and the last ones only where the counts agree.
        std::vector<int> live;
        for (int recno = 1; recno <= table.recordCount(); ++recno) {
            if (table.rawRecord(recno)[0] == ' ')
                live.push_back(recno);
        }
        const bool sameCount = qsizetype(live.size()) == theirs.value(u"live_records"_s).toInteger();
        std::vector<std::pair<int, QJsonObject>> pairs;
        const auto add = [&](const QJsonArray& rows, qsizetype firstIndex) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (firstIndex + i >= 0 && firstIndex + i < qsizetype(live.size()))
                    pairs.emplace_back(live[firstIndex + i], rows[i].toObject());
            }
        };
        if (theirs.contains(u"all"_s)) {
            if (sameCount)
                add(theirs.value(u"all"_s).toArray(), 0);
        } else {
            add(theirs.value(u"first3"_s).toArray(), 0);
            if (sameCount) {
                const QJsonArray last = theirs.value(u"last3"_s).toArray();
                add(last, qsizetype(live.size()) - last.size());
            }
        }
        for (const auto& [recno, values] : pairs) {
            SCOPED_TRACE(recno);
            for (int f = 0; f < table.fieldCount(); ++f) {
                const DbfField& field = table.fields()[f];
                if (!values.contains(field.name) || shadowed(table, f))
                    continue;
                expectSameValue(field, table.fieldText(recno, f, charset.value_or(csANSI)),
                                values.value(field.name), charset);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

// Neither reader decodes dBase 7 numbers and time stamps; the tables hold
// recognisable test values (byte-sortable integers and doubles, stamps as
// milliseconds since the year 1).
TEST(DbfCorpusDBase7, DecodesNumbersAndTimeStamps)
{
    struct Case
    {
        const char* file;
        QStringList values; // the first field of each record
    };
    const std::vector<Case> cases = {
        {"dBaseVII_int.dbf",
         {u"1"_s, u"-1"_s, u"5000000"_s, u"-5000000"_s, u"2147483647"_s, u"-2147483647"_s}},
        {"dBaseVII_double.dbf", {u"-199.99"_s, u"-74.62"_s, u"43.65"_s, u"150.48"_s, u"0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DbfFile t =
            DbfFile::open(test::dbfCorpusDir() + u"/luads-php-xbase/dBase/"_s + QLatin1StringView(c.file));
        EXPECT_TRUE(t.isDBase7());
        QStringList values;
        for (int r = 1; r <= t.recordCount(); ++r)
            values << t.fieldText(r, 0);
        EXPECT_EQ(values, c.values);
    }
    const DbfFile stamps = DbfFile::open(test::dbfCorpusDir() + u"/luads-php-xbase/dBase/dBaseVII_ts.dbf"_s);
    QStringList days;
    for (int r = 1; r <= stamps.recordCount(); ++r)
        days << stamps.fieldText(r, 0).left(8);
    EXPECT_EQ(days.join(u' '),
              u"16010101 16010102 16010103 19700101 19700102 19700103 19000101 19000102 19000103 "
              u"20000101 20000102 20000103 20000104 20000105 20000110"_s);
    const DbfFile mixed = DbfFile::open(test::dbfCorpusDir() + u"/luads-php-xbase/dBase/dBaseVII.dbf"_s);
    QStringList times;
    for (int r = 1; r <= mixed.recordCount(); ++r)
        times << mixed.fieldText(r, u"DATETIME");
    EXPECT_EQ(times, (QStringList{u"18000101010101"_s, u"19700101000000"_s, u"20200220202020"_s}));
}

} // namespace
} // namespace sv
