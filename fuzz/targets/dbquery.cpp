// Any bytes as a dBase table in a folder, read through the query engine with the
// statement forms of the display: no crash, no hang, no read outside a buffer.
#include <cstddef>
#include <cstdint>

#include <QFile>
#include <QTemporaryDir>

#include "data/DataError.h"
#include "data/SelvanDB.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so every input rewrites the same file in one folder instead of making a folder per
    // run.
    static QTemporaryDir dir;
    {
        // The inner block closes the file before the queries open it.
        QFile file(dir.path() + u"/123VAPR.DBF"_s);
        // An input that cannot be written is simply passed over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Covers COUNT with AND, ORDER BY over a <> test, an IN list, and rowid with GROUP BY and a
    // lower-case file name.
    static const QStringList statements = {
        u"SELECT COUNT (PRNUM) FROM '123VAPR.DBF' WHERE PRNUM='01' AND ABTEILUNG='A'"_s,
        u"SELECT * FROM '123VAPR.DBF' WHERE PLATZ<>'' ORDER BY SBEREIT,PLATZ"_s,
        u"SELECT STARTNUM,NAME FROM '123VAPR.DBF' WHERE PRNUM IN ('01','02') AND STARTNUM>'' ORDER BY STARTNUM"_s,
        u"SELECT rowid, * FROM '123vapr.dbf' GROUP BY 2"_s,
    };
    // Each statement and the table pass run once under each character set.
    for (const sv::TCharacterSet charset : {sv::csASCII, sv::csANSI}) {
        for (const QString& sql : statements) {
            sv::TSelvanQuery query;
            query.DatabaseName = dir.path();
            query.CharacterSet = charset;
            query.IndexResetAllowed = true;
            query.SQL = sql;
            try {
                query.Open();
                // Every field of every row is read, so each record gets decoded.
                for (; !query.Eof(); query.Next()) {
                    for (int i = 0; i < query.FieldCount(); ++i)
                        query.FieldTextByIndex(i);
                }
            } catch (const sv::DataError&) {
                // Refusing a broken table is the expected answer.
            }
        }
        // The table path: a filtered open, a Locate, then a move of 1000 rows, which can run past
        // the end.
        sv::TSelvanTable table;
        table.DatabaseName = dir.path();
        table.TableName = u"123VAPR.DBF"_s;
        table.CharacterSet = charset;
        table.Filter = u"PRNUM='01'"_s;
        table.Filtered = true;
        try {
            table.Open();
            table.Locate(u"IDCODE", u"E1"_s);
            table.MoveBy(1000);
        } catch (const sv::DataError&) {
        }
    }
    return 0;
}
