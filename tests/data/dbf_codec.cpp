// The dBase reader on small tables made byte by byte: a header that is not to be
// trusted, records being appended while we read, layout oddities found in the
// wild, and the text of each field type.

#include <cstring>
#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/DataError.h"
#include "data/dbf/DbfFile.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

// One field descriptor for tableBytes; the name is copied without its NUL into a zeroed
// descriptor, whose remaining zero bytes end it.
struct RawField
{
    const char* name;
    char type;
    int length;
    int decimals = 0;
};

// Writes the low size bytes of value at pos, least significant first: for example, 97 with size 2
// gives 0x61 0x00. The bytes must already exist, since it overwrites and does not append.
void putLe(QByteArray& bytes, int pos, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[pos + i] = char((value >> (8 * i)) & 0xFF);
}

// A dBase III table: 32-byte header, descriptors, terminator, records, end marker.
QByteArray tableBytes(const std::vector<RawField>& fields, const std::vector<QByteArray>& records,
                      std::uint8_t version = 0x03)
{
    // 1 for the flag byte in front of each record; personFields give 1 + 10 + 4 = 15.
    int recordLength = 1;
    for (const RawField& f : fields)
        recordLength += f.length;
    // A 32-byte file header, one 32-byte descriptor per field and the 0x0D terminator make 97
    // bytes for the two person fields.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray bytes(headerLength, '\0');
    bytes[0] = char(version);
    // Bytes 1 to 3 are the last-update date as year since 1900, month and day; the open test
    // expects them to read as 2024-03-01.
    bytes[1] = char(124);
    bytes[2] = 3;
    bytes[3] = 1;
    // The record count is taken from the records given, so tests that want a count out of step
    // with the data patch offset 4 afterwards.
    putLe(bytes, 4, std::uint32_t(records.size()), 4);
    putLe(bytes, 8, headerLength, 2);
    putLe(bytes, 10, recordLength, 2);
    int pos = 32;
    for (const RawField& f : fields) {
        std::memcpy(bytes.data() + pos, f.name, std::strlen(f.name));
        // Offsets 11, 16 and 17 within the descriptor hold type, length and decimals; the rest
        // stays zero.
        bytes[pos + 11] = f.type;
        bytes[pos + 16] = char(f.length);
        bytes[pos + 17] = char(f.decimals);
        pos += 32;
    }
    bytes[pos] = 0x0D;
    // Records are appended exactly as given, so each must already be recordLength bytes long with
    // its flag byte first.
    for (const QByteArray& r : records)
        bytes += r;
    bytes += char(0x1A);
    return bytes;
}

const std::vector<RawField> personFields = {{"NAME", 'C', 10}, {"PLATZ", 'N', 4, 1}};

// Builds one 15-byte record: the flag, the name padded on the right with blanks, and the number
// padded on the left to width 4.
QByteArray person(char flag, const char* name, const char* platz)
{
    return QByteArray(1, flag) + QByteArray(name).leftJustified(10, ' ') +
           QByteArray(platz).rightJustified(4, ' ');
}

// The three flags cover a live blank, a deleted '*', and a 0x00 that must still count as live.
const std::vector<QByteArray> persons = {person(' ', "Meyer", "1.0"), person('*', "Huber", "2.0"),
                                         person('\0', "Schulz", "12.5")};

// Joins NAME of every record in natural order, with '*' after deleted ones; asking for "name" in
// lower case also relies on field lookup ignoring case.
QString names(const DbfFile& t)
{
    QStringList out;
    for (int r = 1; r <= t.recordCount(); ++r)
        out << t.fieldText(r, u"name") + (t.isDeleted(r) ? u"*"_s : QString());
    return out.join(u',');
}

TEST(DbfCodec, ReadsRecordsInNaturalOrderWithTheDeletedFlag)
{
    const DbfFile t = DbfFile::fromBytes(tableBytes(personFields, persons), u"persons.dbf"_s);
    ASSERT_EQ(t.recordCount(), 3);
    // Only '*' deletes; a 0x00 flag is a live record.
    EXPECT_EQ(names(t), u"Meyer,Huber*,Schulz"_s);
    EXPECT_EQ(t.fieldText(3, u"Platz"), u"12.5"_s);
    // Field indexes start at 0 while record numbers start at 1.
    EXPECT_EQ(t.fieldIndex(u"platz"), 1);
    EXPECT_EQ(t.fieldIndex(u"PLATZ2"), -1);
    // Positions come from other tables' data too (the notification's record number).
    for (const auto& [recno, field] : std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {1, 2}, {1, -1}})
        EXPECT_THROW(t.fieldText(recno, field), DataError) << recno << "/" << field;
    // A missing field name must throw too, and the error must carry the file name given to
    // fromBytes and name the field.
    try {
        t.fieldText(1, u"PLATZ2");
        FAIL() << "missing field accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), u"persons.dbf"_s);
        EXPECT_TRUE(e.message().contains(u"PLATZ2"_s));
    }
}

// One corruption of a good table and what reading it must give.
struct HeaderCase
{
    const char* what;
    // Edits a copy of the good bytes in place.
    std::function<void(QByteArray&)> change;
    int records; // expected record count; -1: DataError naming the file
};

TEST(DbfCodec, NeverTrustsTheHeader)
{
    const QByteArray good = tableBytes(personFields, persons);
    // 32 + 2 * 32 + 1 = 97; accepted cases never touch bytes 8 and 9, so they must all report
    // this.
    const int headerLength = 32 + 2 * 32 + 1;
    // Offset 4 is the record count, 8 the header length and 10 the record length. "Half written"
    // chops the end marker and 8 of the last record's 15 bytes, which leaves two whole records
    // under a count of three.
    const std::vector<HeaderCase> cases = {
        {"count beyond the file is clamped", [](QByteArray& b) { putLe(b, 4, 1000000, 4); }, 3},
        {"count at 2^32-1 is clamped", [](QByteArray& b) { putLe(b, 4, 0xFFFFFFFF, 4); }, 3},
        // The tournament system writes the record, then the count: we read the old count.
        {"record written, count not yet", [](QByteArray& b) { putLe(b, 4, 2, 4); }, 2},
        // A writer that counts first and writes later: the torn record is not there.
        {"record counted, half written", [](QByteArray& b) { b.chop(9); }, 2},
        {"no end marker", [](QByteArray& b) { b.chop(1); }, 3},
        {"junk after the records", [](QByteArray& b) { b += "junk that is not a record"; }, 3},
        {"record length smaller than the fields", [](QByteArray& b) { putLe(b, 10, 10, 2); }, -1},
        {"header length beyond the file", [](QByteArray& b) { putLe(b, 8, 60000, 2); }, -1},
        {"header length inside the header", [](QByteArray& b) { putLe(b, 8, 20, 2); }, -1},
        {"unknown version byte", [](QByteArray& b) { b[0] = char(0x77); }, -1},
        {"shorter than a header", [](QByteArray& b) { b.truncate(20); }, -1},
        {"empty", [](QByteArray& b) { b.clear(); }, -1},
        {"record length zero", [](QByteArray& b) { putLe(b, 10, 0, 2); }, -1},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.change(bytes);
        // Refused cases must throw DataError whose file() is the name passed in and whose what()
        // starts with that name and ": ".
        if (c.records < 0) {
            try {
                DbfFile::fromBytes(bytes, u"X/PR.DBF"_s);
                ADD_FAILURE() << "accepted";
            } catch (const DataError& e) {
                EXPECT_EQ(e.file(), u"X/PR.DBF"_s);
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"X/PR.DBF: "_s)) << e.what();
            }
            continue;
        }
        // Accepted cases are read without a file name; record 1 must still be Meyer, so records
        // still start right after the 97-byte header.
        const DbfFile t = DbfFile::fromBytes(bytes);
        EXPECT_EQ(t.recordCount(), c.records);
        EXPECT_EQ(t.headerLength(), headerLength);
        if (c.records > 0)
            EXPECT_EQ(t.fieldText(1, u"NAME"), u"Meyer"_s);
    }
}

TEST(DbfCodec, ReadsLayoutsFoundInTheWild)
{
    // Slack: a record longer than its fields and padding after the terminator.
    QByteArray slack = tableBytes(personFields, {});
    // Record length 20: the 15 bytes of fields plus 5 unused bytes at the end of each record.
    putLe(slack, 10, 20, 2);
    // The table is still header plus end marker, so inserting before the last byte puts ten NULs
    // after the 0x0D terminator; the header length is then raised to 107 to cover them.
    slack.insert(slack.size() - 1, QByteArray(10, '\0')); // 10 padding bytes inside the header
    putLe(slack, 8, 32 + 64 + 1 + 10, 2);
    // The one record is 15 bytes of fields plus "xxxxx" slack, the 20 bytes the header now states,
    // placed before the end marker.
    slack.insert(slack.size() - 1, person(' ', "Meyer", "1.0") + "xxxxx");
    putLe(slack, 4, 1, 4);
    const DbfFile withSlack = DbfFile::fromBytes(slack);
    ASSERT_EQ(withSlack.recordCount(), 1);
    EXPECT_EQ(withSlack.fieldText(1, u"PLATZ"), u"1.0"_s);

    // No terminator: the descriptors end where the header does.
    QByteArray noTerminator = tableBytes(personFields, persons);
    // Drops the 0x0D at offset 96 and shrinks the header to 96 bytes, so the reader must stop the
    // descriptors at the header length.
    noTerminator.remove(32 + 64, 1);
    putLe(noTerminator, 8, 32 + 64, 2);
    EXPECT_EQ(names(DbfFile::fromBytes(noTerminator)), u"Meyer,Huber*,Schulz"_s);

    // Names end at the first NUL, whatever follows it.
    QByteArray junkName = tableBytes(personFields, persons);
    // NAME fills bytes 32 to 35 and byte 36 is already zero; this writes a zero and then "XY" at
    // 37 to 39, still inside the name slot.
    std::memcpy(junkName.data() + 32 + 5, "\0XY", 3);
    EXPECT_EQ(DbfFile::fromBytes(junkName).fields()[0].name, u"NAME"_s);

    // 0x1A inside a record is data, not the end of the file.
    const DbfFile eofInside =
        DbfFile::fromBytes(tableBytes(personFields, {person(' ', "A\032B", "1.0"), person(' ', "C", "2")}));
    // "A\032B" puts a 0x1A byte in the middle of the first name; both records must still be found,
    // and the byte comes back unchanged.
    EXPECT_EQ(eofInside.recordCount(), 2);
    EXPECT_EQ(eofInside.fieldText(1, 0, csANSI), u"A\032B"_s);
}

TEST(DbfCodec, TakesTheHighLengthByteOfLongCharacterFieldsOnlyWhenTheRecordConfirmsIt)
{
    // 300 = 44 + 256 * 1: FoxPro keeps the high byte in the decimals byte.
    const QByteArray value = QByteArray(299, 'x') + 'y';
    // The descriptor says length 44 and decimals 1, and tableBytes computes a 45-byte record,
    // while the record given is 1 + 300 bytes.
    QByteArray withLong = tableBytes({{"TEXT", 'C', 44, 1}}, {' ' + value});
    // Only with the record length set to 301 = 1 + 44 + 256 * 1 does the reader treat decimals as
    // the high length byte, reporting length 300 and decimals 0.
    putLe(withLong, 10, 301, 2);
    const DbfFile longField = DbfFile::fromBytes(withLong);
    EXPECT_EQ(longField.fields()[0].length, 300);
    EXPECT_EQ(longField.fields()[0].decimals, 0);
    EXPECT_EQ(longField.fieldText(1, 0).size(), 300);

    // The same descriptor in a record of 45 bytes: a plain field with a decimals byte.
    QByteArray plain = tableBytes({{"TEXT", 'C', 44, 1}, {"N", 'N', 2}}, {' ' + QByteArray(44, 'a') + "12"});
    // Here the record length is 1 + 44 + 2 = 47, which matches the stored lengths, so length 44
    // and decimals 1 stand and N is read at its plain offset.
    const DbfFile shortField = DbfFile::fromBytes(plain);
    EXPECT_EQ(shortField.fields()[0].length, 44);
    EXPECT_EQ(shortField.fields()[0].decimals, 1);
    EXPECT_EQ(shortField.fieldText(1, u"N"), u"12"_s);
}

struct TypeCase
{
    RawField field;
    QByteArray stored;
    QString text;
};

// Little-endian encoding of value in size bytes, in the same byte order as putLe.
QByteArray le(std::uint64_t value, int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((value >> (8 * i)) & 0xFF);
    return b;
}

QByteArray doubleBytes(double d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return le(bits, 8);
}

TEST(DbfCodec, GivesEachFieldTypeAsText)
{
    const std::uint32_t julian2024 = 2460328; // 2024-01-18
    // C drops trailing blanks and NULs but keeps leading blanks. L maps t and Y to T, n to F, and
    // blank or ? to ?. Y is an integer scaled by 10^4, so 123456 reads 12.3456. T holds a Julian
    // day, then milliseconds of the day: 47045000 reads 13:04:05. A zero or 0xFFFFFFFF day, and
    // memo and general fields, give empty text.
    const std::vector<TypeCase> cases = {
        {{"C", 'C', 8}, "Zeit    ", u"Zeit"_s},
        {{"C", 'C', 8}, "  links ", u"  links"_s},
        {{"C", 'C', 8}, "        ", QString()},
        {{"C", 'C', 8}, QByteArray("ab\0\0\0\0\0\0", 8), u"ab"_s},
        {{"N", 'N', 6, 2}, " 12.50", u"12.50"_s},
        {{"N", 'N', 6, 2}, "      ", QString()},
        {{"N", 'N', 6, 2}, QByteArray("1234.\0", 6), u"1234."_s},
        {{"F", 'F', 6, 1}, "  -0.5", u"-0.5"_s},
        {{"D", 'D', 8}, "20240118", u"20240118"_s},
        {{"D", 'D', 8}, "        ", QString()},
        {{"L", 'L', 1}, "t", u"T"_s},
        {{"L", 'L', 1}, "Y", u"T"_s},
        {{"L", 'L', 1}, "n", u"F"_s},
        {{"L", 'L', 1}, " ", u"?"_s},
        {{"L", 'L', 1}, "?", u"?"_s},
        {{"I", 'I', 4}, le(std::uint32_t(-17), 4), u"-17"_s},
        {{"I", 'I', 4}, le(2147483647, 4), u"2147483647"_s},
        {{"Y", 'Y', 8}, le(123456, 8), u"12.3456"_s},
        {{"Y", 'Y', 8}, le(std::uint64_t(-5), 8), u"-0.0005"_s},
        {{"B", 'B', 8}, doubleBytes(-2.5), u"-2.5"_s},
        {{"T", 'T', 8}, le(julian2024, 4) + le((13 * 3600 + 4 * 60 + 5) * 1000, 4), u"20240118130405"_s},
        {{"T", 'T', 8}, QByteArray(8, '\0'), QString()},
        {{"T", 'T', 8}, le(0xFFFFFFFF, 4) + le(0, 4), QString()},
        {{"M", 'M', 10}, "0000000012", QString()},
        {{"G", 'G', 4}, le(7, 4), QString()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.field.type) + " " + c.stored.toHex().toStdString());
        // Each case is a one-field table with one live record, built with version byte 0x30
        // instead of the default 0x03.
        const DbfFile t = DbfFile::fromBytes(tableBytes({c.field}, {' ' + c.stored}, 0x30));
        EXPECT_EQ(t.fieldText(1, 0), c.text);
        // fieldUtf8 takes a caller buffer, and what it returns must decode to the same text as
        // fieldText.
        QByteArray utf8;
        EXPECT_EQ(QString::fromUtf8(t.fieldUtf8(1, 0, csASCII, utf8)), c.text);
    }
}

TEST(DbfCodec, ReadsTheFileWithOneReadAndNamesItInErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"NOTIFY.DBF"_s);
    // Opening a file that does not exist yet, or the directory itself, must throw DataError.
    EXPECT_THROW(DbfFile::open(path), DataError);
    EXPECT_THROW(DbfFile::open(dir.path()), DataError);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tableBytes(personFields, persons));
    file.close();
    // The same bytes as in the other tests, now read from disk; lastUpdate comes from header bytes
    // 1 to 3.
    const DbfFile t = DbfFile::open(path);
    EXPECT_EQ(t.fileName(), path);
    EXPECT_EQ(t.lastUpdate(), QDate(2024, 3, 1));
    EXPECT_EQ(names(t), u"Meyer,Huber*,Schulz"_s);
}

} // namespace
} // namespace sv
