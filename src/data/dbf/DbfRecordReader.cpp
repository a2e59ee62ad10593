#include "DbfRecordReader.h"

#include <algorithm>

namespace sv {

DbfRecordReader::DbfRecordReader(const QString& path, QByteArray& buffer, qint64 chunkBytes)
    : m_file(path), m_buffer(buffer)
{
    // The whole header in one read, and with it the first chunk of records.
    m_buffer.resize(std::min(m_file.size(), std::max(DbfHeader::maxLength, chunkBytes)));
    m_buffer.truncate(m_file.read(0, m_buffer.data(), m_buffer.size()));
    // A file cut after opening is only as long as what could be read of it.
    const qint64 size =
        m_buffer.size() < std::min(m_file.size(), DbfHeader::maxLength) ? m_buffer.size() : m_file.size();
    m_header = DbfHeader::parse(m_buffer, size, path);
    m_chunkRecords = int(std::max<qint64>(1, chunkBytes / m_header.recordLength));
    m_buffer.truncate(std::min<qint64>(m_buffer.size(), m_header.recordOffset(1 + m_chunkRecords)));
}

QByteArrayView DbfRecordReader::record(int recno)
{
    if (recno < 1 || recno > m_header.recordCount)
        return {};
    const qint64 offset = m_header.recordOffset(recno);
    const qint64 length = m_header.recordLength;
    if (offset < m_bufferOffset || offset + length > m_bufferOffset + m_buffer.size()) {
        const int records = std::min(m_chunkRecords, m_header.recordCount - recno + 1);
        m_buffer.resize(qint64(records) * length);
        m_bufferOffset = offset;
        // Only whole records: the tail of one cut while we read is dropped.
        const qint64 got = m_file.read(offset, m_buffer.data(), m_buffer.size());
        m_buffer.truncate(got - got % length);
        if (m_buffer.isEmpty())
            return {};
    }
    return QByteArrayView(m_buffer).sliced(offset - m_bufferOffset, length);
}

} // namespace sv
