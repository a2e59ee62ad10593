#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace sv {

// What tells one state of a file from another without reading it: a file swapped for
// another of the same size and time stamp still has another identity (POSIX: device,
// inode and status-change time; Windows: volume and file index).
struct FileIdentity
{
    qint64 size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;
    // The same file, whatever happened to its contents since.
    bool sameFile(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
};

// The identity of the regular file at path; nothing when there is none (missing, a
// folder, a FIFO, a device: only regular files are tables).
std::optional<FileIdentity> RegularFileIdentity(const QString& path);

// A regular file opened for reading. Opening never waits (a FIFO put in place of a
// table would block an ordinary open for good) and refuses whatever is not a regular
// file. Reads are positioned and never go past the size seen at opening. Throws
// DataError naming the file.
class TableFile
{
public:
    explicit TableFile(const QString& path);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const QString& path() const { return m_path; }
    // As seen at opening.
    const FileIdentity& identity() const { return m_identity; }
    qint64 size() const { return m_identity.size; }

    // Up to length bytes from offset, fewer where the file ends (or ended at opening);
    // returns how many were read.
    qint64 read(qint64 offset, char* into, qint64 length);

private:
    QString m_path;
    FileIdentity m_identity;
    std::intptr_t m_handle = -1;
};

} // namespace sv
