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
    QString name;      // as stored, cut at the first NUL byte
    char type = 'C';   // C N F D L I B Y T M G P ... (upper case)
    int length = 0;    // bytes in the record
    int decimals = 0;
    int offset = 0;    // from the start of the record; the deleted flag is byte 0
};

// A dBase II/III/IV/7, FoxPro or Visual FoxPro table read into memory with one read.
// The header is checked against the real size: records that are not wholly in the
// file (one being appended while we read) are not counted, impossible layouts raise
// DataError naming the file. Record numbers count physical records from 1.
class DbfFile
{
public:
    // Reads the whole file once. Throws DataError when it cannot be read or is no
    // usable dBase table.
    static DbfFile open(const QString& path);
    // The same from bytes already in memory; fileName is used in error messages.
    static DbfFile fromBytes(QByteArray bytes, const QString& fileName = {});

    QString fileName() const { return m_fileName; }

    // Header values as the bytes say them.
    std::uint8_t version() const { return m_version; }
    QDate lastUpdate() const { return m_lastUpdate; }   // invalid when the bytes are no date
    std::uint32_t headerRecordCount() const { return m_headerRecordCount; }
    int headerLength() const { return m_headerLength; }
    int recordLength() const { return m_recordLength; }
    std::uint8_t tableFlags() const { return m_tableFlags; }        // byte 28
    std::uint8_t languageDriver() const { return m_languageDriver; } // byte 29
    bool isDBase7() const { return m_dbase7; }

    const std::vector<DbfField>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Index of the field, names compared without regard to case; -1 when absent.
    int fieldIndex(QStringView name) const { return findField(m_fields, name); }
    static int findField(const std::vector<DbfField>& fields, QStringView name);
    // As fieldIndex, but a missing field is a DataError naming file and field.
    int requireField(QStringView name) const;

    // Physical records wholly present (header count clamped to the file size).
    int recordCount() const { return m_recordCount; }

    // recno from 1 to recordCount(), field from 0 to fieldCount() - 1; others are a
    // DataError (a record number may come from another table's data).
    bool isDeleted(int recno) const;   // only '*' marks a deleted record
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

private:
    DbfFile() = default;

    QByteArray m_data;
    QString m_fileName;
    std::vector<DbfField> m_fields;
    QDate m_lastUpdate;
    std::uint32_t m_headerRecordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_recordCount = 0;
    std::uint8_t m_version = 0;
    std::uint8_t m_tableFlags = 0;
    std::uint8_t m_languageDriver = 0;
    bool m_dbase7 = false;
};

} // namespace sv
