#include "publish/Upload.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QUrl>

#include <curl/curl.h>

#include "config/SvSettings.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

constexpr long ConnectTimeoutSeconds = 20;
// A server that moves less than one byte a second for this long counts as gone.
constexpr long StallSeconds = 30;

void InitCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString StripScheme(QString host)
{
    for (const QString& scheme : {u"sftp://"_s, u"ftp://"_s}) {
        if (host.startsWith(scheme, Qt::CaseInsensitive))
            host = host.mid(scheme.size());
    }
    while (host.endsWith(u'/'))
        host.chop(1);
    return host.trimmed();
}

QString Encoded(const QString& component)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(component));
}

struct TReadState
{
    const QByteArray* bytes = nullptr;
    qsizetype offset = 0;
};

size_t ReadBytes(char* buffer, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TReadState*>(user);
    const qsizetype left = state->bytes->size() - state->offset;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    std::memcpy(buffer, state->bytes->constData() + state->offset, size_t(n));
    state->offset += n;
    return size_t(n);
}

size_t IgnoreBytes(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Watches the server's replies for "234", the acceptance of AUTH TLS (or SSL); the
// only reply that code is used for.
int WatchReplies(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type == CURLINFO_HEADER_IN && size >= 4 && std::memcmp(data, "234 ", 4) == 0)
        *static_cast<bool*>(user) = true;
    return 0;
}

int TransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancelled = static_cast<const std::function<bool()>*>(user);
    return *cancelled && (*cancelled)() ? 1 : 0;
}

// One connection to the target, kept over several transfers of the same handle.
class TConnection
{
public:
    TConnection(const TUploadTarget& target, const std::function<bool()>& cancelled)
        : m_target(target), m_cancelled(cancelled)
    {
        InitCurl();
        m_curl = curl_easy_init();
        const QString host = StripScheme(target.Host);
        int port = target.Port;
        if (target.IsSftp() && (port == 21 || port <= 0))
            port = 22;
        else if (port <= 0)
            port = 21;
        m_root = (target.IsSftp() ? u"sftp://"_s : u"ftp://"_s) + host + u':' + QString::number(port);
        m_username = target.Username.toUtf8();
        m_password = target.Password.toUtf8();
        m_caFile = target.CaFile.toLocal8Bit();
        m_error[0] = 0;
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_username.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, StallSeconds);
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, TransferInfo);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &m_cancelled);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, IgnoreBytes);
        if (!target.IsSftp()) {
            // Encrypted when the server can; plain FTP only when it offers no TLS.
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
            // Binary: the pages arrive byte for byte, CR LF as written.
            curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
            curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, WatchReplies);
            curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, &m_tlsAccepted);
            curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
        }
        if (!m_caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_caFile.constData());
    }
    ~TConnection() { curl_easy_cleanup(m_curl); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // The URL of a folder path (components below the login folder, or absolute
    // when the path starts with "/"), ending in "/", or of a file in it.
    QString Url(const QString& folder, const QString& file = {}) const
    {
        QStringList parts;
        for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
            parts << Encoded(part);
        QString path;
        if (folder.startsWith(u'/')) {
            // FTP needs an encoded first slash for a path from the root; SFTP paths
            // are from the root anyway.
            path = m_target.IsSftp() ? u"/"_s : u"/%2F/"_s;
        } else {
            path = m_target.IsSftp() ? u"/~/"_s : u"/"_s;
        }
        if (!parts.isEmpty())
            path += parts.join(u'/') + u'/';
        return m_root + path + Encoded(file);
    }

    // A listing of the folder: fails when the folder cannot be reached.
    bool List(const QString& folder)
    {
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
        return Perform(Url(folder));
    }

    // Logs in and changes into the folder, without transferring anything.
    bool Enter(const QString& folder)
    {
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        const bool ok = Perform(Url(folder));
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
        return ok;
    }

    bool Put(const QString& folder, const TUploadFile& file)
    {
        TReadState state{&file.Bytes, 0};
        curl_easy_setopt(m_curl, CURLOPT_DIRLISTONLY, 0L);
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, ReadBytes);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &state);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.Bytes.size()));
        // The event folder is made when changing into it fails.
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
        return Perform(Url(folder, file.Name));
    }

    // Whether the server took the request for TLS (known after a transfer).
    bool Encrypted() const { return m_tlsAccepted; }

    QString Error() const { return m_lastError; }

private:
    bool Perform(const QString& url)
    {
        const QByteArray bytes = url.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, bytes.constData());
        m_error[0] = 0;
        const CURLcode code = curl_easy_perform(m_curl);
        if (code == CURLE_OK)
            return true;
        m_lastError = m_error[0] ? QString::fromUtf8(m_error) : QString::fromUtf8(curl_easy_strerror(code));
        return false;
    }

    const TUploadTarget& m_target;
    const std::function<bool()>& m_cancelled;
    CURL* m_curl = nullptr;
    QString m_root;
    QByteArray m_username;
    QByteArray m_password;
    QByteArray m_caFile;
    char m_error[CURL_ERROR_SIZE];
    QString m_lastError;
    bool m_tlsAccepted = false;
};

} // namespace

TUploadTarget TUploadTarget::FromSettings(const RFtp& ftp, const QString& VNR)
{
    TUploadTarget target;
    target.Host = ftp.Host.trimmed();
    target.Port = ftp.Port;
    target.Username = ftp.Username;
    target.Password = ScramblePassword(ftp.Password);
    if (!ftp.DefaultDirectory.isEmpty())
        target.BaseFolder = ftp.DefaultDirectory;
    target.EventFolder = u"VA"_s + VNR;
    return target;
}

bool TUploadTarget::IsSftp() const
{
    return Host.trimmed().startsWith(u"sftp://"_s, Qt::CaseInsensitive);
}

TUploadOutcome UploadFiles(const TUploadTarget& target, const QList<TUploadFile>& files,
                           const std::function<bool()>& cancelled,
                           const std::function<void(int sent)>& progress)
{
    TUploadOutcome outcome;
    TConnection connection(target, cancelled);
    // The base folder must be there; only the event folder is made.
    if (!connection.List(target.BaseFolder)) {
        outcome.Error = connection.Error();
        return outcome;
    }
    outcome.PlainFtp = !target.IsSftp() && !connection.Encrypted();
    const QString eventFolder = target.BaseFolder + u'/' + target.EventFolder;
    for (const TUploadFile& file : files) {
        if (!connection.Put(eventFolder, file)) {
            outcome.Error = connection.Error();
            outcome.FailedPath = file.LocalPath;
            return outcome;
        }
        ++outcome.Sent;
        if (progress)
            progress(outcome.Sent);
    }
    outcome.Ok = true;
    return outcome;
}

TConnectionCheck CheckConnection(const TUploadTarget& target, const QString& folder,
                                 const std::function<bool()>& cancelled)
{
    TConnectionCheck check;
    TConnection connection(target, cancelled);
    if (!connection.Enter(u""_s)) {
        check.ConnectError = connection.Error();
        return check;
    }
    if (!folder.isEmpty() && !connection.Enter(folder))
        check.FolderError = connection.Error();
    return check;
}

} // namespace sv
