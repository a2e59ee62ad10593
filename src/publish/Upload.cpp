#include "publish/Upload.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <QCryptographicHash>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "config/SvSettings.h"
#include "publish/ResultPage.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

constexpr long ConnectTimeoutSeconds = 20;
const QString PinPrefix = u"sha256//"_s;
const QString FingerprintPrefix = u"SHA256:"_s;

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

QString Sha256Base64(QByteArrayView bytes, QByteArray::Base64Options options = {})
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64(options));
}

// "SHA256:" and the base64 hash (without padding), as OpenSSH shows a host key.
QString NormalFingerprint(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(FingerprintPrefix))
        return trimmed;
    return FingerprintPrefix + trimmed;
}

struct THostKeyCheck
{
    QString Expected; // normal form; empty: any
    QString Seen;
    bool Refused = false;
};

int CheckHostKey(void* user, int, const char* key, size_t length)
{
    auto* check = static_cast<THostKeyCheck*>(user);
    check->Seen = FingerprintPrefix +
                  Sha256Base64(QByteArrayView(key, qsizetype(length)), QByteArray::OmitTrailingEquals);
    check->Refused = !check->Expected.isEmpty() && check->Seen != check->Expected;
    return check->Refused ? CURLKHMATCH_MISMATCH : CURLKHMATCH_OK;
}

// The pin of the certificate's public key as libcurl takes it: "sha256//" and the
// base64 SHA-256 of its SubjectPublicKeyInfo.
QString PublicKeyPin(const QByteArray& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!certificate)
        return {};
    unsigned char* der = nullptr;
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    X509_free(certificate);
    if (length <= 0)
        return {};
    QString pin = PinPrefix + Sha256Base64(QByteArrayView(der, length));
    OPENSSL_free(der);
    return pin;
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
        m_error[0] = 0;
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_username.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
        // Less than one byte a second, or no answer to a command, for the stall time.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(target.StallSeconds));
        curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(target.StallSeconds));
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, TransferInfo);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &m_cancelled);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, IgnoreBytes);
        if (target.IsSftp()) {
            m_hostKey.Expected = NormalFingerprint(target.HostKey);
            curl_easy_setopt(m_curl, CURLOPT_SSH_HOSTKEYFUNCTION, CheckHostKey);
            curl_easy_setopt(m_curl, CURLOPT_SSH_HOSTKEYDATA, &m_hostKey);
        } else {
            // Encrypted when the server can; plain FTP only when it offers no TLS
            // and none is trusted yet.
            const QString trust = target.TlsTrust.trimmed();
            m_trust = trust.toLocal8Bit();
            m_sslLevel = trust.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL;
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(m_sslLevel));
            if (trust.isEmpty() || trust.startsWith(PinPrefix)) {
                // The key is what is trusted (or learnt), not a certificate authority.
                curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 0L);
                curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 0L);
                if (!trust.isEmpty())
                    curl_easy_setopt(m_curl, CURLOPT_PINNEDPUBLICKEY, m_trust.constData());
            } else {
                curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_trust.constData());
            }
            curl_easy_setopt(m_curl, CURLOPT_CERTINFO, 1L);
            // Binary: the pages arrive byte for byte, CR LF as written.
            curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
            curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, WatchReplies);
            curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, &m_tlsAccepted);
            curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
        }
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
    int Code() const { return int(m_lastCode); }
    bool LoginRefused() const { return m_lastCode == CURLE_LOGIN_DENIED; }
    bool TrustRefused() const
    {
        return m_hostKey.Refused || m_lastCode == CURLE_SSL_PINNEDPUBKEYNOTMATCH ||
               (m_lastCode == CURLE_PEER_FAILED_VERIFICATION && !m_target.IsSftp());
    }
    // The server's key as the trust settings name it, once seen.
    QString KeySeen() const { return m_target.IsSftp() ? m_hostKey.Seen : m_publicKeyPin; }

private:
    bool Perform(const QString& url)
    {
        const QByteArray bytes = url.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, bytes.constData());
        m_error[0] = 0;
        m_lastCode = curl_easy_perform(m_curl);
        if (m_lastCode == CURLE_USE_SSL_FAILED && m_tlsAccepted && m_sslLevel == CURLUSESSL_ALL) {
            // The login went encrypted, only protected data connections were refused:
            // the pages are public, the login is what must not go plain.
            m_sslLevel = CURLUSESSL_CONTROL;
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(m_sslLevel));
            m_lastCode = curl_easy_perform(m_curl);
        }
        NotePublicKey();
        if (m_lastCode == CURLE_OK)
            return true;
        m_lastError =
            m_error[0] ? QString::fromUtf8(m_error) : QString::fromUtf8(curl_easy_strerror(m_lastCode));
        return false;
    }

    // The public key of the server's certificate, when this transfer had one.
    void NotePublicKey()
    {
        curl_certinfo* chain = nullptr;
        if (m_target.IsSftp() || curl_easy_getinfo(m_curl, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain ||
            chain->num_of_certs < 1)
            return;
        for (curl_slist* field = chain->certinfo[0]; field; field = field->next) {
            const QByteArray text(field->data);
            if (text.startsWith("Cert:")) {
                if (const QString pin = PublicKeyPin(text.mid(5)); !pin.isEmpty())
                    m_publicKeyPin = pin;
            }
        }
    }

    const TUploadTarget& m_target;
    const std::function<bool()>& m_cancelled;
    CURL* m_curl = nullptr;
    QString m_root;
    QByteArray m_username;
    QByteArray m_password;
    QByteArray m_trust;
    THostKeyCheck m_hostKey;
    QString m_publicKeyPin;
    char m_error[CURL_ERROR_SIZE];
    QString m_lastError;
    CURLcode m_lastCode = CURLE_OK;
    curl_usessl m_sslLevel = CURLUSESSL_NONE;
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
    target.EventFolder = u"VA"_s + SafeNamePart(VNR);
    target.HostKey = ftp.HostKey;
    target.TlsTrust = ftp.TlsTrust;
    return target;
}

bool TUploadTarget::IsSftp() const
{
    return Host.trimmed().startsWith(u"sftp://"_s, Qt::CaseInsensitive);
}

bool TUploadTarget::SameServer(const TUploadTarget& other) const
{
    return Host == other.Host && Port == other.Port && Username == other.Username &&
           Password == other.Password && Trust() == other.Trust();
}

QString TUploadTarget::Trust() const
{
    return IsSftp() ? HostKey : TlsTrust;
}

bool LearnServerKey(RFtp& ftp, const QString& host, const QString& key)
{
    TUploadTarget server;
    server.Host = host;
    QString& trust = server.IsSftp() ? ftp.HostKey : ftp.TlsTrust;
    if (key.isEmpty() || ftp.Host.trimmed() != host.trimmed() || !trust.trimmed().isEmpty())
        return false;
    trust = key;
    return true;
}

TUploadOutcome UploadFiles(const TUploadTarget& target, const QList<TUploadFile>& files,
                           const std::function<bool()>& cancelled,
                           const std::function<void(int sent)>& progress)
{
    TUploadOutcome outcome;
    TConnection connection(target, cancelled);
    // The base folder must be there; only the event folder is made.
    const auto failed = [&] {
        outcome.Error = connection.Error();
        outcome.Code = connection.Code();
        outcome.LoginRefused = connection.LoginRefused();
        outcome.TrustRefused = connection.TrustRefused();
        outcome.KeySeen = connection.KeySeen();
        return outcome;
    };
    if (!connection.List(target.BaseFolder))
        return failed();
    outcome.PlainFtp = !target.IsSftp() && !connection.Encrypted();
    outcome.KeySeen = connection.KeySeen();
    const QString eventFolder = target.BaseFolder + u'/' + target.EventFolder;
    for (const TUploadFile& file : files) {
        if (!connection.Put(eventFolder, file)) {
            outcome.FailedPath = file.LocalPath;
            return failed();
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
    const bool entered = connection.Enter(u""_s);
    check.KeySeen = connection.KeySeen();
    if (!entered) {
        check.ConnectError = connection.Error();
        return check;
    }
    if (!folder.isEmpty() && !connection.Enter(folder))
        check.FolderError = connection.Error();
    return check;
}

} // namespace sv
