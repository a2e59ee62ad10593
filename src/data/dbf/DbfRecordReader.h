#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "data/dbf/DbfFile.h"
#include "data/dbf/TableFile.h"

namespace sv {

// The records of a table file, read front to back in chunks into a buffer the caller
// keeps for the next table: no read needs room for the whole file, and a buffer kept
// from one scan to the next costs no fresh pages. The header is read at opening and
// checked against the size seen then; the file stays open as long as the reader.
class DbfRecordReader
{
public:
    static constexpr qint64 defaultChunkBytes = 256 * 1024;

    // Throws DataError naming the file when it is no regular file or no usable table.
    DbfRecordReader(const QString& path, QByteArray& buffer, qint64 chunkBytes = defaultChunkBytes);

    const DbfHeader& header() const { return m_header; }
    const FileIdentity& identity() const { return m_file.identity(); }

    // Record recno (1 to header().recordCount) whole, valid until the next call; empty
    // when the file now ends before it (it was cut since opening). Records appended
    // since opening are not seen.
    QByteArrayView record(int recno);

private:
    TableFile m_file;
    QByteArray& m_buffer;
    DbfHeader m_header;
    int m_chunkRecords = 1;
    qint64 m_bufferOffset = 0; // of the buffer's first byte in the file
};

} // namespace sv
