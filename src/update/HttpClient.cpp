/*
 * Carries out HTTP(S) transfers with libcurl. NewHandle builds a fresh handle with the shared
 * options for each call, and Head and Get each run one blocking request on it. Get hands a
 * TTransfer to the write and progress callbacks, which enforce the size limit, write the body and
 * check the cancel flag. GetSystemProxy and ProxyFromList take the proxy from the Windows Internet
 * settings.
 */
#include "update/HttpClient.h"

#include <memory>
#include <mutex>

#include <QIODevice>
#include <QSettings>

#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

using TCurl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

struct TTransfer
{
    QIODevice* Target = nullptr;
    const THttpClient::TProgress* Progress = nullptr;
    const std::atomic<bool>* Cancel = nullptr;
    // -1 means no limit. Received counts every body byte offered, including the refused chunk that
    // crossed the limit.
    qint64 MaxBytes = -1;
    qint64 Received = 0;
    bool WriteFailed = false;
    bool TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const auto length = static_cast<qint64>(size) * static_cast<qint64>(count);
    transfer->Received += length;
    // Example: with MaxBytes 100, chunks of 80 and 30 bring Received to 110, so the second chunk
    // is refused unwritten. Returning a count other than the one offered makes libcurl stop with a
    // write error.
    if (transfer->MaxBytes >= 0 && transfer->Received > transfer->MaxBytes) {
        transfer->TooLarge = true;
        return 0;
    }
    if (transfer->Target->write(data, length) != length) {
        transfer->WriteFailed = true;
        return 0;
    }
    return static_cast<size_t>(length);
}

// libcurl passes the download total before the download count, and the upload counts are ignored.
// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which is how the cancel
// flag takes effect.
int ReportProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<TTransfer*>(user);
    if (transfer->Cancel && transfer->Cancel->load())
        return 1;
    if (transfer->Progress && *transfer->Progress)
        (*transfer->Progress)(received, expected);
    return 0;
}

// One handle per transfer; the settings every request shares.
TCurl NewHandle(const QString& url, const THttpProxy& proxy, long totalSeconds, char* errorBuffer,
                QByteArray& urlBytes)
{
    static std::once_flag initialised;
    // libcurl's global setup must run once before any handle; call_once keeps that true when the
    // first transfers start on several threads.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TCurl curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return curl;
    CURL* h = curl.get();
    urlBytes = url.toUtf8();
    // The caller keeps errorBuffer and urlBytes for the handle's whole life. The buffer starts
    // empty so ErrorText can tell whether libcurl filled it.
    errorBuffer[0] = 0;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may move to HTTPS, never from HTTPS back to plain HTTP.
    const bool secure = url.startsWith(u"https://"_s, Qt::CaseInsensitive);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Timeouts must not use signals when transfers run on worker threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, THttpClient::ConnectTimeoutSeconds);
    // Less than 1 byte per second for StallSeconds ends the transfer, and a TotalSeconds of 0
    // leaves the total time unlimited.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, THttpClient::StallSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, totalSeconds);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "SViewer");
    if (!proxy.Host.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.Host.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
    }
    return curl;
}

QString ErrorText(CURLcode code, const char* errorBuffer)
{
    return QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
}

} // namespace

THttpProxy ProxyFromList(const QString& list, const QString& protocol)
{
    // Example: "HTTP=p1:80;https=p2:443 x" with protocol "https" is cut to
    // "http=p1:80;https=p2:443". The entry after "https=" is "p2:443", which gives host "p2" and
    // port 443. A port that is not a number gives 0.
    const QString proxies = list.section(u' ', 0, 0).toLower();
    QString taken = proxies;
    const QString key = protocol.toLower() + u'=';
    if (const qsizetype at = proxies.indexOf(key); at >= 0) {
        const qsizetype from = at + key.size();
        const qsizetype end = proxies.indexOf(u';', from);
        taken = proxies.mid(from, end < 0 ? -1 : end - from);
    }
    const qsizetype colon = taken.indexOf(u':');
    if (colon < 0)
        return {};
    bool ok = false;
    const int port = taken.mid(colon + 1).toInt(&ok);
    return {taken.left(colon), ok ? port : 0};
}

THttpProxy GetSystemProxy(const QString& protocol)
{
#ifdef Q_OS_WIN
    const QSettings internet(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"_s,
        QSettings::NativeFormat);
    // ProxyServer is read only when the proxy is enabled.
    if (internet.value(u"ProxyEnable"_s).toInt() == 1)
        return ProxyFromList(internet.value(u"ProxyServer"_s).toString(), protocol);
#else
    Q_UNUSED(protocol);
#endif
    return {};
}

QString HttpLibraryVersion()
{
    return QString::fromUtf8(curl_version());
}

THttpClient::THttpClient() = default;

long THttpClient::Head(const QString& url, long totalSeconds, QString* error) const
{
    char errorBuffer[CURL_ERROR_SIZE];
    QByteArray urlBytes;
    TCurl curl = NewHandle(url, m_proxy, totalSeconds, errorBuffer, urlBytes);
    if (!curl) {
        *error = u"Cannot start a transfer"_s;
        return 0;
    }
    // The request has no body, and the status comes from the last response after redirects.
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    // A failure returns 0 with the message, so callers can tell no answer from a status.
    if (code != CURLE_OK) {
        *error = ErrorText(code, errorBuffer);
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool THttpClient::Get(const QString& url, QIODevice& target, const TProgress& progress,
                      const std::atomic<bool>& cancel, const TTransferLimits& limits, QString* error) const
{
    char errorBuffer[CURL_ERROR_SIZE];
    QByteArray urlBytes;
    TCurl curl = NewHandle(url, m_proxy, limits.TotalSeconds, errorBuffer, urlBytes);
    if (!curl) {
        *error = u"Cannot start a transfer"_s;
        return false;
    }
    TTransfer transfer{&target, &progress, &cancel, limits.MaxBytes};
    CURL* h = curl.get();
    // A status of 400 or above makes the transfer fail instead of writing the error page into
    // target.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return true;
    // The size and write cases are checked first because libcurl reports both only as a write
    // error.
    if (transfer.TooLarge)
        *error = u"%1: more than %2 bytes"_s.arg(url).arg(limits.MaxBytes);
    else if (transfer.WriteFailed)
        *error = target.errorString();
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        *error = u"Cancelled"_s;
    else
        *error = ErrorText(code, errorBuffer);
    return false;
}

} // namespace sv
