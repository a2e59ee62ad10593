/*
 * Opens a table file for positioned reads and records its identity at the moment of opening: size,
 * times, volume and file index. On both platforms the regular-file check runs on the opened handle
 * itself, so the file that was checked is the file that is read. read never goes past the size
 * recorded then; it loops until the request is met or the file ends, and throws DataError on an
 * error. RegularFileIdentity gives the same identity from a path without keeping the file open.
 */
#include "TableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "data/DataError.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

#ifdef _WIN32

// Nanoseconds since 1970 (file times count 100 ns from 1601).
std::int64_t nanoseconds(const FILETIME& time)
{
    constexpr std::int64_t from1601To1970 = 116444736000000000;
    return ((std::int64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) - from1601To1970) * 100;
}

// Nothing for a handle that is no regular file on a disk.
std::optional<FileIdentity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    // Refuses pipes, character devices and folders. The handle must be of disk type and carry
    // neither the directory nor the device attribute.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return std::nullopt;
    FileIdentity id;
    id.size = qint64(std::uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
    id.modifiedNs = nanoseconds(info.ftLastWriteTime);
    id.volume = info.dwVolumeSerialNumber;
    id.index = std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    // The creation time stands in for the status-change time in changedNs.
    id.changedNs = nanoseconds(info.ftCreationTime);
    return id;
}

HANDLE openHandle(const QString& path, DWORD access)
{
    // Sharing read, write and delete lets other programs keep writing, renaming or removing the
    // table while it is open. OPEN_EXISTING never creates a file.
    return CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

QString lastError()
{
    return QString::fromStdString(std::system_category().message(int(GetLastError())));
}

#else

std::int64_t nanoseconds(const timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileIdentity identityOf(const struct stat& info)
{
    FileIdentity id;
    id.size = info.st_size;
    id.modifiedNs = nanoseconds(info.st_mtim);
    id.volume = info.st_dev;
    id.index = info.st_ino;
    id.changedNs = nanoseconds(info.st_ctim);
    return id;
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

#endif

} // namespace

#ifdef _WIN32

std::optional<FileIdentity> RegularFileIdentity(const QString& path)
{
    // Access to the attributes alone is enough to read the identity.
    const HANDLE handle = openHandle(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto id = identityOf(handle);
    CloseHandle(handle);
    return id;
}

TableFile::TableFile(const QString& path) : m_path(path)
{
    const HANDLE handle = openHandle(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE)
        throw DataError(path, u"cannot be opened: "_s + lastError());
    const auto id = identityOf(handle);
    // A throwing constructor runs no destructor, so this path closes the handle itself before
    // throwing.
    if (!id) {
        CloseHandle(handle);
        throw DataError(path, u"is no regular file"_s);
    }
    m_identity = *id;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
}

TableFile::~TableFile()
{
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

qint64 TableFile::read(qint64 offset, char* into, qint64 length)
{
    // The length is cut to the size at opening. Example: with size 1000, offset 900 and length
    // 256, 100 bytes are read. An offset at or past the end reads nothing.
    length = std::clamp<qint64>(size() - offset, 0, length);
    qint64 done = 0;
    while (done < length) {
        // The offset in OVERLAPPED positions each read without relying on the handle's file
        // pointer.
        OVERLAPPED at{};
        const auto position = std::uint64_t(offset + done);
        at.Offset = DWORD(position);
        at.OffsetHigh = DWORD(position >> 32);
        DWORD got = 0;
        // Each call reads at most 1 GiB, so the count fits a DWORD.
        const auto wanted = DWORD(std::min<qint64>(length - done, 1 << 30));
        if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), into + done, wanted, &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            throw DataError(m_path, u"cannot be read: "_s + lastError());
        }
        // Zero bytes means the file now ends earlier than it did at opening; the bytes read so far
        // are returned.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

#else

std::optional<FileIdentity> RegularFileIdentity(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityOf(info);
}

TableFile::TableFile(const QString& path) : m_path(path)
{
    // O_NONBLOCK keeps a FIFO from blocking the open. fstat then checks the descriptor that was
    // actually opened rather than the path.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw DataError(path, u"cannot be opened: "_s + lastError());
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw DataError(path, u"is no regular file"_s);
    }
    m_identity = identityOf(info);
    m_handle = fd;
}

TableFile::~TableFile()
{
    ::close(int(m_handle));
}

qint64 TableFile::read(qint64 offset, char* into, qint64 length)
{
    length = std::clamp<qint64>(size() - offset, 0, length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(int(m_handle), into + done, std::size_t(length - done), off_t(offset + done));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw DataError(m_path, u"cannot be read: "_s + lastError());
        // A file that has shrunk ends the loop, and what was read so far is returned.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

#endif

} // namespace sv
