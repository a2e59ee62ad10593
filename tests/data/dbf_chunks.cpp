// The chunked reader at its chunk boundaries: records never split, a file that grows
// or is cut between two chunks, a torn append at opening; and what is no regular file.
#include <functional>

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/DataError.h"
#include "data/DbfEngine.h"
#include "data/SelvanDB.h"
#include "data/dbf/DbfRecordReader.h"
#include "query_Fixture.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

// Six records of 13 bytes (flag, NAME 10, NR 2); record 3 is deleted.
class ChunkedTable : public ::testing::Test
{
protected:
    ChunkedTable()
    {
        writeTable(path, fields,
                   {{u"Anna"_s, u"1"_s},
                    {u"Bert"_s, u"2"_s},
                    {u"Cleo"_s, u"3"_s},
                    {u"Dora"_s, u"4"_s},
                    {u"Emil"_s, u"5"_s},
                    {u"Finn"_s, u"6"_s}},
                   csASCII, {3});
        header = DbfFile::open(path).header();
    }

    qint64 recordsEnd(double records) const
    {
        return header.headerLength + qint64(records * header.recordLength);
    }

    // The names read record by record, with change run after the first record.
    QStringList scan(qint64 chunkBytes, const std::function<void()>& change)
    {
        QStringList names;
        DbfRecordReader reader(path, buffer, chunkBytes);
        for (int recno = 1;; ++recno) {
            const QByteArrayView record = reader.record(recno);
            if (record.isEmpty())
                break;
            names << reader.header().text(record, 0, csASCII) +
                         (DbfFile::IsDeletedRecord(record) ? u"*"_s : u""_s);
            if (recno == 1 && change)
                change();
        }
        return names;
    }

    QTemporaryDir dir;
    const QString path = dir.path() + u"/T.DBF"_s;
    const std::vector<DbfField> fields{textField(u"NAME"_s, 10), textField(u"NR"_s, 2)};
    DbfHeader header;
    QByteArray buffer;
};

TEST_F(ChunkedTable, RecordsAreWholeWhereverTheChunksEnd)
{
    const QStringList all{u"Anna"_s, u"Bert"_s, u"Cleo*"_s, u"Dora"_s, u"Emil"_s, u"Finn"_s};
    const qint64 record = 13;
    ASSERT_EQ(header.recordLength, record);
    const auto resize = [&](qint64 size) { return [this, size] { ASSERT_TRUE(QFile::resize(path, size)); }; };
    const auto append = [&] {
        DbfWriter writer(path);
        for (const QString& name : {u"Gert"_s, u"Hans"_s})
            writer.append({{u"NAME"_s, name}});
    };
    struct Case
    {
        const char* what;
        qint64 chunkBytes;
        std::function<void()> change;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"one record a chunk", 1, {}, all},
        {"a chunk ends inside a record", 2 * record + 7, {}, all},
        {"a chunk one byte short of two records", 2 * record - 1, {}, all},
        {"all in one chunk", 1 << 20, {}, all},
        {"grows between chunks: only what was there at opening", 2 * record, append, all},
        {"cut inside a later chunk", 2 * record, resize(recordsEnd(3.5)), all.mid(0, 3)},
        {"cut at a chunk's end", 2 * record, resize(recordsEnd(2)), all.mid(0, 2)},
        {"cut inside the first chunk, already read", 3 * record, resize(recordsEnd(1)), all.mid(0, 3)},
        {"cut to the header", 2 * record, resize(header.headerLength), all.mid(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(path, fields,
                   {{u"Anna"_s}, {u"Bert"_s}, {u"Cleo"_s}, {u"Dora"_s}, {u"Emil"_s}, {u"Finn"_s}}, csASCII,
                   {3});
        EXPECT_EQ(scan(c.chunkBytes, c.change), c.names);
    }
}

TEST_F(ChunkedTable, ATornAppendIsNotSeenAndTheHeaderIsNotTrusted)
{
    // The header already counts a seventh record of which half is written.
    DbfWriter(path).append({{u"NAME"_s, u"Gert"_s}});
    ASSERT_TRUE(QFile::resize(path, recordsEnd(6.5)));
    EXPECT_EQ(scan(2 * header.recordLength, {}).size(), 6);

    // A header claiming every record there could be.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4) && file.write("\xFF\xFF\xFF\x7F", 4) == 4);
    file.close();
    EXPECT_EQ(scan(1, {}).size(), 6);
}

TEST_F(ChunkedTable, OneBufferServesScanAfterScan)
{
    scan(2 * header.recordLength, {});
    const char* kept = buffer.constData();
    scan(2 * header.recordLength, {});
    EXPECT_EQ(buffer.constData(), kept);
    EXPECT_LE(buffer.capacity(), DbfHeader::maxLength + 64);
}

// A FIFO named like a table would block an ordinary open until a writer came; a link
// to a device would be read without end. Run under a time limit (see CMakeLists.txt).
TEST(SpecialFiles, AreNoTables)
{
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path() + u"/notify.dbf"_s).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, dir.path() + u"/ZERO.DBF"_s));
    TDbfEngine engine;
    for (const QString& name : {u"NOTIFY.DBF"_s, u"notify.dbf"_s, u"zero.dbf"_s, u"ZERO.DBF"_s}) {
        SCOPED_TRACE(name.toStdString());
        try {
            engine.Run(dir.path(), u"SELECT * FROM "_s + name, csASCII);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.problem().contains(u"no regular file"_s)) << e.what();
        }
        TSelvanTable table;
        table.DatabaseName = dir.path();
        table.TableName = name;
        table.IndexResetAllowed = true;
        EXPECT_THROW(table.Open(), DataError);
        EXPECT_THROW(DbfFile::open(dir.path() + u'/' + name), DataError);
    }
}

} // namespace
} // namespace sv::test
