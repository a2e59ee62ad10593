/*
 * Builds and changes dBase tables on disk through a QFile opened for reading and writing. create
 * lays out a header with field descriptors and no records, writes it, and then load reads the file
 * back through DbfFile, so the fields, offsets and lengths used later come from what is on disk;
 * the opening constructor runs the same load. Appends fill a blank record with values encoded by
 * field type, write it, and only then raise the header count. In-place changes write one field or
 * the deletion flag and then rewrite the header date and count. Every write is seeked, checked and
 * flushed, and any failure throws DataError.
 */
#include "DbfWriter.h"

#include <cmath>
#include <cstring>

#include <QDateTime>
#include <QtEndian>

#include "data/DataError.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

constexpr int headerSize = 32;
constexpr int descriptorSize = 32;
constexpr int maxNameLength = 10;
constexpr char endOfFile = 0x1A;
constexpr std::int64_t msPerDay = 86400000;

// Language driver bytes other readers take the code page from.
constexpr char ldidCp850 = 0x02;
constexpr char ldidCp1252 = 0x03;

// Writes size bytes of value, least significant first, and drops the higher bytes. Example: 0x0102
// with size 2 gives 02 01.
void putLe(char* p, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        p[i] = char(value & 0xFF);
        value >>= 8;
    }
}

QByteArray le(std::uint64_t value, int size)
{
    QByteArray bytes(size, '\0');
    putLe(bytes.data(), value, size);
    return bytes;
}

// Three bytes, as the header keeps them at offsets 1 to 3: the year minus 1900, then the month,
// then the day.
QByteArray headerDate(QDate date)
{
    QByteArray bytes(3, '\0');
    bytes[0] = char(date.year() - 1900);
    bytes[1] = char(date.month());
    bytes[2] = char(date.day());
    return bytes;
}

} // namespace

DbfWriter DbfWriter::create(const QString& path, const std::vector<DbfField>& fields, TCharacterSet charset)
{
    DbfWriter writer;
    writer.m_charset = charset;
    // The header is 32 fixed bytes, plus 32 per field descriptor, plus the 0x0D terminator, so
    // three fields give 32 + 96 + 1 = 129. A record is a one-byte deletion flag plus the field
    // lengths, so lengths 10, 8 and 1 give 20.
    writer.m_headerLength = headerSize + int(fields.size()) * descriptorSize + 1;
    writer.m_recordLength = 1;
    for (const DbfField& f : fields) {
        const QByteArray name = f.name.toLatin1();
        // A name is checked as Latin-1 bytes because a descriptor holds at most 10 of them. A
        // length must fit the single descriptor byte.
        if (name.isEmpty() || name.size() > maxNameLength || f.length < 1 || f.length > 255)
            throw DataError(path, u"cannot create field \"%1\" of length %2"_s.arg(f.name).arg(f.length));
        writer.m_recordLength += f.length;
    }
    // Both lengths are stored in two bytes in the header.
    if (writer.m_headerLength > 0xFFFF || writer.m_recordLength > 0xFFFF)
        throw DataError(path, u"too many fields for a dBase table"_s);

    // The zero fill leaves the record count at bytes 4 to 7 at zero and pads each name to its
    // descriptor slot.
    QByteArray bytes(writer.m_headerLength, '\0');
    bytes[0] = 0x03;
    bytes.replace(1, 3, headerDate(writer.m_date));
    bytes.replace(8, 2, le(writer.m_headerLength, 2));
    bytes.replace(10, 2, le(writer.m_recordLength, 2));
    bytes[29] = charset == csANSI ? ldidCp1252 : ldidCp850;
    int pos = headerSize;
    // Each descriptor holds the name from byte 0, the type at 11, the length at 16 and the decimal
    // count at 17; every other byte stays zero.
    for (const DbfField& f : fields) {
        const QByteArray name = f.name.toLatin1().toUpper();
        std::memcpy(bytes.data() + pos, name.constData(), name.size());
        bytes[pos + 11] = f.type;
        bytes[pos + 16] = char(f.length);
        bytes[pos + 17] = char(f.decimals);
        pos += descriptorSize;
    }
    bytes[pos] = 0x0D;
    // The end-of-file mark follows the header directly, which makes a table with no records yet.
    bytes.append(endOfFile);

    writer.m_file = std::make_unique<QFile>(path);
    if (!writer.m_file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw DataError(path, u"cannot be created: "_s + writer.m_file->errorString());
    writer.writeAt(0, bytes);
    // Reading the file back gives the fields their offsets. It also runs the reader's checks on
    // what was just written.
    writer.load();
    return writer;
}

DbfWriter::DbfWriter(const QString& path, TCharacterSet charset)
    : m_file(std::make_unique<QFile>(path)), m_charset(charset)
{
    if (!m_file->open(QIODevice::ReadWrite))
        throw DataError(path, u"cannot be opened for writing: "_s + m_file->errorString());
    load();
}

void DbfWriter::load()
{
    // The reader's checks and layout rules, applied to what is on disk now.
    m_file->seek(0);
    // The whole file is read, records included, so a table the reader rejects fails here before
    // any change is made.
    const DbfFile table = DbfFile::fromBytes(m_file->readAll(), m_file->fileName());
    if (table.version() == 0x02 && table.headerLength() == 521)
        throw DataError(m_file->fileName(), u"dBase II tables are not written"_s);
    m_fields = table.fields();
    m_headerLength = table.headerLength();
    m_recordLength = table.recordLength();
    m_recordCount = table.recordCount();
    m_dbase7 = table.isDBase7();
}

// Looks the name up as DbfFile does. An unknown name throws, so the append and set methods never
// index m_fields with -1.
int DbfWriter::field(QStringView name) const
{
    const int index = DbfFile::findField(m_fields, name);
    if (index < 0)
        throw DataError(m_file->fileName(), u"has no field "_s + name.toString());
    return index;
}

void DbfWriter::checkRecno(int recno) const
{
    if (recno < 1 || recno > m_recordCount)
        throw DataError(m_file->fileName(), u"has no record %1"_s.arg(recno));
}

void DbfWriter::writeAt(qint64 pos, const QByteArray& bytes)
{
    // The seek, the full write and the flush must all succeed. A short write throws rather than
    // leaving a gap in the file.
    if (!m_file->seek(pos) || m_file->write(bytes) != bytes.size() || !m_file->flush())
        throw DataError(m_file->fileName(), u"cannot be written: "_s + m_file->errorString());
}

void DbfWriter::writeHeaderCount()
{
    // The date (bytes 1 to 3) and the 32-bit count (bytes 4 to 7) lie side by side, so one write
    // at offset 1 updates both.
    QByteArray bytes = headerDate(m_date);
    bytes.append(le(std::uint32_t(m_recordCount), 4));
    writeAt(1, bytes);
}

int DbfWriter::appendRecord(const QByteArray& record)
{
    // Record first, then the count: a reader never counts a record that is not written.
    // Readers that scan to the end-of-file mark instead of counting stop at the mark in
    // front of the new record until its body and the next mark are written; only then
    // does its deletion flag replace that mark. An interrupted write leaves the old rows.
    const qint64 at = m_headerLength + qint64(m_recordCount) * m_recordLength;
    // Example: with a 129-byte header, 20-byte records and 2 records, the new record starts at
    // 169.
    writeAt(at, QByteArray(1, endOfFile));
    writeAt(at + 1, record.mid(1) + endOfFile);
    writeAt(at, record.left(1));
    ++m_recordCount;
    writeHeaderCount();
    return m_recordCount;
}

QByteArray DbfWriter::blankRecord() const
{
    // A blank record is all spaces, and its leading space is the live deletion flag. Binary types
    // get zero bytes instead of spaces.
    QByteArray record(m_recordLength, ' ');
    for (const DbfField& f : m_fields) {
        if (isBinary(f.type))
            std::memset(record.data() + f.offset, 0, f.length);
    }
    return record;
}

int DbfWriter::append(const Values& values)
{
    QByteArray record = blankRecord();
    // A name given twice is written twice, so the later value wins. Fields that are not named keep
    // the blank.
    for (const auto& [name, text] : values) {
        const DbfField& f = m_fields[field(name)];
        record.replace(f.offset, f.length, encodeValue(f, text));
    }
    return appendRecord(record);
}

int DbfWriter::appendRaw(const RawValues& values)
{
    QByteArray record = blankRecord();
    for (const auto& [name, bytes] : values) {
        const DbfField& f = m_fields[field(name)];
        // The bytes are cut when longer than the field and padded with spaces when shorter,
        // whatever the field's type.
        record.replace(f.offset, f.length, bytes.leftJustified(f.length, ' ', true));
    }
    return appendRecord(record);
}

void DbfWriter::setField(int recno, QStringView name, const QString& text)
{
    const DbfField& f = m_fields[field(name)];
    // The value is encoded before the record number is checked, so a value that does not fit
    // throws first.
    setFieldRaw(recno, name, encodeValue(f, text));
}

void DbfWriter::setFieldRaw(int recno, QStringView name, const QByteArray& bytes)
{
    checkRecno(recno);
    const DbfField& f = m_fields[field(name)];
    writeAt(m_headerLength + qint64(recno - 1) * m_recordLength + f.offset,
            bytes.leftJustified(f.length, ' ', true));
    // Rewrites the header so its date follows the change; the count stays the same.
    writeHeaderCount();
}

void DbfWriter::markDeleted(int recno, bool deleted)
{
    checkRecno(recno);
    // The deletion flag is the first byte of each record: '*' marks it deleted, a space marks it
    // live.
    writeAt(m_headerLength + qint64(recno - 1) * m_recordLength, QByteArray(1, deleted ? '*' : ' '));
    writeHeaderCount();
}

bool DbfWriter::isBinary(char type)
{
    // The types stored as binary bytes; blankRecord fills these with zeros instead of spaces.
    return QByteArrayView("I+YBTO@").contains(type);
}

QByteArray DbfWriter::encodeValue(const DbfField& f, const QString& text) const
{
    const QString value = text.trimmed();
    // Builds the error for the caller to throw. It names the untrimmed text, the field name, the
    // type letter and the length.
    const auto refuse = [&] {
        return DataError(m_file->fileName(), u"value \"%1\" does not fit field %2 (%3 %4)"_s
                                                 .arg(text, f.name, QChar::fromLatin1(f.type))
                                                 .arg(f.length));
    };
    bool ok = true;
    QByteArray bytes;
    switch (f.type) {
    case 'N':
    case 'F':
        // Only the width is checked, not whether the text is a number. Example: "42" in a 5-byte
        // field becomes three spaces followed by 42.
        if (value.size() > f.length)
            throw refuse();
        return value.toLatin1().rightJustified(f.length, ' ');
    case 'D':
        // An empty value stays blank. Anything else must be exactly eight characters that parse as
        // a valid yyyyMMdd date.
        if (!value.isEmpty() && (value.size() != 8 || !QDate::fromString(value, u"yyyyMMdd"_s).isValid()))
            throw refuse();
        return value.toLatin1().leftJustified(f.length, ' ', true);
    case 'L': {
        // Only the first character counts, upper-cased, so "yes" is stored as Y and "no" as N.
        const QChar c = value.isEmpty() ? u' ' : value.front().toUpper();
        if (!QStringView(u" TFYN?").contains(c))
            throw refuse();
        return QByteArray(1, char(c.unicode())).leftJustified(f.length, ' ', true);
    }
    case 'I':
    case '+': {
        const int n = value.isEmpty() ? 0 : value.toInt(&ok);
        if (!ok || f.length != 4)
            throw refuse();
        // For dBase 7 the sign bit is flipped and the bytes go most significant first. On a
        // little-endian host, 1 becomes 0x80000001, is swapped to 0x01000080, and is written as 80
        // 00 00 01. Other tables get plain little-endian.
        if (m_dbase7) {
            const auto u = std::uint32_t(n) ^ 0x80000000U;
            bytes = le(qFromBigEndian(u), 4);
        } else {
            bytes = le(std::uint32_t(n), 4);
        }
        return bytes;
    }
    case 'Y': {
        // Currency is a 64-bit integer counting ten-thousandths, so 12.5 becomes 125000. The bound
        // keeps d × 10000 below 2^63.
        const double d = value.isEmpty() ? 0 : value.toDouble(&ok);
        if (!ok || f.length != 8 || std::abs(d) > 9.2e14)
            throw refuse();
        return le(std::uint64_t(std::llround(d * 10000)), 8);
    }
    case 'B': {
        const double d = value.isEmpty() ? 0 : value.toDouble(&ok);
        if (!ok || f.length != 8 || m_dbase7)
            throw refuse();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return le(bits, 8);
    }
    case 'T': {
        if (value.isEmpty())
            return QByteArray(8, '\0');
        const QDateTime stamp = QDateTime::fromString(value, u"yyyyMMddHHmmss"_s);
        if (!stamp.isValid() || f.length != 8)
            throw refuse();
        // Stores the day number and the milliseconds since midnight, each in four little-endian
        // bytes. Example: 12:00:00 is 43200000.
        const std::int64_t ms = stamp.time().msecsSinceStartOfDay();
        return le(std::uint32_t(stamp.date().toJulianDay()), 4) + le(std::uint32_t(ms % msPerDay), 4);
    }
    case 'O':
    // These two types are always refused.
    case '@':
        throw refuse();
    default:
        // Every other type, C included, encodes the untrimmed text in the table's code page, then
        // cuts or space-pads it to the field length.
        return codepage::encode(text, m_charset).leftJustified(f.length, ' ', true);
    }
}

} // namespace sv
