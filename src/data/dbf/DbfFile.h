#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

#include "data/codepage/CodePage.h"

namespace sv {

// One field descriptor of a dBase table.
struct DbfField
{
    QString name;    // as stored, cut at the first NUL byte
    char type = 'C'; // C N F D L I B Y T M G P ... (upper case)
    int length = 0;  // bytes in the record
    int decimals = 0;
    int offset = 0; // from the start of the record; the deleted flag is byte 0
};

// What the header of a dBase II/III/IV/7, FoxPro or Visual FoxPro table says, checked
// against the real size of the file: records that are not wholly in the file (one
// being appended while we read) are not counted, impossible layouts raise DataError
// naming the file. Decodes the values of records laid out this way.
struct DbfHeader
{
    // The largest header a table can declare (its length is 16 bits): reading this
    // much from the start of a file always gives the whole header.
    static constexpr qsizetype maxLength = 0x10000;

    // From the first bytes of the file (at least min(fileSize, maxLength) of them).
    static DbfHeader parse(QByteArrayView head, qint64 fileSize, const QString& fileName);

    std::vector<DbfField> fields;
    QDate lastUpdate; // invalid when the bytes are no date
    std::uint32_t headerRecordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    // Physical records wholly present (header count clamped to the file size).
    int recordCount = 0;
    std::uint8_t version = 0;
    std::uint8_t tableFlags = 0;     // byte 28
    std::uint8_t languageDriver = 0; // byte 29
    bool dBase7 = false;

    qint64 recordOffset(int recno) const { return headerLength + qint64(recno - 1) * recordLength; }
    // The value of field (checked by the caller) in record (recordLength bytes) as text,
    // see DbfFile::fieldText.
    QString text(QByteArrayView record, int field, TCharacterSet charset) const;
    // The same as UTF-8 into out (cleared first, capacity kept); returns a view on out.
    QByteArrayView utf8(QByteArrayView record, int field, TCharacterSet charset, QByteArray& out) const;
};

// A table read into memory whole. Record numbers count physical records from 1.
class DbfFile
{
public:
    // Reads the whole file once (a regular file, no more than its size at opening).
    // Throws DataError when it cannot be read or is no usable dBase table.
    static DbfFile open(const QString& path);
    // The same from bytes already in memory; fileName is used in error messages.
    static DbfFile fromBytes(QByteArray bytes, const QString& fileName = {});

    QString fileName() const { return m_fileName; }
    const DbfHeader& header() const { return m_header; }

    // Header values as the bytes say them.
    std::uint8_t version() const { return m_header.version; }
    QDate lastUpdate() const { return m_header.lastUpdate; }
    std::uint32_t headerRecordCount() const { return m_header.headerRecordCount; }
    int headerLength() const { return m_header.headerLength; }
    int recordLength() const { return m_header.recordLength; }
    std::uint8_t tableFlags() const { return m_header.tableFlags; }
    std::uint8_t languageDriver() const { return m_header.languageDriver; }
    bool isDBase7() const { return m_header.dBase7; }

    const std::vector<DbfField>& fields() const { return m_header.fields; }
    int fieldCount() const { return int(m_header.fields.size()); }
    // Index of the field, names compared without regard to case; -1 when absent.
    int fieldIndex(QStringView name) const { return findField(m_header.fields, name); }
    static int findField(const std::vector<DbfField>& fields, QStringView name);
    // As fieldIndex, but a missing field is a DataError naming file and field.
    int requireField(QStringView name) const;

    // Physical records wholly present (header count clamped to the file size).
    int recordCount() const { return m_header.recordCount; }

    // recno from 1 to recordCount(), field from 0 to fieldCount() - 1; others are a
    // DataError (a record number may come from another table's data).
    bool isDeleted(int recno) const { return IsDeletedRecord(rawRecord(recno)); }
    QByteArrayView rawRecord(int recno) const;
    QByteArrayView rawField(int recno, int field) const;

    // The value as text: C right-trimmed and decoded with charset; N and F their
    // stored text without the padding; D YYYYMMDD; L "T", "F" or "?"; I decimal;
    // B (Visual FoxPro double), Y (currency, 4 decimals) and T (YYYYMMDDhhmmss)
    // converted; memo, general and picture fields (M G P, and B pointers) empty.
    // Blank values are the empty text.
    QString fieldText(int recno, int field, TCharacterSet charset = csASCII) const;
    QString fieldText(int recno, QStringView name, TCharacterSet charset = csASCII) const;
    // The same value as UTF-8 appended to out (cleared first); returns a view on out.
    // Avoids allocation when scanning many records with one buffer.
    QByteArrayView fieldUtf8(int recno, int field, TCharacterSet charset, QByteArray& out) const;

    // Only '*' marks a deleted record.
    static bool IsDeletedRecord(QByteArrayView record) { return !record.isEmpty() && record[0] == '*'; }

private:
    DbfFile() = default;
    void requireFieldNumber(int field) const;

    QByteArray m_data;
    QString m_fileName;
    DbfHeader m_header;
};

} // namespace sv
