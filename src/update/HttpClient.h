#pragma once

#include <atomic>
#include <functional>

#include <QString>

class QIODevice;

namespace sv {

struct THttpProxy
{
    QString Host;
    int Port = 0;
};

// A proxy list of the system's Internet settings ("host:port" or
// "http=host:port;https=..."): cut before its first blank, in small letters; the
// entry of protocol when there is one, otherwise the whole list; no host without ":".
THttpProxy ProxyFromList(const QString& list, const QString& protocol);
// The fixed proxy of the Windows Internet settings for protocol; none elsewhere
// and for direct access, where the transfer library reads the environment
// (http_proxy, https_proxy, no_proxy) itself.
THttpProxy GetSystemProxy(const QString& protocol);
// "libcurl/7.88.1 OpenSSL/3.0.11 ...", for the about box.
QString HttpLibraryVersion();

// What one transfer may take: a server that sends without end, or a trickle, ends
// the transfer instead of filling the disk or holding the check.
struct TTransferLimits
{
    qint64 MaxBytes = -1;  // body bytes; -1: no limit
    long TotalSeconds = 0; // the whole request; 0: no limit (a stall still ends it)
};

// Blocking HTTP(S) transfers on libcurl. Each call runs where it is called and
// uses nothing shared, so a worker thread may run it while the window goes on;
// the progress callback runs on that thread, and cancel aborts the transfer at its
// next progress report (at least once a second).
class THttpClient
{
public:
    using TProgress = std::function<void(qint64 received, qint64 expected)>;

    THttpClient();

    void SetProxy(const THttpProxy& proxy) { m_proxy = proxy; }
    // Status of a HEAD request (after redirects); 0 with error set when no answer
    // came within totalSeconds (0: no limit).
    long Head(const QString& url, long totalSeconds, QString* error) const;
    // GET into target. False with error set on a status other than 2xx, a network
    // or write error, a stalled server, a body or time beyond limits, or cancel.
    bool Get(const QString& url, QIODevice& target, const TProgress& progress,
             const std::atomic<bool>& cancel, const TTransferLimits& limits, QString* error) const;

    static constexpr long ConnectTimeoutSeconds = 15;
    // A server that sends nothing for this long is given up.
    static constexpr long StallSeconds = 60;

private:
    THttpProxy m_proxy;
};

} // namespace sv
