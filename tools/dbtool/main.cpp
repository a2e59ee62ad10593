// sviewer-db: look into a tournament database the way the display reads it.
//   sviewer-db schema FILE
//   sviewer-db dump FILE [--json] [--charset oem|ansi]
//   sviewer-db query DIR SQL [--export]
// Exit status 2 with a message on standard error when a folder or file is missing or
// unreadable or the statement is refused.
#include <cstdio>

#include <QFileInfo>
#include <QStringList>

#include "data/DataError.h"
#include "data/SelvanDB.h"
#include "data/TableNames.h"
#include "data/dbf/DbfRecordReader.h"

using namespace Qt::StringLiterals;

namespace {

// Exit status for both usage errors and data errors; run returns 0 on success.
constexpr int failure = 2;

// Thrown by run for bad arguments; main prints the message after "usage: sviewer-db ".
struct UsageError
{
    QString message;
};

// Writes the UTF-8 bytes unchanged and adds no newline, so every caller ends its own lines.
void print(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// Two uppercase hex digits at least, e.g. 10 gives "0x0A".
QString hexByte(int value)
{
    return u"0x"_s + QString::number(value, 16).rightJustified(2, u'0').toUpper();
}

QString jsonString(const QString& text)
{
    QString json = u"\""_s;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            json += u'\\' + QString(c);
        else if (c == u'\n')
            json += u"\\n"_s;
        else if (c == u'\r')
            json += u"\\r"_s;
        else if (c == u'\t')
            json += u"\\t"_s;
        else if (c.unicode() < 0x20)
            json += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            json += c;
    }
    return json + u'"';
}

QString typeText(const sv::DbfField& field)
{
    return QString(QChar::fromLatin1(field.type));
}

// The check runs before the reader opens the path, so a missing file reports "file not found" with
// its path.
void requireFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw sv::DataError(path, u"file not found"_s);
}

void schema(const QString& path)
{
    requireFile(path);
    QByteArray buffer;
    // Only the header is used here. The reader's buffer must outlive the reader, so it is declared
    // first.
    const sv::DbfHeader header = sv::DbfRecordReader(path, buffer, 0).header();
    // Both record counts are shown: recordCount and the count stored in the header.
    print(u"%1\nversion %2, %3 records (header: %4), record length %5, header length %6, flags %7\n"_s
              .arg(path, hexByte(header.version))
              .arg(header.recordCount)
              .arg(header.headerRecordCount)
              .arg(header.recordLength)
              .arg(header.headerLength)
              .arg(hexByte(header.tableFlags)));
    // A negative field width in arg pads on the right, so names are left-aligned in 11 columns
    // while length and decimals are right-aligned.
    print(u"%1 %2 %3 %4\n"_s.arg(u"NAME"_s, -11).arg(u"TYPE"_s).arg(u"LENGTH"_s).arg(u"DECIMALS"_s));
    for (const sv::DbfField& field : header.fields)
        print(u"%1 %2 %3 %4\n"_s.arg(field.name, -11)
                  .arg(typeText(field), -4)
                  .arg(field.length, 6)
                  .arg(field.decimals, 8));
}

// Prints tab-separated rows with RECNO first, or a single JSON object holding version, fields and
// rows. The field texts are decoded with the given character set.
void dump(const QString& path, bool json, sv::TCharacterSet charset)
{
    requireFile(path);
    QByteArray buffer;
    sv::DbfRecordReader reader(path, buffer);
    const sv::DbfHeader& header = reader.header();
    if (!json) {
        QStringList names{u"RECNO"_s};
        for (const sv::DbfField& field : header.fields)
            names << field.name;
        print(names.join(u'\t') + u'\n');
    } else {
        QStringList fields;
        for (const sv::DbfField& field : header.fields) {
            fields << u"{\"name\": %1, \"type\": %2, \"length\": %3, \"decimals\": %4}"_s
                          .arg(jsonString(field.name), jsonString(typeText(field)))
                          .arg(field.length)
                          .arg(field.decimals);
        }
        print(u"{\"version\": %1, \"fields\": [%2], \"rows\": ["_s.arg(jsonString(hexByte(header.version)),
                                                                       fields.join(u", "_s)));
    }
    bool first = true;
    // Records are read by number from 1 until the reader returns an empty view. Deleted records
    // are skipped but still use up a number, so RECNO stays the record's position in the file.
    for (int recno = 1;; ++recno) {
        const QByteArrayView record = reader.record(recno);
        if (record.isEmpty())
            break;
        if (sv::DbfFile::IsDeletedRecord(record))
            continue;
        QStringList values;
        for (int field = 0; field < int(header.fields.size()); ++field) {
            const QString value = header.text(record, field, charset);
            values << (json ? jsonString(value) : value);
        }
        if (json)
            print(u"%1{\"recno\": %2, \"values\": [%3]}"_s.arg(first ? u""_s : u", "_s)
                      .arg(recno)
                      .arg(values.join(u", "_s)));
        else
            print(QString::number(recno) + u'\t' + values.join(u'\t') + u'\n');
        // Set only after a row has been printed, so skipped deleted records never cause a leading
        // comma in the JSON.
        first = false;
    }
    if (json)
        print(u"]}\n"_s);
}

// Opens the folder the way the display does: DatabaseTables may redirect to another folder and
// decide the character set. Values are printed unescaped, separated by tabs.
void query(const QString& dir, const QString& sql, bool exportMode)
{
    if (!QFileInfo(dir).isDir())
        throw sv::DataError(dir, u"database folder not found"_s);
    // The display's own choice: a pointer file sends it to the export folder.
    sv::TDatabaseTables tables = sv::DatabaseTables(dir);
    // The export settings apply only in Normal mode; in any other mode the tables' own settings
    // stand and --export has no effect.
    if (exportMode && tables.Mode == sv::TDatabaseMode::Normal) {
        tables.CharacterSet = sv::csANSI;
        tables.IndexResetAllowed = true;
    }
    sv::TSelvanQuery q;
    q.DatabaseName = tables.Folder;
    q.CharacterSet = tables.CharacterSet;
    q.IndexResetAllowed = tables.IndexResetAllowed;
    q.SQL = sql;
    q.Open();
    QStringList names;
    for (int i = 0; i < q.FieldCount(); ++i)
        names << q.FieldName(i);
    print(names.join(u'\t') + u'\n');
    for (; !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values << q.FieldTextByIndex(i);
        print(values.join(u'\t') + u'\n');
    }
    q.Close();
}

int run(QStringList args)
{
    // removeAll removes every copy, so a repeated flag counts once and leaves nothing behind.
    const auto takeFlag = [&](const QString& flag) { return args.removeAll(flag) > 0; };
    // The value is taken first, at at+1, so index at still points at the option when it is
    // removed. For example, ["f","--charset","oem"] becomes ["f"] and returns "oem". Only the
    // first occurrence is taken.
    const auto takeOption = [&](const QString& option) -> QString {
        const qsizetype at = args.indexOf(option);
        if (at < 0)
            return {};
        if (at + 1 >= args.size())
            throw UsageError{option + u" needs a value"_s};
        QString value = args.takeAt(at + 1);
        args.removeAt(at);
        return value;
    };
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    // "schema" with the wrong number of arguments falls through to the general usage message.
    if (command == u"schema" && args.size() == 1) {
        schema(args[0]);
    } else if (command == u"dump") {
        const bool json = takeFlag(u"--json"_s);
        const QString charset = takeOption(u"--charset"_s);
        if (args.size() != 1 || !(charset.isEmpty() || charset == u"oem" || charset == u"ansi"))
            throw UsageError{u"dump FILE [--json] [--charset oem|ansi]"_s};
        // No --charset, or "oem", means csASCII.
        dump(args[0], json, charset == u"ansi" ? sv::csANSI : sv::csASCII);
    } else if (command == u"query") {
        const bool exportMode = takeFlag(u"--export"_s);
        if (args.size() != 2)
            throw UsageError{u"query DIR SQL [--export]"_s};
        query(args[0], args[1], exportMode);
    } else {
        throw UsageError{
            u"schema FILE | dump FILE [--json] [--charset oem|ansi] | query DIR SQL [--export]"_s};
    }
    return 0;
}

} // namespace

// Arguments are converted from the local 8-bit encoding. Only UsageError and sv::Exception are
// caught; after either one, the process exits with status 2.
int main(int argc, char* argv[])
{
    // No application object: a query needs no event loop, plug-ins or catalogues, and
    // the tool is started once per statement.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        return run(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "usage: sviewer-db %s\n", e.message.toUtf8().constData());
    } catch (const sv::Exception& e) {
        std::fprintf(stderr, "sviewer-db: %s\n", e.Message().toUtf8().constData());
    }
    return failure;
}
