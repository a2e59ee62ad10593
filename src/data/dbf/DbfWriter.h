#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringView>

#include "data/codepage/CodePage.h"
#include "data/dbf/DbfFile.h"

namespace sv {

// Writes dBase tables: creates them (demo generator, test fixtures) and changes
// records in place (the logo table). A record is written before the header counts
// it, so a reader at any moment sees only whole records.
// Every failure is a DataError naming the file.
class DbfWriter
{
public:
    // Field values by field name (without regard to case); fields not named stay blank.
    using Values = std::vector<std::pair<QString, QString>>;
    using RawValues = std::vector<std::pair<QString, QByteArray>>;

    // Creates (or replaces) a dBase III table (version 0x03) with these fields; only
    // name, type, length and decimals are used. The language driver byte names the
    // code page of charset so other readers decode the text right.
    static DbfWriter create(const QString& path, const std::vector<DbfField>& fields,
                            TCharacterSet charset = csASCII);
    // Opens an existing table for changes.
    explicit DbfWriter(const QString& path, TCharacterSet charset = csASCII);

    DbfWriter(DbfWriter&&) noexcept = default;
    DbfWriter& operator=(DbfWriter&&) noexcept = default;

    const std::vector<DbfField>& fields() const { return m_fields; }
    int recordCount() const { return m_recordCount; }

    // The date written into the header with each change (default: today).
    void setDate(QDate date) { m_date = date; }

    // Appends a live record and returns its record number (from 1).
    int append(const Values& values);
    int appendRaw(const RawValues& values);

    // Text is encoded for the field's type: C with the code page, left-aligned and cut
    // to the length; N and F right-aligned (a number too wide is a DataError);
    // D as YYYYMMDD; L from T/F/?; I, B, Y and T from the text fieldText gives.
    void setField(int recno, QStringView name, const QString& text);
    // Bytes go in as they are, blank-padded or cut to the field length.
    void setFieldRaw(int recno, QStringView name, const QByteArray& bytes);
    void markDeleted(int recno, bool deleted = true);

private:
    DbfWriter() = default;

    static bool isBinary(char type);

    void load();
    int field(QStringView name) const;
    QByteArray encodeValue(const DbfField& field, const QString& text) const;
    QByteArray blankRecord() const;
    int appendRecord(const QByteArray& record);
    void writeAt(qint64 pos, const QByteArray& bytes);
    void checkRecno(int recno) const;
    void writeHeaderCount();

    std::unique_ptr<QFile> m_file;
    std::vector<DbfField> m_fields;
    QDate m_date = QDate::currentDate();
    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_recordCount = 0;
    TCharacterSet m_charset = csASCII;
    bool m_dbase7 = false;
};

} // namespace sv
